// The conversion's index of the names taken in the host document's lists.
#include "Common/Vorn_CreateObject/HostNameIndex.h"

#include <string>

namespace vorn {

std::u16string FoldNameCase(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) {
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  }
  return folded;
}

std::u16string NumberSuffix(int32_t n) {
  std::u16string suffix = u" ";
  for (const char c : std::to_string(n)) suffix += char16_t(c);
  return suffix;
}

bool TakenNames::Taken(std::u16string_view name) const { return taken_.count(FoldNameCase(name)) != 0; }

void TakenNames::Take(std::u16string_view name) { taken_.insert(FoldNameCase(name)); }

void TakenNames::Release(std::u16string_view name) { taken_.erase(FoldNameCase(name)); }

void TakenNames::Clear() {
  taken_.clear();
  nextNumber_.clear();
}

std::u16string TakenNames::Offer(std::u16string_view name, int32_t last,
                                 const std::function<std::u16string(int32_t)>& numbered,
                                 const std::function<NameOffer(const std::u16string&)>& offer,
                                 const HeldNames* held) {
  const auto attempt = [&](const std::u16string& candidate) {
    if (Taken(candidate)) return NameOffer::kInUse;  // known: the host is not asked
    const NameOffer answer = offer(candidate);
    if (answer == NameOffer::kAccepted || answer == NameOffer::kInUse) Take(candidate);
    return answer;
  };
  const std::u16string whole(name);
  NameOffer answer = attempt(whole);
  if (answer == NameOffer::kAccepted) return whole;
  if (answer == NameOffer::kStop) return {};
  const std::u16string key = FoldNameCase(name);
  const auto known = nextNumber_.find(key);
  Resume at = known != nextNumber_.end() ? known->second : Resume{2, 0};
  bool allTaken = true;  // every number tried so far is taken for good
  // Numbered names others hold are passed over uncounted: the retry tries as many names as it
  // would with none held.
  for (; at.tried < last - 1; ++at.number) {
    const std::u16string candidate = numbered(at.number);
    if (held != nullptr && held->count(FoldNameCase(candidate)) != 0) continue;  // never to be given
    ++at.tried;
    answer = attempt(candidate);
    if (answer == NameOffer::kAccepted) {
      if (allTaken) nextNumber_[key] = Resume{at.number + 1, at.tried};
      return candidate;
    }
    if (answer == NameOffer::kStop) break;
    if (answer == NameOffer::kRefused) allTaken = false;
  }
  if (allTaken) nextNumber_[key] = at;
  return {};
}

int32_t StyleSheetNames::Find(std::u16string_view name) const {
  const auto it = indexOf.find(std::u16string(name));
  return it != indexOf.end() ? it->second : -1;
}

void StyleSheetNames::Put(int32_t index, const std::u16string& name) {
  if (index < 0) return;
  if (size_t(index) >= names.size()) names.resize(size_t(index) + 1);
  std::u16string& old = names[size_t(index)];
  const auto it = indexOf.find(old);
  if (it != indexOf.end() && it->second == index) indexOf.erase(it);
  // The host holds each name once, whatever its case: a renamed style sheet frees its old name.
  if (!old.empty() && FoldNameCase(old) != FoldNameCase(name)) taken.Release(old);
  old = name;
  indexOf.emplace(name, index);  // an earlier style sheet of that name keeps it: the first one counts
  taken.Take(name);
}

void StyleSheetNames::Clear() {
  space = 0;
  indexOf.clear();
  names.clear();
  taken.Clear();
}

}  // namespace vorn
