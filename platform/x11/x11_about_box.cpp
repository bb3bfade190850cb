#include "platform/x11/x11_about_box.h"

#include <algorithm>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "clock/monitor_choice.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_screen.h"
#include "platform/x11/x11_show.h"

// FLTK's switch to keep dialogs from being marked transient for its first window; the
// About box has no owner.
extern int fl_disable_transient_for;

namespace tavrik::x11 {
namespace {

struct PixelLine {
  int x1, y1, x2, y2, width;
  Fl_Color colour;
};

class AboutWindow : public Fl_Double_Window {
 public:
  AboutWindow(int w, int h, const char* title) : Fl_Double_Window(w, h, title) {}
  void AddLine(const PixelLine& line) { lines_.push_back(line); }

  void draw() override {
    Fl_Double_Window::draw();
    for (const PixelLine& line : lines_) DrawLine(line);
    fl_line_style(0);
  }

 private:
  // A pen of width w covers w rows across a level line as Windows' pen does: (w - 1) / 2 of
  // them above the line's own row, so a two-pixel line takes its row and the one below.
  static void DrawLine(const PixelLine& line) {
    fl_color(line.colour);
    if (line.y1 == line.y2) {
      fl_rectf(std::min(line.x1, line.x2), line.y1 - (line.width - 1) / 2,
               std::abs(line.x2 - line.x1), line.width);
      return;
    }
    fl_line_style(FL_SOLID, line.width);
    fl_line(line.x1, line.y1, line.x2, line.y2);
  }

  std::vector<PixelLine> lines_;
};

class Converter {
 public:
  Converter() : tpp_x_(TwipsPerPixelX(fl_display)), tpp_y_(TwipsPerPixelY(fl_display)) {}
  int X(float twips) const { return static_cast<int>(std::lround(twips / tpp_x_)); }
  int Y(float twips) const { return static_cast<int>(std::lround(twips / tpp_y_)); }

 private:
  double tpp_x_, tpp_y_;
};

Fl_Color ColourOf(const std::optional<std::uint32_t>& value) {
  if (!value) return FL_FOREGROUND_COLOR;
  return fl_rgb_color(*value & 0xFF, *value >> 8 & 0xFF, *value >> 16 & 0xFF);
}

std::unique_ptr<Fl_RGB_Image> IconPicture(const IconImage& icon, std::vector<uchar>& rgba) {
  rgba.clear();
  for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
    const std::uint32_t p = icon.pixels[i];
    const bool clear = i < icon.transparent.size() && icon.transparent[i];
    rgba.insert(rgba.end(), {static_cast<uchar>(p >> 16), static_cast<uchar>(p >> 8),
                             static_cast<uchar>(p), static_cast<uchar>(clear ? 0 : 255)});
  }
  return std::make_unique<Fl_RGB_Image>(rgba.data(), icon.width, icon.height, 4);
}

// The Japanese default face stands tall, which clips Latin text in a label one line high;
// a Latin sans keeps a Latin-only label such as the maker's notice inside its height.
std::string FaceFor(const DialogLabel& label) {
  const bool ascii = std::all_of(label.text.begin(), label.text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return label.font_face.empty() && ascii ? "Sans" : label.font_face;
}

void AddLabel(const DialogLabel& label, const Converter& at, FontTable& fonts) {
  auto* box = new Fl_Box(at.X(label.left), at.Y(label.top), at.X(label.width), at.Y(label.height));
  box->copy_label(label.text.c_str());
  box->box(FL_NO_BOX);
  box->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP | FL_ALIGN_CLIP);
  box->labelfont(fonts.FontFor(FaceFor(label), label.bold));
  box->labelsize(label.font_points > 0 ? PointsToPixels(fl_display, label.font_points)
                                       : PointsToPixels(fl_display, kSmallTextPoints));
}

// Esc reaches a window's callback as a shortcut; only OK and the close button close the box.
void CloseUnlessEscape(Fl_Widget* widget, void*) {
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  widget->window() ? widget->window()->hide() : widget->hide();
}

void PrepareDialog(Window xid, const IconImage* icon) {
  Desktop desktop(fl_display);
  desktop.SetWindowType(xid, "_NET_WM_WINDOW_TYPE_DIALOG");
  desktop.SetInitialStates(xid, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
  desktop.SetMotifHints(
      xid, Desktop::kMotifFunctionMove | Desktop::kMotifFunctionClose,
      Desktop::kMotifDecorBorder | Desktop::kMotifDecorTitle | Desktop::kMotifDecorMenu);
  if (icon != nullptr) desktop.SetIcon(xid, *icon);
}

// FLTK places the client area, but the box is centred as a whole, frame included; the frame
// is known only once the window manager has taken the window.
void CentreWithFrame(Fl_Window& window, const PixelRect& monitor) {
  const Window xid = fl_xid(&window);
  Desktop desktop(fl_display);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  std::optional<Desktop::Extents> frame;
  while (!(frame = desktop.FrameExtents(xid)) && std::chrono::steady_clock::now() < deadline) {
    Fl::wait(0.02);
  }
  if (!frame) return;
  const int outer_w = window.w() + static_cast<int>(frame->left + frame->right);
  const int outer_h = window.h() + static_cast<int>(frame->top + frame->bottom);
  const PixelPoint outer = CentredOn(monitor, {outer_w, outer_h});
  window.position(outer.x + static_cast<int>(frame->left), outer.y + static_cast<int>(frame->top));
}

}  // namespace

void ShowAboutBox(const AboutBoxLayout& layout, FontTable& fonts, const IconImage* window_icon,
                  const PixelRect& monitor) {
  fl_open_display();
  const Converter at;
  const int w = at.X(layout.client_width), h = at.Y(layout.client_height);
  AboutWindow window(w, h, layout.caption.c_str());
  window.callback(CloseUnlessEscape);

  auto* ok = new Fl_Return_Button(at.X(layout.ok.left), at.Y(layout.ok.top), at.X(layout.ok.width),
                                  at.Y(layout.ok.height));
  ok->copy_label(layout.ok.caption.c_str());
  ok->callback(CloseUnlessEscape);
  for (const DialogLabel& label : layout.labels) AddLabel(label, at, fonts);
  for (const DialogLine& line : layout.lines) {
    window.AddLine({at.X(line.x1), at.Y(line.y1), at.X(line.x2), at.Y(line.y2), line.width_pixels,
                    ColourOf(line.colour)});
  }
  std::vector<uchar> rgba;
  std::unique_ptr<Fl_RGB_Image> picture;
  if (layout.icon != nullptr) {
    picture = IconPicture(*layout.icon, rgba);
    auto* image = new Fl_Box(at.X(layout.image_left), at.Y(layout.image_top), layout.icon->width,
                             layout.icon->height);
    image->box(FL_NO_BOX);
    image->image(picture.get());
  }
  window.end();
  window.size_range(w, h, w, h);
  const PixelPoint centred = CentredOn(monitor, {w, h});
  window.position(centred.x, centred.y);
  window.set_modal();

  const int transient_before = fl_disable_transient_for;
  fl_disable_transient_for = 1;
  ShowPrepared(window,
               [&](Window xid) { PrepareDialog(xid, window_icon ? window_icon : layout.icon); });
  fl_disable_transient_for = transient_before;
  CentreWithFrame(window, monitor);
  ok->take_focus();
  WaitWhileShown(window);
}

}  // namespace tavrik::x11
