// The watch's hover tip: a small override-redirect window of our own rather than FLTK's
// shared tooltip, so its text can change while it shows and other programs can read it
// from the window's name.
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

  Fl_Menu_Window window_;
  std::string text_;
  int anchor_x_ = 0, anchor_y_ = 0;
};

}  // namespace tavrik::x11
