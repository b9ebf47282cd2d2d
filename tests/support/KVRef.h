// Holds the creator's reference of a KV object in a test and releases it at the end of the scope.
#pragma once

#include <memory>

#include "framework/KVObject.h"

namespace vorn::test {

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

}  // namespace vorn::test
