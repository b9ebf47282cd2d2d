// A bounded reader over a span of bytes. Every decoder of the InDesign reader reads the file
// image, a page, an object's data or an attribute's data through one of these: a read that
// would pass the end answers 0 (or nothing), moves the position to the end and marks the
// cursor as failed, so no read ever leaves the span it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace vorn {

enum class ByteOrder : uint8_t { kLittle, kBig };

class ByteCursor {
 public:
  ByteCursor() = default;
  explicit ByteCursor(std::span<const uint8_t> bytes, ByteOrder order = ByteOrder::kLittle)
      : bytes_(bytes), order_(order) {}

  size_t size() const { return bytes_.size(); }
  size_t pos() const { return pos_; }
  size_t remaining() const { return pos_ <= bytes_.size() ? bytes_.size() - pos_ : 0; }
  bool ok() const { return ok_; }
  bool AtEnd() const { return remaining() == 0; }
  ByteOrder order() const { return order_; }
  void SetOrder(ByteOrder order) { order_ = order; }
  std::span<const uint8_t> bytes() const { return bytes_; }

  // Moves to an absolute position; past the end: fails and stays at the end.
  bool Seek(size_t pos) {
    if (pos > bytes_.size()) return Fail();
    pos_ = pos;
    return true;
  }
  bool Skip(size_t n) {
    if (n > remaining()) return Fail();
    pos_ += n;
    return true;
  }

  // True when n more bytes can be read.
  bool Has(size_t n) const { return n <= remaining(); }

  // The next n bytes as a span (advancing), or an empty span and failure when fewer remain.
  std::span<const uint8_t> Take(size_t n) {
    if (n > remaining()) {
      Fail();
      return {};
    }
    auto s = bytes_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  // Copies out.size() bytes; on failure out is zero-filled.
  bool Read(std::span<uint8_t> out) {
    auto s = Take(out.size());
    if (s.size() != out.size()) {
      if (!out.empty()) std::memset(out.data(), 0, out.size());
      return false;
    }
    if (!s.empty()) std::memcpy(out.data(), s.data(), s.size());
    return true;
  }

  // A cursor over the next n bytes (clipped to what remains; fails this cursor when clipped).
  ByteCursor Sub(size_t n) {
    const size_t have = n <= remaining() ? n : remaining();
    if (have != n) ok_ = false;
    ByteCursor sub(bytes_.subspan(pos_, have), order_);
    pos_ += have;
    return sub;
  }
  // A fresh cursor at an absolute position of the same span (failed and empty when outside).
  ByteCursor At(size_t pos) const {
    if (pos > bytes_.size()) {
      ByteCursor c;
      c.ok_ = false;
      return c;
    }
    ByteCursor c(bytes_, order_);
    c.pos_ = pos;
    return c;
  }

  uint8_t U8() {
    auto s = Take(1);
    return s.empty() ? 0 : s[0];
  }
  int8_t I8() { return int8_t(U8()); }
  uint16_t U16(ByteOrder o) { return uint16_t(Unsigned(2, o)); }
  uint32_t U32(ByteOrder o) { return uint32_t(Unsigned(4, o)); }
  uint64_t U64(ByteOrder o) { return Unsigned(8, o); }
  int16_t I16(ByteOrder o) { return int16_t(U16(o)); }
  int32_t I32(ByteOrder o) { return int32_t(U32(o)); }
  double F64(ByteOrder o) {
    const uint64_t bits = U64(o);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  uint16_t U16() { return U16(order_); }
  uint32_t U32() { return U32(order_); }
  int16_t I16() { return I16(order_); }
  int32_t I32() { return I32(order_); }
  double F64() { return F64(order_); }
  uint16_t U16LE() { return U16(ByteOrder::kLittle); }
  uint32_t U32LE() { return U32(ByteOrder::kLittle); }
  int32_t I32LE() { return I32(ByteOrder::kLittle); }

 private:
  bool Fail() {
    ok_ = false;
    pos_ = bytes_.size();
    return false;
  }
  uint64_t Unsigned(size_t n, ByteOrder o) {
    auto s = Take(n);
    if (s.size() != n) return 0;
    uint64_t v = 0;
    if (o == ByteOrder::kLittle) {
      for (size_t i = n; i-- > 0;) v = (v << 8) | s[i];
    } else {
      for (size_t i = 0; i < n; ++i) v = (v << 8) | s[i];
    }
    return v;
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  ByteOrder order_ = ByteOrder::kLittle;
  bool ok_ = true;
};

}  // namespace vorn
