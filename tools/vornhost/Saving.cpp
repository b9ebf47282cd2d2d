#include "Saving.h"

#include <unistd.h>

#include <exception>
#include <set>

#include "Report.h"
#include "hostsim/Text.h"
#include "hostsim/WholeFile.h"

namespace fs = std::filesystem;

namespace vornhost {

namespace {

// Writes one document whole into the file; answers why not when it could not.
std::string Write(hostsim::Host& host, const hostsim::HostDocument& doc, const fs::path& file,
                  MissingFontCounter* fonts) {
  try {
    return hostsim::WriteWholeFile(file, [&](std::ostream& out) {
      host.documents().WriteDocumentJson(doc, out, [fonts](const nlohmann::json& part) { fonts->Add(part); });
    });
  } catch (const std::exception& e) {
    return e.what();
  }
}

// The first bytes of a UTF-8 text, at most `bytes` of them, ending between two characters.
std::string Utf8Prefix(const std::string& text, size_t bytes) {
  if (bytes >= text.size()) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

// The longest file name the folder's file system takes (kMaxFileNameBytes when it does not say).
size_t FileNameLimit(const fs::path& folder) {
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 && size_t(limit) < kMaxFileNameBytes ? size_t(limit) : kMaxFileNameBytes;
}

}  // namespace

std::string SavedFileName(const std::string& documentName, int n, size_t limit) {
  const size_t dot = documentName.rfind('.');
  size_t cut = dot == std::string::npos || dot == 0 ? documentName.size() : dot;
  const std::string number = n <= 1 ? std::string() : "-" + std::to_string(n);
  std::string tail = number + documentName.substr(cut) + ".json";
  if (tail.size() >= limit) {  // an extension that leaves no room for the name is not kept
    cut = documentName.size();
    tail = number + ".json";
  }
  return Utf8Prefix(documentName.substr(0, cut), limit > tail.size() ? limit - tail.size() : 0) + tail;
}

std::vector<SavedDocument> SaveDocuments(hostsim::Host& host, const fs::path& out) {
  std::vector<SavedDocument> saved;
  std::set<std::string> used;  // file names written in this run
  const size_t limit = FileNameLimit(out);
  for (const auto& doc : host.documents().documents()) {
    const std::string name = hostsim::Utf16ToUtf8(doc->name);  // as the saved document names it
    std::string fileName;
    for (int n = 1; fileName.empty() || used.count(fileName) != 0; ++n) fileName = SavedFileName(name, n, limit);
    used.insert(fileName);
    SavedDocument s;
    s.source = doc->sourceFile;
    MissingFontCounter fonts;
    s.error = Write(host, *doc, out / fileName, &fonts);
    if (s.error.empty()) s.file = out / fileName;
    s.missingFonts = fonts.count();
    saved.push_back(std::move(s));
  }
  return saved;
}

}  // namespace vornhost
