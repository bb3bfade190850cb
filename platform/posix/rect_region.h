// The outline as the POSIX back-ends keep it: the region data's rectangles, in the core's
// pixels, which each back-end hands to its window system in that system's terms.
#pragma once

#include <utility>
#include <vector>

#include "platform/platform.h"

namespace tavrik {

class RectRegion : public NativeRegion {
 public:
  explicit RectRegion(std::vector<PixelRect> rects) : rects_(std::move(rects)) {}
  const std::vector<PixelRect>& rects() const { return rects_; }

 private:
  std::vector<PixelRect> rects_;
};

}  // namespace tavrik
