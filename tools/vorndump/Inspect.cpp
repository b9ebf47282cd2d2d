#include "Inspect.h"

#include <algorithm>
#include <cstring>
#include <string_view>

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
    // one. Its whole header tells it apart from an attribute list cut short.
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

// ---- Byte streams by their whole header ----
// A signature of two or three bytes is also what an attribute list can start with (an attribute
// id of 19778 reads "BM", one of 55551 reads FF D8): a stream is told by the rest of its header
// too, and what no header fits stays unknown.

namespace {

uint32_t Word(const std::vector<uint8_t>& b, size_t at, int bytes, bool bigEndian) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    const uint32_t byte = b[at + size_t(i)];
    v |= bigEndian ? byte << (8 * (bytes - 1 - i)) : byte << (8 * i);
  }
  return v;
}

// Chunks are padded: a stream may hold a few bytes more than its file.
constexpr size_t kStreamPadding = 3;

// BMP: the file header's size is the stream's, and its pixels start after a DIB header of a
// size the format has.
bool IsBmp(const std::vector<uint8_t>& b) {
  if (!StartsWith(b, 0, "BM") || b.size() < 18) return false;
  const size_t fileSize = Word(b, 2, 4, false), pixels = Word(b, 10, 4, false), dib = Word(b, 14, 4, false);
  const bool knownDib =
      dib == 12 || dib == 40 || dib == 52 || dib == 56 || dib == 64 || dib == 108 || dib == 124;
  return fileSize <= b.size() && b.size() - fileSize <= kStreamPadding && knownDib && pixels >= 14 + dib &&
         pixels <= fileSize;
}

// JPEG: the start-of-image marker followed by another marker.
bool IsJpeg(const std::vector<uint8_t>& b) {
  return b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF && b[3] >= 0xC0 && b[3] != 0xFF;
}

// TIFF: the byte order, 42, and a first IFD within the stream.
bool IsTiff(const std::vector<uint8_t>& b) {
  if (b.size() < 8) return false;
  const bool big = StartsWith(b, 0, std::string_view("MM\0*", 4));
  if (!big && !StartsWith(b, 0, std::string_view("II*\0", 4))) return false;
  const size_t ifd = Word(b, 4, 4, big);
  return ifd >= 8 && ifd < b.size();
}

// PCX: the maker byte, a version, run-length coding, a depth the format has, a 128-byte header.
bool IsPcx(const std::vector<uint8_t>& b) {
  return b.size() > 128 && b[0] == 0x0A && b[1] <= 5 && b[2] == 1 &&
         (b[3] == 1 || b[3] == 2 || b[3] == 4 || b[3] == 8);
}

// EPS: PostScript's own header, or the DOS binary header with its PostScript within the stream.
bool IsEps(const std::vector<uint8_t>& b) {
  if (StartsWith(b, 0, "%!PS-Adobe")) return true;
  return b.size() >= 30 && StartsWith(b, 0, "\xC5\xD0\xD3\xC6") && Word(b, 4, 4, false) >= 30 &&
         Word(b, 4, 4, false) < b.size();
}

// Photoshop: the signature and version 1 (or 2, the large document format).
bool IsPsd(const std::vector<uint8_t>& b) {
  return b.size() >= 26 && StartsWith(b, 0, "8BPS") && (Word(b, 4, 2, true) == 1 || Word(b, 4, 2, true) == 2);
}

struct StreamHeader {
  const char* kind;
  bool (*fits)(const std::vector<uint8_t>&);
};

const StreamHeader kStreamHeaders[] = {
    {"XMP packet",
     [](const std::vector<uint8_t>& b) {
       return StartsWith(b, 0, "<?xpacket") || StartsWith(b, 4, "<?xpacket");
     }},
    {"PNG", [](const std::vector<uint8_t>& b) { return StartsWith(b, 0, "\x89PNG\r\n\x1A\n"); }},
    {"JPEG", IsJpeg},
    {"TIFF", IsTiff},
    {"GIF",
     [](const std::vector<uint8_t>& b) { return StartsWith(b, 0, "GIF87a") || StartsWith(b, 0, "GIF89a"); }},
    {"BMP", IsBmp},
    {"PDF", [](const std::vector<uint8_t>& b) { return StartsWith(b, 0, "%PDF-"); }},
    {"EPS", IsEps},
    {"PSD", IsPsd},
    {"PCX", IsPcx},
};

}  // namespace

std::string StreamKind(const std::vector<uint8_t>& b) {
  for (const StreamHeader& h : kStreamHeaders)
    if (h.fits(b)) return h.kind;
  return kUnknownBytes;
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
