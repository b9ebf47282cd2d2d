#include "Saving.h"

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

}  // namespace

std::string SavedFileName(const std::string& documentName, int n) {
  if (n <= 1) return documentName + ".json";
  const size_t dot = documentName.rfind('.');
  const size_t cut = dot == std::string::npos || dot == 0 ? documentName.size() : dot;
  return documentName.substr(0, cut) + "-" + std::to_string(n) + documentName.substr(cut) + ".json";
}

std::vector<SavedDocument> SaveDocuments(hostsim::Host& host, const fs::path& out) {
  std::vector<SavedDocument> saved;
  std::set<std::string> used;  // file names written in this run
  for (const auto& doc : host.documents().documents()) {
    const std::string name = hostsim::Utf16ToUtf8(doc->name);  // as the saved document names it
    std::string fileName;
    for (int n = 1; fileName.empty() || used.count(fileName) != 0; ++n) fileName = SavedFileName(name, n);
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
