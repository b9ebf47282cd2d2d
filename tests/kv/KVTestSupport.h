// Helpers of the KV class tests.
#pragma once

#include <memory>
#include <string>

#include "support/KVRef.h"
#include "framework/KVString.h"

namespace vorn::test {


inline std::string Text(const KVString* s) { return std::string(s->Data(), size_t(s->Length())); }

inline Ref<KVString> Str(const char* text) { return Hold(new KVString(text)); }

}  // namespace vorn::test
