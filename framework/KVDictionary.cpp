#include "framework/KVDictionary.h"

#include <cstring>
#include <string>

namespace vorn {

namespace {

constexpr int32_t kEntryGrowStep = 8;
constexpr int32_t kKeyPoolGrowStep = 256;
// Once this many candidates or fewer remain, the halving search gives way to a linear scan.
constexpr int32_t kSortedScanWindow = 4;
constexpr int32_t kRealDecimals = 4;

// A number key is its decimal text, so SetObjectForNumber(7) and SetObject("7") name the same
// entry.
std::string NumberKey(int32_t number) { return std::to_string(number); }

bool EmptyKey(const char* key) { return key == nullptr || key[0] == 0; }

}  // namespace

KVDictionary::KVDictionary() : KVDictionary(false, false) {}

KVDictionary::KVDictionary(bool ignoreCase, bool sorted)
    : emptyValue_(new KVString), ignoreCase_(ignoreCase ? 1 : 0), sorted_(sorted ? 1 : 0) {
  entriesBlock_ = NewMemHandle(int32_t(sizeof(Entry)), 0, kEntryGrowStep, 1);
  keyBlock_ = NewMemHandle(1, 0, kKeyPoolGrowStep, 1);
  // Both blocks are locked once and stay locked until freed; the pointers taken next stay valid
  // until a block grows.
  LockMemHandle(entriesBlock_);
  LockMemHandle(keyBlock_);
  TakePointers();
}

KVDictionary::~KVDictionary() {
  RemoveAll();
  FreeMemHandleAndNull(&entriesBlock_);
  FreeMemHandleAndNull(&keyBlock_);
  ReleaseAndNull(&emptyValue_);
}

void KVDictionary::TakePointers() {
  entries_ = static_cast<Entry*>(MemHandleElementAt(entriesBlock_, 0, 0));
  keyPool_ = static_cast<char*>(MemHandleElementAt(keyBlock_, 0, 0));
}

// Folds only ASCII capitals; every other byte is left unchanged.
char KVDictionary::LowerChar(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

int32_t KVDictionary::CompareKey(const char* stored, const char* searched) const {
  for (size_t i = 0;; ++i) {
    char a = stored[i];
    char b = searched[i];
    if (ignoreCase_ != 0) {
      a = LowerChar(a);
      b = LowerChar(b);
    }
    const uint8_t x = uint8_t(a);
    const uint8_t y = uint8_t(b);
    if (x == y) {
      if (x == 0) return 1;
      continue;
    }
    // Bytes compare unsigned, so bytes above 127 sort after ASCII. Example with case ignored:
    // "Apple" against "apricot" first differs at 'p' against 'r', and y > x answers 0 (stored
    // first). A shorter stored key that is a prefix reaches its 0 first and also answers 0.
    return y > x ? 0 : -1;
  }
}

int32_t KVDictionary::Find(const char* key, int32_t* found) const {
  *found = 0;
  // An empty dictionary or a null key answers index 0 with found 0.
  if (count_ == 0 || key == nullptr) return 0;
  if (sorted_ == 0) {
    for (int32_t i = 0; i < count_; ++i) {
      if (CompareKey(KeyOf(i), key) == 1) {
        *found = 1;
        return i;
      }
    }
    // In an unsorted dictionary a missing key's insertion point is the end, so new keys are
    // appended.
    return count_;
  }
  int32_t base = 0;
  int32_t n = count_;
  // Example with 10 keys and the searched key at index 7: half 5 sorts first, giving base 5 and n
  // 5; then half 2 checks index 7 and finds it.
  while (n > kSortedScanWindow) {
    const int32_t half = n / 2;
    const int32_t order = CompareKey(KeyOf(base + half), key);
    if (order == 1) {
      *found = 1;
      return base + half;
    }
    if (order == -1) {
      n = half;
    } else {
      base += half;
      n -= half;
    }
  }
  // Stops at the first key that does not sort before the searched one, which is either the match
  // or the insertion point.
  for (const int32_t end = base + n; base < end; ++base) {
    const int32_t order = CompareKey(KeyOf(base), key);
    if (order == 0) continue;
    if (order == 1) *found = 1;
    break;
  }
  return base;
}

// Opens an empty entry at the index for a new key; false (nothing changed) without memory.
bool KVDictionary::OpenEntry(int32_t index, const char* key) {
  const int32_t keyBytes = int32_t(std::strlen(key)) + 1;
  const int32_t poolSize = MemHandleCount(keyBlock_);
  if (entriesBlock_ == 0 || keyBlock_ == 0) return false;
  // The key goes on the pool's end first. If the entry insert then fails, the pool is cut back to
  // its old size, so nothing changes.
  if (AppendMemHandleElements(keyBlock_, keyBytes, 0) == nullptr) return false;
  if (InsertMemHandleElements(entriesBlock_, index, 1) == nullptr) {
    SetMemHandleCount(keyBlock_, poolSize);
    TakePointers();
    return false;
  }
  // Either growth may move the blocks, so the pointers are re-taken before any write.
  TakePointers();
  std::memcpy(keyPool_ + poolSize, key, size_t(keyBytes));
  // The key's offset is the old pool size, where it was just appended.
  entries_[index] = Entry{nullptr, poolSize};
  ++count_;
  return true;
}

void KVDictionary::SetObject(const char* key, KVObject* object) {
  if (EmptyKey(key)) return;
  int32_t found = 0;
  const int32_t index = Find(key, &found);
  // An existing key keeps its entry and its key offset; only the value changes.
  if (found == 0 && !OpenEntry(index, key)) return;
  lastIndex_ = index;
  KVObject* old = entries_[index].value;
  // The new value is taken before the old one is released, so storing the object already there
  // does not free it.
  entries_[index].value = Retained(object);
  if (old != nullptr) old->Release();
}

void KVDictionary::SetObject(const KVString* key, KVObject* object) {
  if (key != nullptr) SetObject(key->Data(), object);
}

void KVDictionary::SetChild(const char* key, KVObject* object) {
  if (object != nullptr) object->tag = kValueKindChild;
  SetObject(key, object);
}

void KVDictionary::SetString(const char* key, const char* text) {
  // SetObject adds the dictionary's reference, and releasing the one from new leaves the
  // dictionary as the only holder.
  KVString* value = new KVString(text);
  SetObject(key, value);
  value->Release();
}

void KVDictionary::SetObjectForNumber(int32_t number, KVObject* object) {
  SetObject(NumberKey(number).c_str(), object);
}

void KVDictionary::SetNumberText(const char* key, KVString* text, int32_t kind) {
  // Takes over the caller's reference on text.
  text->tag = kind;
  SetObject(key, text);
  text->Release();
}

void KVDictionary::SetInt(const char* key, int32_t value) {
  KVString* text = new KVString;
  text->AppendInt(value);
  SetNumberText(key, text, kValueKindInt);
}

void KVDictionary::SetFlag(const char* key, int32_t value) {
  KVString* text = new KVString;
  text->AppendInt(value);
  SetNumberText(key, text, kValueKindFlag);
}

void KVDictionary::SetReal(const char* key, double value) {
  KVString* text = new KVString;
  text->AppendReal(value, kRealDecimals);
  SetNumberText(key, text, kValueKindReal);
}

KVObject* KVDictionary::ObjectFor(const char* key) {
  if (EmptyKey(key)) return nullptr;
  int32_t found = 0;
  lastIndex_ = Find(key, &found);
  // lastIndex_ is updated even on a miss, where it holds the insertion point.
  return found != 0 ? entries_[lastIndex_].value : nullptr;
}

KVObject* KVDictionary::ObjectFor(const KVString* key) {
  return key != nullptr ? ObjectFor(key->Data()) : nullptr;
}

KVObject* KVDictionary::ObjectForWithPosition(const char* key, int32_t* position) {
  KVObject* object = ObjectFor(key);
  // position is one-based.
  if (position != nullptr && !EmptyKey(key)) *position = lastIndex_ + 1;
  return object;
}

KVObject* KVDictionary::ObjectForNumber(int32_t number) { return ObjectFor(NumberKey(number).c_str()); }

KVString* KVDictionary::TextValue(KVObject* value) const {
  // Children are never read as text. dynamic_cast answers null for a plain object that is not a
  // KVString, so the getters fall back to their defaults.
  if (value == nullptr || value->tag >= kValueKindChild) return nullptr;
  return dynamic_cast<KVString*>(value);
}

int32_t KVDictionary::IntFor(const char* key, int32_t defaultValue) {
  const KVString* text = TextValue(ObjectFor(key));
  // The double is truncated, so text reading 2.9 gives 2.
  return text != nullptr ? int32_t(text->ToDouble()) : defaultValue;
}

double KVDictionary::RealFor(const char* key, double defaultValue) {
  const KVString* text = TextValue(ObjectFor(key));
  return text != nullptr ? text->ToDouble() : defaultValue;
}

bool KVDictionary::FlagFor(const char* key) { return IntFor(key, 0) != 0; }

KVObject* KVDictionary::ChildFor(const char* key) {
  KVObject* value = ObjectFor(key);
  return value != nullptr && value->tag == kValueKindChild ? value : nullptr;
}

KVString* KVDictionary::StringFor(const char* key) {
  KVString* text = TextValue(ObjectFor(key));
  // A miss answers the shared emptyValue_, which is returned without a new reference, like a found
  // value.
  return text != nullptr ? text : emptyValue_;
}

double KVDictionary::NumberFor(const char* key) {
  const KVString* text = TextValue(ObjectFor(key));
  return text != nullptr ? text->ToDouble() : 0;
}

double KVDictionary::NumberFor(const KVString* key) { return key != nullptr ? NumberFor(key->Data()) : 0; }

KVObject* KVDictionary::ObjectAt(int32_t n) const {
  return n >= 0 && n < count_ ? entries_[n].value : nullptr;
}

int32_t KVDictionary::IntAt(int32_t n) const {
  const KVString* text = TextValue(ObjectAt(n));
  return text != nullptr ? int32_t(text->ToDouble()) : 0;
}

double KVDictionary::RealAt(int32_t n) const {
  const KVString* text = TextValue(ObjectAt(n));
  return text != nullptr ? text->ToDouble() : 0;
}

KVString* KVDictionary::KeyAt(int32_t n) const { return new KVString(KeyTextAt(n)); }

const char* KVDictionary::KeyTextAt(int32_t n) const { return n >= 0 && n < count_ ? KeyOf(n) : ""; }

void KVDictionary::Remove(const char* key) {
  int32_t found = 0;
  const int32_t index = Find(key, &found);
  if (found != 0) RemoveAt(index);
}

void KVDictionary::RemoveAt(int32_t n) {
  if (n < 0 || n >= count_) return;
  KVObject* old = entries_[n].value;
  const int32_t offset = entries_[n].keyOffset;
  // Example: with "ab" at offset 0 and "c" at offset 3, removing "ab" deletes 3 pool bytes and
  // moves "c" to offset 0.
  const int32_t keyBytes = int32_t(std::strlen(keyPool_ + offset)) + 1;
  DeleteMemHandleElements(entriesBlock_, n, 1);
  DeleteMemHandleElements(keyBlock_, offset, keyBytes);
  --count_;
  for (int32_t i = 0; i < count_; ++i) {
    if (entries_[i].keyOffset > offset) entries_[i].keyOffset -= keyBytes;
  }
  // The value is released only after its entry and key are gone.
  if (old != nullptr) old->Release();
}

void KVDictionary::RemoveObject(const KVObject* object) {
  for (int32_t i = 0; i < count_; ++i) {
    if (entries_[i].value == object) {
      RemoveAt(i);
      return;
    }
  }
}

// Releases every value and empties both blocks but keeps them allocated and locked for reuse.
void KVDictionary::RemoveAll() {
  for (int32_t i = 0; i < count_; ++i) {
    if (entries_[i].value != nullptr) entries_[i].value->Release();
  }
  count_ = 0;
  SetMemHandleCount(entriesBlock_, 0);
  SetMemHandleCount(keyBlock_, 0);
}

}  // namespace vorn
