// Root of the KV class family: a reference-counted object.
//
// An object is made with new by its creator, who holds the first reference. Whoever stores a
// pointer it did not create calls Retain; every owner calls Release (or ReleaseAndNull) once,
// and the last Release deletes the object. The destructors of the family are protected, so an
// object cannot be deleted, or live on the stack, behind its owners' backs.
//
// The family runs on the host's thread only: the counts are plain integers.
#pragma once

#include <cstdint>

namespace vorn {

class KVObject {
 public:
  KVObject() = default;
  KVObject(const KVObject&) = delete;
  KVObject& operator=(const KVObject&) = delete;

  // Adds a reference; answers this object.
  KVObject* Retain();
  // Removes a reference; the object deletes itself when none is left.
  void Release();
  int32_t RefCount() const { return refCount_; }

  // 1 when other is this very object, else 0 (an equal copy is not the same object). The
  // parameter is free for subclasses; none of the family looks at it.
  virtual int32_t Compare(const KVObject* other, int32_t parameter) const;

  // Free for the owner's use; 0 at birth (the font lookup keeps a host font id here).
  int32_t tag = 0;

 protected:
  virtual ~KVObject() = default;

 private:
  int32_t refCount_ = 1;
};

// Reads the variable, sets it to none, then releases the object it held (if any).
template <typename T>
void ReleaseAndNull(T** variable) {
  if (variable == nullptr) return;
  T* object = *variable;
  *variable = nullptr;
  if (object != nullptr) object->Release();
}

// Retains an object of any class of the family and answers it with its own type.
template <typename T>
T* Retained(T* object) {
  if (object != nullptr) object->Retain();
  return object;
}

}  // namespace vorn
