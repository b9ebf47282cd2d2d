// KVFont: a font of the KV class family, by name and size.
#pragma once

#include <cstdint>

#include "framework/KVObject.h"
#include "framework/KVString.h"

namespace vorn {

class KVFont : public KVObject {
 public:
  // An empty name and no size (-1).
  KVFont();
  // The given name (nullptr: empty) and size.
  KVFont(const char* name, int32_t size);

  // Equal size and equal name, with case ("Arial" is not "arial"); false for none.
  virtual bool IsEqual(const KVFont* other) const;

  KVString* Name() const { return name_; }
  int32_t Size() const { return size_; }  // -1: not given
  // Replaces the name by a new string of the text (nullptr: empty).
  void SetName(const char* text);

 protected:
  ~KVFont() override;

 private:
  KVString* name_;
  int32_t size_;
};

}  // namespace vorn
