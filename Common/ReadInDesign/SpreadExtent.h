// A horizontal extent across a spread, in points: where a page or an item stands among the
// spread's pages.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace vorn {

// Empty until something is added.
struct SpreadExtent {
  double left = std::numeric_limits<double>::infinity();
  double right = -std::numeric_limits<double>::infinity();
  bool empty() const { return !(left <= right); }
  void Add(double x) {
    left = std::min(left, x);
    right = std::max(right, x);
  }
  void Add(const SpreadExtent& e) {
    if (e.empty()) return;
    Add(e.left);
    Add(e.right);
  }
  double centre() const { return (left + right) / 2; }
};

// The index of the extent that holds x, or of the nearest; 0 when all are empty.
size_t NearestExtent(const std::vector<SpreadExtent>& extents, double x);

}  // namespace vorn
