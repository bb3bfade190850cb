// sway's IPC socket of a compositor rig, and commands sent over it as its user would send them
// with swaymsg.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "driver/compositor.h"

namespace e2e {

// sway's IPC socket in its runtime folder; "" on the other compositors.
std::string SwaySocket(const Compositor& compositor);

// Sends sway a command, as its user would with swaymsg; its reply, if wanted, in `reply`.
bool SwayCommand(const Compositor& compositor, const std::vector<std::string>& request,
                 const std::filesystem::path& reply = {});

}  // namespace e2e
