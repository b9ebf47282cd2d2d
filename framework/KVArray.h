// KVArray: an ordered list of retained objects of the KV class family.
//
// The elements are object pointers in a MemHandle that stays locked for the array's life (the
// block moves only while it grows). The array retains what it holds and releases it when the
// element is replaced or removed and in its destructor. Index arguments are checked: an index
// out of range does nothing and answers none (or -1).
#pragma once

#include <cstdint>

#include "framework/KVObject.h"
#include "framework/MemHandle.h"

namespace vorn {

class KVArray : public KVObject {
 public:
  // Empty; the element block grows by growStep elements (8 when not above 0).
  explicit KVArray(int32_t growStep = 8);

  int32_t Count() const { return count_; }
  // Element n, or none outside 0..Count() - 1.
  KVObject* ObjectAt(int32_t n) const;
  // First index holding this very object, -1 when absent.
  int32_t IndexOf(const KVObject* object) const;

  // Appends the object, retained; answers it (none when the block cannot grow).
  KVObject* Add(KVObject* object);
  // Replaces element n (the new one retained, the old one released); n >= Count() appends.
  void SetAt(KVObject* object, int32_t n);
  // Replaces element n only when it exists.
  void ReplaceAt(KVObject* object, int32_t n);
  // Inserts the object retained before element n; n == Count() appends, other n do nothing.
  void InsertAt(KVObject* object, int32_t n);
  // Appends every element of another array.
  void AddAll(const KVArray* other);
  // Releases and removes the first occurrence; answers its former index, -1 when absent.
  int32_t Remove(KVObject* object);
  // Remove of element n.
  int32_t RemoveAt(int32_t n);
  // Releases every element; Count() becomes 0.
  void RemoveAll();
  // A new order by insertion: each element in turn goes before the first element already placed
  // for which placed->Compare(element, parameter) >= 0 (with descending: for which
  // element->Compare(placed, parameter) >= 0), else at the end. With the base comparison, which
  // is never negative, the array comes out reversed.
  void Sort(int32_t parameter, bool descending);

 protected:
  ~KVArray() override;

 private:
  KVObject** Items() const { return items_; }
  bool Grow(int32_t n);

  MemHandle block_ = 0;
  KVObject** items_ = nullptr;
  int32_t count_ = 0;
};

}  // namespace vorn
