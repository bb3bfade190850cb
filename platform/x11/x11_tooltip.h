// The watch's hover tip: a small override-redirect window of our own rather than FLTK's
// shared tooltip, so its text can change while it shows. The text is on the screen only: no
// program reads a tooltip's window name, so the window has none.
#pragma once

#include <FL/Fl_Menu_Window.H>

#include <memory>
#include <string>

#include "platform/platform.h"

namespace tavrik::x11 {

class HoverTip {
 public:
  HoverTip();
  ~HoverTip();
  HoverTip(const HoverTip&) = delete;
  HoverTip& operator=(const HoverTip&) = delete;

  void SetText(const std::string& text);
  // The pointer is over the owner at these root coordinates: show after a short rest.
  void Hover(int root_x, int root_y);
  void Hide();

 private:
  static void ShowNow(void* self);
  void Show();
  void FitToText();

  // An FLTK window takes its label as its title and never draws it, so the tip paints its
  // text itself, the whole box each time: a tick's repaint of so small a window costs about
  // what one of its changed characters alone would (bench/tip_bench.cpp).
  class TipWindow : public Fl_Menu_Window {
   public:
    explicit TipWindow(const std::string& text) : Fl_Menu_Window(1, 1), text_(text) {}
    void draw() override;

   private:
    const std::string& text_;
  };

  // Made at the first hover: until then the watch needs neither the window nor its fonts.
  std::unique_ptr<TipWindow> window_;
  std::string text_;  // keeps its buffer, so a tick's new text needs no allocation
  int anchor_x_ = 0, anchor_y_ = 0;
  PixelRect monitor_{};  // the one holding the anchor, as the tip showed
};

}  // namespace tavrik::x11
