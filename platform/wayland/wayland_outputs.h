// The outputs of the compositor's global layout, as GDK lists them, and the rule that turns
// layout pixels into the core's pixels: an output of scale s shows s device pixels for each
// layout pixel, so the core draws the watch in whole blocks of the scale of the output that
// holds it, and its twips stay layout pixels times 15 on every output.
#pragma once

#include <functional>
#include <vector>

#include "platform/platform.h"
#include "platform/wayland/xdg_output_places.h"

typedef struct _GdkDisplay GdkDisplay;
typedef struct _GdkMonitor GdkMonitor;

namespace tavrik::wayland {

struct Output {
  PixelRect layout;  // in layout pixels
  int scale = 1;
  bool primary = false;
  GdkMonitor* monitor = nullptr;
};

class Outputs {
 public:
  Outputs();
  ~Outputs();
  Outputs(const Outputs&) = delete;
  Outputs& operator=(const Outputs&) = delete;

  // Called after any output came, went, or changed its place, size or scale.
  void OnChange(std::function<void()> changed);

  // Every output, exactly one primary (the first when the compositor names none). Read from
  // GDK again only after it said something changed: every tick asks, several times.
  const std::vector<Output>& List() const;
  // The output that shares the most of the rectangle, in layout pixels, or the nearest one.
  Output Holding(const PixelRect& layout) const;

 private:
  static void Changed(Outputs* self);
  void Watch(GdkMonitor* monitor);
  void Read() const;

  GdkDisplay* display_;
  XdgOutputPlaces places_;
  std::function<void()> changed_;
  mutable bool stale_ = true;
  mutable std::vector<Output> outputs_;
  mutable std::vector<Monitor> monitors_;  // the same, as the monitor rule takes them
};

}  // namespace tavrik::wayland
