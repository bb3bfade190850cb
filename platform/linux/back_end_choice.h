// Which back-end shows the watch: the X11 one, or the Wayland one in a program of its own that
// this one becomes. Only the chosen back-end's libraries are ever loaded.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

enum class BackEnd { kX11, kWayland };

// "x11" or "wayland"; nothing for any other name.
std::optional<BackEnd> BackEndNamed(std::string_view name);

// The option's back-end when one was given, else the TAVRIK_BACKEND variable's "x11" or
// "wayland"; nothing when neither says, or the variable says something else.
std::optional<BackEnd> ForcedBackEnd(std::optional<BackEnd> option);

// Where the Wayland program is: beside this one, or in the installed tree's libexec; "" when
// it is not installed.
std::string WaylandProgramBeside(const std::string& executable_folder);

// Becomes the Wayland program at `wayland_program` when it is forced, or else in a Wayland
// session whose compositor offers layer-shell; returns when X11 is to run. Forced but not
// installed, it says so and ends the process with status 1.
void BecomeChosenBackEnd(std::optional<BackEnd> forced, const std::string& wayland_program,
                         char** argv);

}  // namespace tavrik
