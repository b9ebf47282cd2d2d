/*
 * Holds a colour as doubles and converts it to and from packed bytes through ComponentByte and
 * ByteComponent. It carries five flags and owns an optional list of retained objects. That list
 * sits in a MemHandle that is locked only while an element is read or written. FreeObjects empties
 * the list, and the destructor calls it before releasing the name.
 */
#include "framework/KVColor.h"

#include <vector>

namespace vorn {

namespace {

constexpr int32_t kObjectGrowStep = 3;

// A component (0..1) as a byte: x 255, truncated; below 0 (or not a number) 0, above 1 255.
uint32_t ComponentByte(double v) {
  // The negated test catches negatives and NaN alike, since any comparison with NaN is false.
  if (!(v > 0.0)) return 0;
  if (v >= 1.0) return 255;
  // The value is truncated rather than rounded. For example, 0.5 * 255 = 127.5, which gives 127.
  return static_cast<uint32_t>(v * 255.0);
}

double ByteComponent(uint32_t value, int shift) {
  // For example, 0x336699 shifted by 16 gives 0x33 = 51, which becomes 51 / 255 = 0.2.
  return static_cast<double>((value >> shift) & 0xFF) / 255.0;
}

}  // namespace

KVColor::KVColor() : name_(new KVString()) {}

KVColor::KVColor(int32_t rgb, int32_t tint255) : KVColor() {
  SetRGB(rgb);
  // The tint is clamped first. For example, 300 becomes 255, giving a tint of 1, and -5 becomes 0.
  const int32_t t = tint255 < 0 ? 0 : tint255 > 255 ? 255 : tint255;
  tint_ = static_cast<double>(t) / 255.0;
}

// This constructor does not delegate: the name comes from the text, and the flag marks a named
// colour.
KVColor::KVColor(const char* name, int32_t value) : name_(new KVString(name)), value_(value) {
  compared_[0] = 1;
}

KVColor::KVColor(int32_t model, double c1, double c2, double c3, double c4, double tint)
    : tint_(tint), name_(new KVString()) {
  if (model == kColorModelCMYK) {
    model_ = kColorModelCMYK;
    cyan_ = c1;
    magenta_ = c2;
    yellow_ = c3;
    black_ = c4;
  } else {
    red_ = c1;
    green_ = c2;
    blue_ = c3;
  }
}

KVColor::~KVColor() {
  FreeObjects();
  ReleaseAndNull(&name_);
}

bool KVColor::IsEqual(const KVColor* other) const { return Matches(other); }

bool KVColor::Matches(const KVColor* other) const {
  // name_ is never null, because every constructor makes one and SetName only swaps in a new
  // string.
  if (other == nullptr || other->model_ != model_ || !name_->Equals(other->name_)) return false;
  for (int i = 0; i < 3; ++i) {
    if (compared_[i] != other->compared_[i]) return false;
  }
  if (model_ == kColorModelCMYK) {
    return cyan_ == other->cyan_ && magenta_ == other->magenta_ && yellow_ == other->yellow_ &&
           black_ == other->black_;
  }
  return red_ == other->red_ && green_ == other->green_ && blue_ == other->blue_;
}

int32_t KVColor::ToRGB() const {
  if (model_ != kColorModelRGB) return 0;
  return static_cast<int32_t>(ComponentByte(red_) << 16 | ComponentByte(green_) << 8 | ComponentByte(blue_));
}

void KVColor::SetRGB(int32_t rgb) {
  // Going through unsigned makes a negative value's shifts logical, so the top byte never reaches
  // red.
  const uint32_t v = static_cast<uint32_t>(rgb);
  red_ = ByteComponent(v, 16);
  green_ = ByteComponent(v, 8);
  blue_ = ByteComponent(v, 0);
  tint_ = 1.0;
  model_ = kColorModelRGB;
}

void KVColor::SetPackedCMYK(uint32_t cmyk) {
  cyan_ = ByteComponent(cmyk, 24);
  magenta_ = ByteComponent(cmyk, 16);
  yellow_ = ByteComponent(cmyk, 8);
  black_ = ByteComponent(cmyk, 0);
  tint_ = 1.0;
  model_ = kColorModelCMYK;
}

uint32_t KVColor::PackedCMYK() const {
  return ComponentByte(cyan_) << 24 | ComponentByte(magenta_) << 16 | ComponentByte(yellow_) << 8 |
         ComponentByte(black_);
}

bool KVColor::IsWhite() const {
  if (model_ == kColorModelCMYK) return cyan_ == 0.0 && magenta_ == 0.0 && yellow_ == 0.0 && black_ == 0.0;
  return tint_ == 0.0;
}

bool KVColor::IsBlack() const {
  if (model_ == kColorModelCMYK) return black_ == 1.0;
  return red_ == 0.0 && green_ == 0.0 && blue_ == 0.0;
}

KVColor* KVColor::Copy() const {
  auto* c = new KVColor();
  c->model_ = model_;
  c->red_ = red_;
  c->green_ = green_;
  c->blue_ = blue_;
  c->cyan_ = cyan_;
  c->magenta_ = magenta_;
  c->yellow_ = yellow_;
  c->black_ = black_;
  // The name is not copied, so a copy matches its original only when the original's name is empty.
  c->tint_ = tint_;
  for (int i = 0; i < 3; ++i) c->compared_[i] = compared_[i];
  for (int i = 0; i < 2; ++i) c->copied_[i] = copied_[i];
  return c;
}

void KVColor::SetName(const char* text) {
  // The new string is made before the old one is released. NameText() can therefore be passed back
  // in without reading freed text.
  KVString* fresh = new KVString(text);
  ReleaseAndNull(&name_);
  name_ = fresh;
}

int32_t KVColor::ComparedFlag(int32_t index) const { return index >= 0 && index < 3 ? compared_[index] : 0; }

KVColor* KVColor::SetComparedFlag(int32_t index, int32_t value) {
  if (index >= 0 && index < 3) compared_[index] = value;
  return this;
}

int32_t KVColor::CopiedFlag(int32_t index) const { return index >= 0 && index < 2 ? copied_[index] : 0; }

KVColor* KVColor::SetCopiedFlag(int32_t index, int32_t value) {
  if (index >= 0 && index < 2) copied_[index] = value;
  return this;
}

int32_t KVColor::AddObject(KVObject* object) {
  if (object == nullptr) return -1;
  if (objects_ == 0) objects_ = NewMemHandle(static_cast<int32_t>(sizeof(KVObject*)), 0, kObjectGrowStep, 0);
  // The slot pointer is used only before UnlockMemHandle, after which the block may move.
  auto* slot = static_cast<KVObject**>(AppendMemHandleElements(objects_, 1, 0));
  if (slot == nullptr) return -1;
  *slot = object;
  UnlockMemHandle(objects_);
  object->Retain();
  const int32_t count = MemHandleCount(objects_);
  // This is a high-water mark that FreeObjects does not lower.
  if (count > largestObjectCount_) largestObjectCount_ = count;
  return 0;
}

KVObject* KVColor::ObjectAt(int32_t n) const {
  if (n < 0 || n >= MemHandleCount(objects_)) return nullptr;
  // Each read locks and unlocks the block, so no element pointer is kept between calls.
  auto* first = static_cast<KVObject**>(LockMemHandle(objects_));
  KVObject* object = first == nullptr ? nullptr : first[n];
  UnlockMemHandle(objects_);
  return object;
}

int32_t KVColor::ObjectCount() const { return MemHandleCount(objects_); }

void KVColor::FreeObjects() {
  if (objects_ == 0) return;
  // Taken out first: releasing an object may reach this colour again.
  std::vector<KVObject*> owned;
  if (auto* first = static_cast<KVObject**>(LockMemHandle(objects_))) {
    owned.assign(first, first + MemHandleCount(objects_));
    UnlockMemHandle(objects_);
  }
  // objects_ is already 0 before any element's release runs.
  FreeMemHandleAndNull(&objects_);
  for (KVObject* object : owned) object->Release();
}

}  // namespace vorn
