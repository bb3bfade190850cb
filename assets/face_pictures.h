// The four 25 x 33 face pictures of the watch, built into the program.
#pragma once

#include "platform/platform.h"

namespace tavrik {

inline constexpr int kFacePictureCount = 4;
inline constexpr int kFaceWidth = 25;
inline constexpr int kFaceHeight = 33;

// Builds face picture 0..3 from its text grid; throws std::out_of_range for other indices.
PixelImage MakeFacePicture(int index);

// The picture held for index 0..3: built on first use and never changed afterwards, so the
// window may keep a pointer to it for the rest of the run.
const PixelImage& FacePicture(int index);

}  // namespace tavrik
