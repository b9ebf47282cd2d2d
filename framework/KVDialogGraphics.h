// TEMPORARY stand-in for the drawing class of the KV family (KVGraphics) until the fonts,
// colours and drawing part of the library exists: a KV object on a device context, which is
// all the dialog base needs to hand an owner-drawn item to its dialog.
#pragma once

#include "framework/KVObject.h"
#include "platform/Dialogs.h"

namespace vorn {

class KVGraphics : public KVObject {
 public:
  explicit KVGraphics(HDC dc) : dc_(dc) {}
  HDC DeviceContext() const { return dc_; }

 protected:
  ~KVGraphics() override = default;

 private:
  HDC dc_;
};

}  // namespace vorn
