/*
 * Measures the text, derives the window's size from it, then lays out the text and button and
 * centres the window on the given monitor. The button and the window's close request share
 * CloseBox, which merely hides the window; that ends WaitWhileShown and lets ShowMessageBox
 * return.
 */
#include "platform/x11/x11_message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "clock/monitor_choice.h"
#include "platform/x11/x11_screen.h"
#include "platform/x11/x11_show.h"

namespace tavrik::x11 {
namespace {

// Pixels at 96 dpi; the box grows with the density like the desktop's own dialogs.
constexpr int kMargin96 = 16;
constexpr int kButtonWidth96 = 80;
constexpr int kButtonHeight96 = 26;

// Only OK closes the box; FLTK would also close it on Esc.
void CloseBox(Fl_Widget* widget, void*) {
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  // The button has a parent window; the top-level box has none and is itself the window.
  Fl_Window* window = widget->window() ? widget->window() : widget->as_window();
  if (window != nullptr) window->hide();
}

}  // namespace

void ShowMessageBox(const std::string& text, const std::string& caption, const PixelRect& monitor) {
  fl_open_display();
  const int margin = DensityPixels(fl_display, kMargin96);
  const int button_width = DensityPixels(fl_display, kButtonWidth96);
  const int button_height = DensityPixels(fl_display, kButtonHeight96);
  const int font_pixels = PointsToPixels(fl_display, kSmallTextPoints);
  // fl_measure counts in the current font, so this must match the label's font and size.
  fl_font(FL_HELVETICA, font_pixels);
  int text_w = 0, text_h = 0;
  fl_measure(text.c_str(), text_w, text_h, 0);
  const int w = std::max(text_w, button_width) + 2 * margin;
  // Margins lie above the text, under it and below the button: at 96 dpi a text 30 high gives 30 +
  // 26 + 48 = 104, with the button at 104 - 16 - 26 = 62.
  const int h = text_h + button_height + 3 * margin;

  Fl_Window window(w, h, caption.c_str());
  auto* message = new Fl_Box(margin, margin, w - 2 * margin, text_h, text.c_str());
  message->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
  message->labelsize(font_pixels);
  auto* ok = new Fl_Return_Button((w - button_width) / 2, h - margin - button_height, button_width,
                                  button_height, "OK");
  ok->callback(CloseBox);
  window.end();
  window.callback(CloseBox);
  window.set_modal();
  const PixelPoint centred = CentredOn(monitor, {w, h});
  window.position(centred.x, centred.y);
  ShowPrepared(window, [](Window) {});
  WaitWhileShown(window);
}

}  // namespace tavrik::x11
