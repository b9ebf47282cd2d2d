// Automatic hyphenation with libhyphen's patterns, per host language (docs/composer.md).
#include "hostsim/Hyphenation.h"

#include <hyphen.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "SystemLibrary.h"

#if defined(__SANITIZE_ADDRESS__)
#define VORN_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_LEAK_CHECKED 1
#endif
#endif

#ifdef VORN_LEAK_CHECKED
// libhyphen loses a few bytes of its own inside hnj_hyphen_hyphenate3 on some words of languages
// with non-standard breaks (German, Hungarian): every array it hands back is freed below, so the
// leak checker is told to leave the library's own allocations alone.
extern "C" const char* __lsan_default_suppressions() { return "leak:libhyphen.so\n"; }
#endif

namespace hostsim {

namespace {

// The host's language codes and the pattern files of the languages it hyphenates.
struct LanguagePatterns {
  int32_t language;
  const char* file;
};
constexpr LanguagePatterns kPatterns[] = {
    {0, "hyph_en_US.dic"},  {1, "hyph_fr_FR.dic"},  {2, "hyph_en_GB.dic"},  {3, "hyph_de_DE.dic"},
    {4, "hyph_it_IT.dic"},  {5, "hyph_nl_NL.dic"},  {7, "hyph_sv_SE.dic"},  {8, "hyph_es_ES.dic"},
    {9, "hyph_da_DK.dic"},  {10, "hyph_pt_PT.dic"}, {11, "hyph_fr_CA.dic"}, {12, "hyph_nb_NO.dic"},
    {19, "hyph_de_CH.dic"}, {20, "hyph_el_GR.dic"}, {42, "hyph_pl_PL.dic"}, {43, "hyph_hu_HU.dic"},
    {49, "hyph_ru_RU.dic"}, {56, "hyph_cs_CZ.dic"}, {57, "hyph_sk_SK.dic"}, {70, "hyph_de_DE.dic"},
    {71, "hyph_pt_BR.dic"}, {73, "hyph_ca_ES.dic"}, {82, "hyph_en_US.dic"}, {101, "hyph_nn_NO.dic"},
};

// The lower-case form of a letter, as the patterns are written.
char16_t Lower(char16_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return char16_t(c + 0x20);
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return char16_t(c + 0x20);  // Greek
  if (c >= 0x410 && c <= 0x42F) return char16_t(c + 0x20);                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return char16_t(c + 0x50);
  // Latin Extended-A: pairs of a capital and its small letter.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return char16_t(c | 1);
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? char16_t(c + 1) : c;
  return c;
}

void AppendUtf8(std::string& out, char16_t c) {
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

}  // namespace

bool IsWordLetter(char16_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
  if (c >= 0x300 && c <= 0x36F) return true;  // combining marks
  if (c >= 0x386 && c <= 0x3FF) return c != 0x387;
  return c >= 0x400 && c <= 0x4FF;
}

namespace {

// libhyphen, loaded with the first dictionary asked for; null when it cannot be loaded (then no
// word is hyphenated, as when a language has no dictionary).
struct HyphenFunctions {
  decltype(&::hnj_hyphen_load) load = nullptr;
  decltype(&::hnj_hyphen_free) free = nullptr;
  decltype(&::hnj_hyphen_hyphenate3) hyphenate = nullptr;
};

const HyphenFunctions* LoadedFunctions() {
  static const HyphenFunctions* const loaded = []() -> const HyphenFunctions* {
    static HyphenFunctions functions;
    void* library = LoadSystemLibrary("libhyphen.so.0");
    const bool bound = BindFunction(library, "hnj_hyphen_load", functions.load) &&
                       BindFunction(library, "hnj_hyphen_free", functions.free) &&
                       BindFunction(library, "hnj_hyphen_hyphenate3", functions.hyphenate);
    return bound ? &functions : nullptr;
  }();
  return loaded;
}

}  // namespace

struct Hyphenator::Dictionary {
  HyphenDict* patterns = nullptr;
  bool utf8 = true;
  std::unordered_map<std::u16string, std::vector<int32_t>> words;
  ~Dictionary() {
    if (patterns != nullptr) LoadedFunctions()->free(patterns);
  }
};

Hyphenator::Hyphenator(std::string folder) : folder_(std::move(folder)) {}

Hyphenator::~Hyphenator() = default;

Hyphenator& Hyphenator::Shared() {
  static Hyphenator hyphenator;
  return hyphenator;
}

std::optional<std::string> Hyphenator::PatternFile(int32_t language) {
  for (const LanguagePatterns& p : kPatterns)
    if (p.language == language) return std::string(p.file);
  return std::nullopt;
}

Hyphenator::Dictionary* Hyphenator::DictionaryFor(int32_t language) {
  auto it = dictionaries_.find(language);
  if (it != dictionaries_.end()) return it->second.get();
  std::unique_ptr<Dictionary> dictionary;
  if (const std::optional<std::string> file = PatternFile(language)) {
    const std::filesystem::path path = std::filesystem::path(folder_) / *file;
    std::error_code error;
    const HyphenFunctions* functions = LoadedFunctions();
    if (functions != nullptr && std::filesystem::is_regular_file(path, error)) {
      if (HyphenDict* patterns = functions->load(path.c_str())) {
        dictionary = std::make_unique<Dictionary>();
        dictionary->patterns = patterns;
        dictionary->utf8 = patterns->utf8 != 0;
      }
    }
  }
  return dictionaries_.emplace(language, std::move(dictionary)).first->second.get();
}

const std::vector<int32_t>& Hyphenator::Points(int32_t language, std::u16string_view word,
                                               const HyphenationRules& rules) {
  static const std::vector<int32_t> kNone;
  const int32_t letters = int32_t(word.size());
  if (letters < std::max(rules.minWord, rules.minBefore + rules.minAfter) ||
      word.size() > size_t(kMaxWordLetters) || !std::all_of(word.begin(), word.end(), IsWordLetter))
    return kNone;
  Dictionary* d = DictionaryFor(language);
  if (d == nullptr) return kNone;
  std::u16string key(word);
  key.push_back(0);
  key.push_back(char16_t(rules.minBefore));
  key.push_back(char16_t(rules.minAfter));
  auto found = d->words.find(key);
  if (found != d->words.end()) return found->second;

  // The word in the patterns' encoding, lower case, with the byte each letter ends at.
  std::string bytes;
  std::vector<size_t> lastByte;
  for (char16_t c : word) {
    const char16_t l = Lower(c);
    if (d->utf8) {
      AppendUtf8(bytes, l);
    } else {
      bytes.push_back(l < 0x100 ? char(l) : '?');
    }
    lastByte.push_back(bytes.size() - 1);
  }
  std::vector<char> hyphens(bytes.size() + 5, 0);
  char** rep = nullptr;
  int* pos = nullptr;
  int* cut = nullptr;
  std::vector<int32_t> points;
  if (LoadedFunctions()->hyphenate(d->patterns, bytes.data(), int(bytes.size()), hyphens.data(), nullptr,
                                   &rep, &pos, &cut, rules.minBefore, rules.minAfter, rules.minBefore,
                                   rules.minAfter) == 0) {
    for (int32_t k = 0; k + 1 < letters; ++k) {
      const int32_t before = k + 1;
      // A break before a combining mark would part it from its letter.
      if ((hyphens[lastByte[size_t(k)]] & 1) == 0 ||
          (word[size_t(before)] >= 0x300 && word[size_t(before)] <= 0x36F))
        continue;
      if (before >= rules.minBefore && letters - before >= rules.minAfter) points.push_back(before);
    }
  }
  if (rep != nullptr) {
    for (size_t i = 0; i < bytes.size(); ++i) std::free(rep[i]);
    std::free(rep);
  }
  std::free(pos);
  std::free(cut);
  ++wordsHyphenated_;
  return d->words.emplace(std::move(key), std::move(points)).first->second;
}

}  // namespace hostsim
