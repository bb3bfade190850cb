// The names of the globals the compositor offers, read once at the start: what a compositor
// can do, and how it behaves where the protocols leave it free, is known by them.
#pragma once

#include <set>
#include <string>

namespace tavrik::wayland {

class Globals {
 public:
  // Lists the globals of GDK's own connection in one round trip.
  Globals();
  bool Has(const std::string& interface) const { return names_.count(interface) != 0; }
  // KWin tells pointer positions during a press relative to where the surface is now;
  // wlroots' compositors relative to where it was at the press.
  bool PointerFollowsMovedSurface() const;

 private:
  std::set<std::string> names_;
};

}  // namespace tavrik::wayland
