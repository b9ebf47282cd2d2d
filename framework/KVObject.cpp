/*
 * Counts references from 1, deletes the object at the last Release, and compares by identity.
 */
#include "framework/KVObject.h"

namespace vorn {

KVObject* KVObject::Retain() {
  ++refCount_;
  return this;
}

void KVObject::Release() {
  if (--refCount_ < 1) delete this;
}

int32_t KVObject::Compare(const KVObject* other, int32_t) const { return other == this ? 1 : 0; }

}  // namespace vorn
