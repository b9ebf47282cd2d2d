// TEMPORARY stand-ins for the root of the KV class family and its string class, with the
// interface of framework/KVObject.h and framework/KVString.h (the subset the dialog base uses).
// They go as soon as those headers are on this branch; nothing but the dialog base includes
// this file.
#pragma once

#include <cstdint>
#include <string>

namespace vorn {

class KVObject {
 public:
  KVObject() = default;
  KVObject(const KVObject&) = delete;
  KVObject& operator=(const KVObject&) = delete;
  KVObject* Retain() {
    ++refCount_;
    return this;
  }
  void Release() {
    if (--refCount_ < 1) delete this;
  }
  int32_t RefCount() const { return refCount_; }
  virtual int32_t Compare(const KVObject* other, int32_t) const { return other == this ? 1 : 0; }
  int32_t tag = 0;

 protected:
  virtual ~KVObject() = default;

 private:
  int32_t refCount_ = 1;
};

template <typename T>
void ReleaseAndNull(T** variable) {
  if (variable == nullptr) return;
  T* object = *variable;
  *variable = nullptr;
  if (object != nullptr) object->Release();
}

class KVString : public KVObject {
 public:
  KVString() = default;
  explicit KVString(const char* text) { Append(text); }
  char* Data() { return text_.data(); }
  const char* Data() const { return text_.c_str(); }
  int32_t Length() const { return int32_t(text_.size()); }
  void Clear() { text_.clear(); }
  void Append(const char* text) {
    if (text != nullptr) text_ += text;
  }
  char* SetLength(int32_t n) {
    if (n < 0) return nullptr;
    text_.resize(size_t(n), '\0');
    return text_.data();
  }

 protected:
  ~KVString() override = default;

 private:
  std::string text_;
};

}  // namespace vorn
