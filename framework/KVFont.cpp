/*
 * Keeps a font as an owned KVString name plus a size; SetName swaps in a new string.
 */
#include "framework/KVFont.h"

namespace vorn {

KVFont::KVFont() : name_(new KVString()), size_(-1) {}

KVFont::KVFont(const char* name, int32_t size) : name_(new KVString(name)), size_(size) {}

KVFont::~KVFont() { ReleaseAndNull(&name_); }

bool KVFont::IsEqual(const KVFont* other) const {
  // A null other answers false before any of its members is read.
  return other != nullptr && other->size_ == size_ && name_->Equals(other->name_);
}

void KVFont::SetName(const char* text) {
  KVString* fresh = new KVString(text);
  ReleaseAndNull(&name_);
  name_ = fresh;
}

}  // namespace vorn
