// Helpers of the KV class tests.
#pragma once

#include <memory>
#include <string>

#include "framework/KVObject.h"
#include "framework/KVString.h"

namespace vorn::test {

// Holds the creator's reference of a KV object and releases it at the end of the scope.
struct Releaser {
  void operator()(KVObject* object) const {
    if (object != nullptr) object->Release();
  }
};
template <typename T>
using Ref = std::unique_ptr<T, Releaser>;

template <typename T>
Ref<T> Hold(T* object) {
  return Ref<T>(object);
}

inline std::string Text(const KVString* s) { return std::string(s->Data(), size_t(s->Length())); }

inline Ref<KVString> Str(const char* text) { return Hold(new KVString(text)); }

}  // namespace vorn::test
