// Saving the documents of a run: each host document is written into the output folder as it is
// made (hostsim::DocumentModel::WriteDocumentJson), whole (a file that replaces one of an earlier
// run only once it is complete), under its name with ".json": NAME.qxp.json, and NAME-2.qxp.json,
// NAME-3.qxp.json, ... for further documents of the same name in the run. A name too long for the
// file system is cut before its extension, between characters, and numbered in the same way when
// another document's name was cut to the same.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "hostsim/Host.h"

namespace vornhost {

struct SavedDocument {
  std::string source;          // the file the document was made from (native path)
  std::filesystem::path file;  // where it was saved; empty when it could not be
  std::string error;           // why it could not be saved
  int missingFonts = 0;        // the distinct fonts it uses that the system lacks
};

// The longest file name (in bytes) that the file systems take.
inline constexpr size_t kMaxFileNameBytes = 255;

// The file name of the n-th document of a name in a run (n from 1): "NAME.qxp" gives
// "NAME.qxp.json", "NAME-2.qxp.json", ...; a name without extension "NAME.json", "NAME-2.json".
// NAME (UTF-8) is cut so that the file name takes at most `limit` bytes, never inside a
// character's bytes.
std::string SavedFileName(const std::string& documentName, int n, size_t limit = kMaxFileNameBytes);

// Saves every document of the host into the folder, in the host's order.
std::vector<SavedDocument> SaveDocuments(hostsim::Host& host, const std::filesystem::path& out);

}  // namespace vornhost
