#include "platform/x11/x11_message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "platform/x11/x11_screen.h"
#include "platform/x11/x11_show.h"

namespace tavrik::x11 {
namespace {

constexpr int kMargin = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kFontPixels = 12;

// Only OK closes the box; FLTK would also close it on Esc.
void CloseBox(Fl_Widget* widget, void*) {
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  Fl_Window* window = widget->window() ? widget->window() : widget->as_window();
  if (window != nullptr) window->hide();
}

}  // namespace

void ShowMessageBox(const std::string& text, const std::string& caption) {
  fl_open_display();
  fl_font(FL_HELVETICA, kFontPixels);
  int text_w = 0, text_h = 0;
  fl_measure(text.c_str(), text_w, text_h, 0);
  const int w = std::max(text_w, kButtonWidth) + 2 * kMargin;
  const int h = text_h + kButtonHeight + 3 * kMargin;

  Fl_Window window(w, h, caption.c_str());
  auto* message = new Fl_Box(kMargin, kMargin, w - 2 * kMargin, text_h, text.c_str());
  message->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
  message->labelsize(kFontPixels);
  auto* ok = new Fl_Return_Button((w - kButtonWidth) / 2, h - kMargin - kButtonHeight, kButtonWidth,
                                  kButtonHeight, "OK");
  ok->callback(CloseBox);
  window.end();
  window.callback(CloseBox);
  window.set_modal();
  const PixelSize screen = PrimaryScreenSize();
  window.position((screen.width - w) / 2, (screen.height - h) / 2);
  ShowPrepared(window, [](Window) {});
  WaitWhileShown(window);
}

}  // namespace tavrik::x11
