// The watch's hover tip: a small override-redirect window of our own rather than FLTK's
// shared tooltip, so its text can change while it shows; the window's name carries the same
// text for other programs.
#pragma once

#include <FL/Fl_Menu_Window.H>

#include <string>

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
  // text itself.
  class TipWindow : public Fl_Menu_Window {
   public:
    TipWindow() : Fl_Menu_Window(1, 1) {}
    void draw() override;
  };

  TipWindow window_;
  std::string text_;
  int anchor_x_ = 0, anchor_y_ = 0;
};

}  // namespace tavrik::x11
