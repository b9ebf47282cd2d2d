#include "Inspect.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "Common/ReadInDesign/PictureTypes.h"
#include "StringProbe.h"

namespace vorndump {

using vorn::ObjectDataEnd;

namespace {

constexpr int32_t kRootClass = 0xE01;
constexpr int32_t kWorkspaceClass = 0x2202;

bool StartsWith(const std::vector<uint8_t>& b, size_t at, std::string_view magic) {
  return b.size() >= at + magic.size() && std::memcmp(b.data() + at, magic.data(), magic.size()) == 0;
}

std::optional<int32_t> UidOfClass(vorn::DocFile& doc, int32_t classId) {
  vorn::ObjectReadInfo info;
  vorn::AttrRecord* chain = vorn::ReadObject(doc, classId, true, &info);
  if (chain == nullptr) return std::nullopt;
  vorn::FreeAttrList(chain);
  return info.uid;
}

// The indexed objects, as (uid, class) in index order.
std::vector<std::pair<int32_t, int32_t>> IndexedObjects(const vorn::DocFile& doc) {
  std::vector<std::pair<int32_t, int32_t>> out;
  if (vorn::IsPagedFormat(doc)) {
    for (const auto& o : doc.objectIndex.objects) out.emplace_back(o.uid, o.classId);
  } else {
    for (const auto& e : doc.objectIndex.dirEntries) out.emplace_back(e.uid, e.classId);
  }
  return out;
}

// Data that is not a list of attributes: a length the stream cannot hold, or a header with a
// non-zero id and no length (a zero id with no length is zero padding after the attributes).
bool IsByteStream(ObjectDataEnd end, const vorn::AttrRecord* chain) {
  if (end == ObjectDataEnd::kImpossibleLength) return true;
  if (end != ObjectDataEnd::kTerminator) return false;
  while (chain->next != nullptr) chain = chain->next;
  return chain->id != 0;
}

// The object's data as bytes; false when its stream could not be gathered whole (a chunk chain
// cut short), which stays damage. The damage flag is left as it was before the call otherwise.
bool ReadWholeStream(vorn::DocFile& doc, int32_t uid, std::vector<uint8_t>& bytes) {
  const bool before = doc.problems.damaged;
  doc.problems.damaged = false;
  vorn::ReadObjectBytes(doc, uid, bytes);
  const bool whole = !doc.problems.damaged;
  doc.problems.damaged = before || !whole;
  return whole;
}

ObjectView InspectObject(vorn::DocFile& doc, int32_t uid, int32_t classId, bool keepBytes) {
  ObjectView v;
  v.uid = uid;
  v.classId = classId;
  const bool damagedBefore = doc.problems.damaged;
  vorn::ObjectReadInfo info;
  vorn::AttrRecord* chain = vorn::ReadObject(doc, uid, false, &info);
  v.bytes = info.streamBytes;
  v.end = info.end;
  std::vector<uint8_t> bytes;
  if (IsByteStream(info.end, chain)) {
    vorn::ReadObjectBytes(doc, uid, bytes);
    v.streamKind = StreamKind(bytes);
  } else if (info.end == ObjectDataEnd::kDamaged) {
    // Picture data of an object of any class may read as attributes for a while: a TIFF in the
    // document's own byte order gives a header whose length fits before its first impossible
    // one. What its bytes start with tells it apart from an attribute list cut short.
    doc.problems.damaged = damagedBefore;
    const bool whole = ReadWholeStream(doc, uid, bytes);
    const std::string kind = StreamKind(bytes);
    if (whole && kind != kUnknownBytes) {
      v.end = ObjectDataEnd::kImpossibleLength;
      v.streamKind = kind;
    } else {
      doc.problems.damaged = true;
    }
  }
  if (v.streamKind.empty()) {
    for (const vorn::AttrRecord* r = chain; r != nullptr; r = r->next) {
      v.attrs.push_back({r->id, r->length, vorn::HasAttrData(r), ProbeCountedString(doc, r), {}});
      if (keepBytes && vorn::HasAttrData(r)) v.attrs.back().data.assign(r->data, r->data + r->length);
    }
  }
  vorn::FreeAttrList(chain);
  return v;
}

void CountObject(DocumentView& d, const ObjectView& o) {
  if (o.end != ObjectDataEnd::kNoData) ++d.withData;
  if (!o.streamKind.empty()) {
    ++d.streams;
  } else if (o.end == ObjectDataEnd::kComplete || o.end == ObjectDataEnd::kTerminator) {
    ++d.attributeObjects;
  }
  if (o.end == ObjectDataEnd::kDamaged) ++d.damagedObjects;
}

}  // namespace

std::string StreamKind(const std::vector<uint8_t>& b) {
  if (StartsWith(b, 0, "<?xpacket") || StartsWith(b, 4, "<?xpacket")) return "XMP packet";
  // The picture types the reader itself tells by their first bytes.
  switch (vorn::TypeOfData(b)) {
    case vorn::kTypePNGf:
      return "PNG";
    case vorn::kTypeJPEG:
      return "JPEG";
    case vorn::kTypeTIFF:
      return "TIFF";
    case vorn::kTypeGIFf:
      return "GIF";
    case vorn::kTypeBMP:
      return "BMP";
    case vorn::kTypePDF:
      return "PDF";
    case vorn::kTypeEPSF:
      return "EPS";
    case vorn::kTypePSD:
      return "PSD";
    case vorn::kTypePCX:
      return "PCX";
    default:
      return kUnknownBytes;
  }
}

const char* EndName(ObjectDataEnd end) {
  switch (end) {
    case ObjectDataEnd::kNoData:
      return "no data";
    case ObjectDataEnd::kComplete:
      return "attributes";
    case ObjectDataEnd::kTerminator:
      return "attributes, ended by a zero header";
    case ObjectDataEnd::kImpossibleLength:
      return "byte stream";
    case ObjectDataEnd::kDamaged:
      return "damaged";
  }
  return "?";
}

DocumentView Inspect(vorn::DocFile& doc, bool keepBytes) {
  DocumentView d;
  vorn::ReadDocHeader(doc);
  vorn::ReadObjectIndex(doc);
  d.format = vorn::IsPagedFormat(doc) ? "paged" : "old";
  d.dataOrder = vorn::DataOrder(doc) == vorn::ByteOrder::kLittle ? "LE" : "BE";
  d.version[0] = doc.documentVersion[0];
  d.version[1] = doc.documentVersion[1];
  const auto& ix = doc.objectIndex;
  d.indexStartPage = ix.indexStartPage;
  d.pageTableEntries = ix.pageTable.size();
  d.validPages =
      size_t(std::count_if(ix.pageTable.begin(), ix.pageTable.end(), [](auto& e) { return e.valid; }));
  d.segments = ix.segments.size();
  d.dirEntries = ix.dirEntries.size();
  d.located =
      size_t(std::count_if(ix.dirEntries.begin(), ix.dirEntries.end(), [](auto& e) { return e.located(); }));
  d.root = UidOfClass(doc, kRootClass);
  d.workspace = UidOfClass(doc, kWorkspaceClass);
  for (const auto& [uid, classId] : IndexedObjects(doc)) {
    d.objects.push_back(InspectObject(doc, uid, classId, keepBytes));
    CountObject(d, d.objects.back());
  }
  d.badIndexPages = doc.problems.badIndexPages;
  d.damaged = doc.problems.damaged;
  return d;
}

}  // namespace vorndump
