// KVColor: a colour of the KV class family.
//
// A colour is in the RGB model (red, green, blue) or the CMYK model (cyan, magenta, yellow,
// black), components from 0 to 1, with a tint (0..1, 1 by default) and a name. Only the
// components of its model count. Colour values cross this interface as 32-bit 0xRRGGBB
// numbers (red in bits 16-23), not in the Windows byte order.
//
// Five flags travel with a colour: three that IsEqual compares (the first is 1 for a colour
// made with a name) and two that Copy copies. A colour can also own a list of other objects
// of the family, released with it.
#pragma once

#include <cstdint>

#include "framework/KVObject.h"
#include "framework/KVString.h"
#include "framework/MemHandle.h"

namespace vorn {

constexpr int32_t kColorModelRGB = 0;
constexpr int32_t kColorModelCMYK = 1;

class KVColor : public KVObject {
 public:
  // Black in the RGB model: every component 0, tint 1, empty name, flags 0.
  KVColor();
  // SetRGB of the value, then the tint from 0..255 (held to that range) as tint / 255.
  KVColor(int32_t rgb, int32_t tint255);
  // As KVColor(), with the name (nullptr: empty), the value and the first compared flag 1.
  KVColor(const char* name, int32_t value);
  // CMYK (model 1): cyan, magenta, yellow, black = c1..c4, the RGB components 0. Any other model
  // is RGB: red, green, blue = c1..c3, the CMYK components 0. Then the tint.
  KVColor(int32_t model, double c1, double c2, double c3, double c4, double tint);

  // Same model, same name (with case), same three compared flags and the model's components
  // equal as doubles. The tint, the value and the two copied flags are not compared.
  virtual bool IsEqual(const KVColor* other) const;
  bool Matches(const KVColor* other) const;

  // RGB model: 0xRRGGBB from the components (each x 255, truncated; components outside 0..1
  // count as 0 or 1). CMYK model: 0. The tint is not applied.
  int32_t ToRGB() const;
  // Red, green, blue = the value's three bytes / 255 (the top byte is ignored); tint 1; RGB.
  void SetRGB(int32_t rgb);
  // Cyan, magenta, yellow, black = the bytes from the most significant down, / 255; tint 1;
  // CMYK model.
  void SetPackedCMYK(uint32_t cmyk);
  // The four CMYK components x 255 (truncated, held to 0..255) in the same byte order.
  uint32_t PackedCMYK() const;
  // CMYK: all four components 0. RGB: tint 0.
  bool IsWhite() const;
  // CMYK: black component 1. RGB: red, green and blue all 0.
  bool IsBlack() const;
  // A new colour (the caller's) with the same model, components, tint and five flags; not the
  // name, the value or the objects.
  KVColor* Copy() const;

  KVString* Name() const { return name_; }
  const char* NameText() const { return name_->Data(); }
  // Replaces the name by a new string of the text (nullptr: empty).
  void SetName(const char* text);
  int32_t Value() const { return value_; }

  int32_t Model() const { return model_; }
  double Red() const { return red_; }
  double Green() const { return green_; }
  double Blue() const { return blue_; }
  double Cyan() const { return cyan_; }
  double Magenta() const { return magenta_; }
  double Yellow() const { return yellow_; }
  double Black() const { return black_; }
  double Tint() const { return tint_; }

  // Flags: index 0..2 of the compared ones, 0..1 of the copied ones. A getter answers 0 and a
  // setter does nothing for another index; setters answer the colour.
  int32_t ComparedFlag(int32_t index) const;
  KVColor* SetComparedFlag(int32_t index, int32_t value);
  int32_t CopiedFlag(int32_t index) const;
  KVColor* SetCopiedFlag(int32_t index, int32_t value);

  // Owned objects. AddObject retains the object (the caller keeps its own reference) and
  // appends it to the list, made on first use; answers 0, or -1 (nothing kept) for none or when
  // the list cannot grow. ObjectAt answers element n, none outside the list. FreeObjects
  // releases every element and frees the list.
  int32_t AddObject(KVObject* object);
  KVObject* ObjectAt(int32_t n) const;
  int32_t ObjectCount() const;
  int32_t LargestObjectCount() const { return largestObjectCount_; }
  void FreeObjects();

 protected:
  ~KVColor() override;

 private:
  double red_ = 0, green_ = 0, blue_ = 0;
  double cyan_ = 0, magenta_ = 0, yellow_ = 0, black_ = 0;
  double tint_ = 1.0;
  KVString* name_;
  int32_t value_ = 0;
  int32_t model_ = kColorModelRGB;
  int32_t compared_[3] = {0, 0, 0};
  int32_t copied_[2] = {0, 0};
  MemHandle objects_ = 0;  // KVObject* elements
  int32_t largestObjectCount_ = 0;
};

}  // namespace vorn
