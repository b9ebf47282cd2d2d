// What the reader sees in a document: the header, the index and every indexed object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Common/ReadInDesign/DocFile.h"
#include "Common/ReadInDesign/ObjectStore.h"

namespace vorndump {

struct AttrView {
  int32_t id = 0;
  int32_t length = 0;
  bool hasData = false;
  std::optional<std::string> text;  // the attribute's data read as one counted string
  std::vector<uint8_t> data;        // the attribute's bytes (kept only when Inspect is asked to)
};

struct ObjectView {
  int32_t uid = 0;
  int32_t classId = 0;
  int32_t bytes = 0;  // length of the object's data stream
  vorn::ObjectDataEnd end = vorn::ObjectDataEnd::kNoData;
  std::vector<AttrView> attrs;
  std::string streamKind;  // for objects whose data is not a list of attributes
};

struct DocumentView {
  std::string format;     // "paged" or "old"
  std::string dataOrder;  // "LE" or "BE"
  int32_t version[2] = {0, 0};
  int32_t indexStartPage = 0;
  size_t pageTableEntries = 0, validPages = 0, segments = 0, dirEntries = 0, located = 0;
  int32_t badIndexPages = 0;
  std::vector<ObjectView> objects;
  size_t withData = 0, attributeObjects = 0, streams = 0, damagedObjects = 0;
  bool damaged = false;
  std::optional<int32_t> root, workspace;
};

// Reads the header, the index and every indexed object of an opened document; with keepBytes
// every attribute's data is kept in its view.
DocumentView Inspect(vorn::DocFile& doc, bool keepBytes = false);
// What a byte stream's whole header says it is ("PNG", "JPEG", "TIFF", "XMP packet", ...), or
// kUnknownBytes: a BMP's sizes agree with the stream's length, a JPEG's start-of-image marker is
// followed by another marker, and so on; a stream that merely starts like one is unknown.
inline constexpr const char* kUnknownBytes = "bytes";
std::string StreamKind(const std::vector<uint8_t>& bytes);
const char* EndName(vorn::ObjectDataEnd end);

}  // namespace vorndump
