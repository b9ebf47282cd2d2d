// Helpers of the drawing tests.
#pragma once

#include <memory>

#include "framework/KVObject.h"

namespace vorn::drawingtest {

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

}  // namespace vorn::drawingtest
