// The hover tip's text repainted in place where a tick changes only its last characters:
// the changed tail's background filled and its glyphs drawn straight to the window, two
// requests, with a GC and an Xft draw of its own kept while the window lives. FLTK's own
// text drawing sets its clip and remakes its Xft picture on every call.
#pragma once

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <FL/Enumerations.H>

#include <string>

namespace tavrik::x11 {

// How the tip's box shows its text: a one-pixel border around a filled inside, the text
// centred as FLTK centres a label.
struct TipBox {
  int width = 0, height = 0;
  Fl_Color background = FL_WHITE;
  Fl_Color text = FL_BLACK;
};

class TipTextPainter {
 public:
  TipTextPainter() = default;
  ~TipTextPainter();
  TipTextPainter(const TipTextPainter&) = delete;
  TipTextPainter& operator=(const TipTextPainter&) = delete;

  // Turns the box's `shown` text into `wanted` of the same length in the current FLTK font
  // by repainting the characters from the first that differs; true when the window's pixels
  // are now those of the box drawn afresh with `wanted`. False, having sent nothing, when
  // only a whole repaint gives them: another length, or ink that reaches past the tail.
  bool RepaintChangedTail(Window window, const TipBox& box, const std::string& shown,
                          const std::string& wanted);
  // Lets go of the window before it is destroyed: the server frees a window's pictures with it.
  void Release();

 private:
  bool Prepare(Window window, const TipBox& box);

  Window window_ = 0;
  GC background_gc_ = nullptr;
  Fl_Color background_ = FL_WHITE;
  XftDraw* draw_ = nullptr;
};

}  // namespace tavrik::x11
