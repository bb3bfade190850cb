// Which back-end shows the watch: the X11 one, or the Wayland one in a program of its own that
// this one becomes. Only the chosen back-end's libraries are ever loaded.
#pragma once

#include <optional>
#include <string>

namespace tavrik {

enum class BackEnd { kX11, kWayland };

// "--backend=x11" or "--backend=wayland" among the arguments, else the TAVRIK_BACKEND
// variable's "x11" or "wayland"; nothing when neither says, or says something else.
std::optional<BackEnd> ForcedBackEnd(int argc, char** argv);

// Where the Wayland program is: beside this one, or in the installed tree's libexec.
std::string WaylandProgramBeside(const std::string& executable_folder);

// Becomes the Wayland program when it is forced, or else in a Wayland session whose compositor
// offers layer-shell, if it is found; returns when X11 is to run. Forced but not found, it
// says so and ends the process with status 1.
void BecomeChosenBackEnd(int argc, char** argv);

}  // namespace tavrik
