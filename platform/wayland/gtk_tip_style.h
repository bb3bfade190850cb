// The watch's tip as the other builds draw theirs: black text on the classic pale yellow, in
// a one-pixel black frame, rather than the theme's.
#pragma once

typedef struct _GtkWidget GtkWidget;

namespace tavrik::wayland {

// For every tip on the widget's screen.
void StyleTips(GtkWidget* widget);

}  // namespace tavrik::wayland
