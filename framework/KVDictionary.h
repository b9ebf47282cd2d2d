// KVDictionary: a table from text keys to retained objects of the KV class family.
//
// Entries (the value and the byte offset of its key) sit in one MemHandle and the keys, each
// followed by a 0, in a second byte MemHandle, the key pool, in the order they were added; both
// blocks stay locked for the dictionary's life and move only while they grow. Keys compare byte
// by byte, with ASCII letters folded to lower case when the dictionary ignores case. An unsorted
// dictionary keeps its entries in insertion order and searches them one by one; a sorted one
// keeps them in key order and searches by halving.
//
// The tag of a stored value says what it holds: 0 a plain object or text, 1 an integer, 2 a real
// and 3 a flag, each as decimal text in a KVString, and 16 an object stored with SetChild. The
// typed getters read every kind below 16 as a number-bearing KVString.
//
// Index arguments are checked: outside 0..Count() - 1 the getters answer none, 0 or the empty
// text. Nothing throws and nothing reports an error: a missing key answers none, the default,
// false or the empty string.
#pragma once

#include <cstdint>

#include "framework/KVObject.h"
#include "framework/KVString.h"
#include "framework/MemHandle.h"

namespace vorn {

// Value kinds (the tag of a stored value).
constexpr int32_t kValueKindPlain = 0;
constexpr int32_t kValueKindInt = 1;
constexpr int32_t kValueKindReal = 2;
constexpr int32_t kValueKindFlag = 3;
constexpr int32_t kValueKindChild = 16;

class KVDictionary : public KVObject {
 public:
  // Empty, keys compared with case, insertion order.
  KVDictionary();
  KVDictionary(bool ignoreCase, bool sorted);

  int32_t Count() const { return count_; }

  // ---- storing ----
  // Stores the object (retained) under the key, releasing a value it replaces. An empty key
  // stores nothing.
  void SetObject(const char* key, KVObject* object);
  void SetObject(const KVString* key, KVObject* object);
  // Tags the object as a child (16), then SetObject.
  void SetChild(const char* key, KVObject* object);
  // A new KVString of the text; the dictionary holds its only reference.
  void SetString(const char* key, const char* text);
  void SetObjectForNumber(int32_t number, KVObject* object);
  void SetInt(const char* key, int32_t value);
  void SetFlag(const char* key, int32_t value);
  void SetReal(const char* key, double value);

  // ---- reading by key ----
  // None for an empty key; otherwise the entry's object, and lastIndex() is its index (or the
  // insertion point).
  KVObject* ObjectFor(const char* key);
  KVObject* ObjectFor(const KVString* key);
  // ObjectFor that also gives lastIndex() + 1 for a non-empty key.
  KVObject* ObjectForWithPosition(const char* key, int32_t* position);
  KVObject* ObjectForNumber(int32_t number);
  int32_t IntFor(const char* key, int32_t defaultValue);
  double RealFor(const char* key, double defaultValue);
  bool FlagFor(const char* key);
  // The object when it was stored as a child, else none.
  KVObject* ChildFor(const char* key);
  // The value when it is text (kind below 16), else the dictionary's empty string.
  KVString* StringFor(const char* key);
  // The value's number; 0 when the key is absent.
  double NumberFor(const char* key);
  double NumberFor(const KVString* key);

  // ---- reading by index ----
  KVObject* ObjectAt(int32_t n) const;
  int32_t IntAt(int32_t n) const;
  double RealAt(int32_t n) const;
  // A new string of entry n's key (empty outside the range); the caller releases it.
  KVString* KeyAt(int32_t n) const;
  // Entry n's key characters (the empty text outside the range).
  const char* KeyTextAt(int32_t n) const;

  // Index of the key (found = 1), or where it would be inserted (found = 0).
  int32_t Find(const char* key, int32_t* found) const;
  int32_t lastIndex() const { return lastIndex_; }

  // ---- removing ----
  void Remove(const char* key);
  void RemoveAt(int32_t n);
  // Removes the first entry holding this very object.
  void RemoveObject(const KVObject* object);
  void RemoveAll();

  // 1 equal, 0 when the stored key sorts first, -1 when it sorts after the searched one.
  int32_t CompareKey(const char* stored, const char* searched) const;
  static char LowerChar(char c);

 protected:
  ~KVDictionary() override;

 private:
  struct Entry {
    KVObject* value;
    int32_t keyOffset;
  };

  const char* KeyOf(int32_t n) const { return keyPool_ + entries_[n].keyOffset; }
  // The value of a key when it is a KVString of a kind below 16.
  KVString* TextValue(KVObject* value) const;
  bool OpenEntry(int32_t index, const char* key);
  void SetNumberText(const char* key, KVString* text, int32_t kind);
  void TakePointers();

  MemHandle entriesBlock_ = 0;
  MemHandle keyBlock_ = 0;
  Entry* entries_ = nullptr;
  char* keyPool_ = nullptr;
  KVString* emptyValue_ = nullptr;
  int32_t ignoreCase_ = 0;
  int32_t sorted_ = 0;
  int32_t count_ = 0;
  int32_t lastIndex_ = 0;
};

}  // namespace vorn
