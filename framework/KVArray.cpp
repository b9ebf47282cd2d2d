/*
 * Keeps an ordered list of retained object pointers in a locked MemHandle. Each Add grows the
 * block by one element, so the block's element count follows count_. Every index is range-checked
 * before use.
 */
#include "framework/KVArray.h"

#include <vector>

namespace vorn {

KVArray::KVArray(int32_t growStep) {
  block_ = NewMemHandle(int32_t(sizeof(KVObject*)), 0, growStep > 0 ? growStep : 8, 1);
  items_ = static_cast<KVObject**>(LockMemHandle(block_));
}

KVArray::~KVArray() {
  RemoveAll();
  FreeMemHandleAndNull(&block_);
}

KVObject* KVArray::ObjectAt(int32_t n) const { return n >= 0 && n < count_ ? items_[n] : nullptr; }

int32_t KVArray::IndexOf(const KVObject* object) const {
  for (int32_t i = 0; i < count_; ++i) {
    if (items_[i] == object) return i;
  }
  return -1;
}

// Makes room for n more elements at the end; the element pointer is taken again.
bool KVArray::Grow(int32_t n) {
  if (block_ == 0) return false;
  void* first = AppendMemHandleElements(block_, n, 1);
  if (first == nullptr) return false;
  // Appending may move the block, so the element pointer is read again from it.
  items_ = static_cast<KVObject**>(MemHandleElementAt(block_, 0, 0));
  return true;
}

KVObject* KVArray::Add(KVObject* object) {
  if (!Grow(1)) return nullptr;
  items_[count_++] = Retained(object);
  return object;
}

void KVArray::SetAt(KVObject* object, int32_t n) {
  if (n >= count_) {
    Add(object);
    return;
  }
  ReplaceAt(object, n);
}

void KVArray::ReplaceAt(KVObject* object, int32_t n) {
  if (n < 0 || n >= count_) return;
  KVObject* old = items_[n];
  // The new object is retained before the old one is released. Storing an element over itself
  // therefore never drops it to zero.
  items_[n] = Retained(object);
  if (old != nullptr) old->Release();
}

void KVArray::InsertAt(KVObject* object, int32_t n) {
  if (n < 0 || n > count_ || !Grow(1)) return;
  // Elements are shifted from the end down to n, so none are overwritten before they move.
  for (int32_t i = count_; i > n; --i) items_[i] = items_[i - 1];
  items_[n] = Retained(object);
  ++count_;
}

void KVArray::AddAll(const KVArray* other) {
  if (other == nullptr) return;
  const int32_t n = other->Count();  // stable when other is this array
  for (int32_t i = 0; i < n; ++i) Add(other->ObjectAt(i));
}

int32_t KVArray::Remove(KVObject* object) {
  const int32_t n = IndexOf(object);
  return n >= 0 ? RemoveAt(n) : -1;
}

int32_t KVArray::RemoveAt(int32_t n) {
  if (n < 0 || n >= count_) return -1;
  KVObject* old = items_[n];
  // The block closes the gap itself. The old element is released only after it has left the array.
  DeleteMemHandleElements(block_, n, 1);
  --count_;
  if (old != nullptr) old->Release();
  return n;
}

void KVArray::RemoveAll() {
  // Elements are released from the end, and the block's count is reset afterwards.
  while (count_ > 0) {
    KVObject* old = items_[--count_];
    if (old != nullptr) old->Release();
  }
  SetMemHandleCount(block_, 0);
}

void KVArray::Sort(int32_t parameter, bool descending) {
  std::vector<KVObject*> placed;
  placed.reserve(size_t(count_));
  for (int32_t i = 0; i < count_; ++i) {
    KVObject* element = items_[i];
    auto at = placed.begin();
    for (; at != placed.end(); ++at) {
      // Comparisons involving a null element answer 0, so a null element goes before the first
      // placed element it meets. For example, with a comparison that answers -1 whenever the
      // placed value is smaller, ascending order keeps smaller values first.
      const int32_t order = descending ? (element != nullptr ? element->Compare(*at, parameter) : 0)
                                       : (*at != nullptr ? (*at)->Compare(element, parameter) : 0);
      if (order >= 0) break;
    }
    placed.insert(at, element);
  }
  for (int32_t i = 0; i < count_; ++i) items_[i] = placed[size_t(i)];
}

}  // namespace vorn
