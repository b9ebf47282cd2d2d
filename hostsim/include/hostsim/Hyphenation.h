// The stand-in host's automatic hyphenation: words are hyphenated by their paragraph's language
// with the system's hyphenation patterns (libhyphen and the pattern files of the hyphen-*
// packages, /usr/share/hyphen). A language's patterns are loaded on first use and kept; each
// word's hyphenation points are kept too, so a word is hyphenated once per process. The library
// stays behind this header.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hostsim {

// The host's standard hyphenation set: words of at least minWord letters, at least minBefore
// letters before a hyphen and minAfter after it.
struct HyphenationRules {
  int32_t minWord = 5;
  int32_t minBefore = 2;
  int32_t minAfter = 2;
};

class Hyphenator {
 public:
  // Words longer than this are not hyphenated (no language's words are).
  static constexpr int32_t kMaxWordLetters = 64;

  // The patterns are read from `folder` (the system's folder by default).
  explicit Hyphenator(std::string folder = kSystemFolder);
  ~Hyphenator();
  Hyphenator(const Hyphenator&) = delete;
  Hyphenator& operator=(const Hyphenator&) = delete;

  // The hyphenator the stand-in host uses, made on first use.
  static Hyphenator& Shared();
  static constexpr const char* kSystemFolder = "/usr/share/hyphen";

  // The pattern file of a host language code ("hyph_en_US.dic"); none for a language the host
  // does not hyphenate (Japanese, "Neutral", codes it does not know).
  static std::optional<std::string> PatternFile(int32_t language);

  // Where the word (letters only, as the text has them) may break with a hyphen: the number of
  // letters before each break, ascending, within the rules. Empty when the language has no
  // patterns on this system, the word is shorter than the rules allow or it is not all letters.
  const std::vector<int32_t>& Points(int32_t language, std::u16string_view word,
                                     const HyphenationRules& rules = {});

  // Languages whose patterns were loaded (a language without a pattern file counts once tried).
  size_t languagesTried() const { return dictionaries_.size(); }
  // Words hyphenated with the patterns (words found again are not counted).
  int64_t wordsHyphenated() const { return wordsHyphenated_; }

 private:
  struct Dictionary;
  Dictionary* DictionaryFor(int32_t language);

  std::string folder_;
  std::map<int32_t, std::unique_ptr<Dictionary>> dictionaries_;  // null: no patterns
  int64_t wordsHyphenated_ = 0;
};

// A letter that hyphenation patterns know: Latin, Greek and Cyrillic letters and the combining
// marks that go with them.
bool IsWordLetter(char16_t c);

}  // namespace hostsim
