// KWin's outputs set as its display settings set them, through kde_output_management_v2.
#pragma once

#include <string>

namespace e2e {

// Gives every output of the KWin at that socket (a full path) the scale, and returns once KWin
// has applied it. Throws std::runtime_error when KWin cannot be reached or refuses.
void SetKWinOutputScale(const std::string& socket_path, double scale);

}  // namespace e2e
