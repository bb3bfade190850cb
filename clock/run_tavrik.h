// The program's whole life on a given platform: create the watch, start it, run the loop.
#pragma once

#include "platform/platform.h"

namespace tavrik {

int RunTavrik(Platform& platform);

}  // namespace tavrik
