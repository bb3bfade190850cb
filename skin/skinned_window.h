// What the skin needs of the window it sizes, shapes and dresses. The clock window provides
// it; the skin knows nothing else of that window.
#pragma once

#include "platform/platform.h"
#include "skin/line_shape.h"

namespace tavrik {

class SkinnedWindow {
 public:
  // The three hands, by their control names: Line1 second, Line2 hour, Line3 minute.
  struct Hands {
    LineShape& Line1;
    LineShape& Line2;
    LineShape& Line3;
  };

  virtual Platform& platform() = 0;
  // Device pixels per pixel of the watch's picture, across and down.
  virtual int Zoom() = 0;
  // The window's size in twips.
  virtual void SetWidth(float twips) = 0;
  virtual void SetHeight(float twips) = 0;
  virtual Hands HandLines() = 0;
  // Background picture beneath the hands.
  virtual void SetPicture(const PixelImage* picture) = 0;

 protected:
  ~SkinnedWindow() = default;
};

}  // namespace tavrik
