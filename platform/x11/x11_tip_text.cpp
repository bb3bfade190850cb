// FLTK hands out the Xft font it draws with, fl_xftfont, to code built with its internals.
#define FL_INTERNALS
#include "platform/x11/x11_tip_text.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>

#include "skin/pixel_box.h"

namespace tavrik::x11 {
namespace {

constexpr int kBorder = 1;

const FcChar8* Utf8(const std::string& text, std::size_t from = 0) {
  return reinterpret_cast<const FcChar8*>(text.data() + from);
}

// A box around the pixels that text would touch, drawn with its pen at x, y.
struct Ink {
  PixelRect box;
  bool Within(int min_x, int min_y, int max_x, int max_y) const {
    return Empty(box) ||
           (box.left >= min_x && box.top >= min_y && box.right <= max_x && box.bottom <= max_y);
  }
  bool EndsBy(int x) const { return Empty(box) || box.right <= x; }
};

Ink InkOf(XftFont* font, const std::string& text, std::size_t from, std::size_t to, int x, int y,
          int* advance = nullptr) {
  XGlyphInfo glyphs;
  XftTextExtentsUtf8(fl_display, font, Utf8(text, from), static_cast<int>(to - from), &glyphs);
  if (advance != nullptr) *advance = glyphs.xOff;
  // The glyph box's x and y reach from its top-left corner to the pen.
  return {{x - glyphs.x, y - glyphs.y, x - glyphs.x + glyphs.width, y - glyphs.y + glyphs.height}};
}

// The colour as FLTK's own text drawing hands it to Xft, so the glyphs blend the same.
XftColor XftColorOf(Fl_Color color) {
  unsigned char r = 0, g = 0, b = 0;
  Fl::get_color(color, r, g, b);
  XftColor xft;
  xft.pixel = fl_xpixel(color);
  xft.color = {static_cast<unsigned short>(r * 0x101), static_cast<unsigned short>(g * 0x101),
               static_cast<unsigned short>(b * 0x101), 0xffff};
  return xft;
}

// FLTK lays a label out as drawn only when it is one line with no tab, no control character,
// no '&' shortcut mark and no leading '@' symbol.
bool IsPlainLine(const std::string& text) {
  if (text.empty() || text.front() == '@') return false;
  return std::none_of(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) < 0x20) || c == '&' || c == 0x7f;
  });
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first byte where the texts part, moved back to the start of its character.
std::size_t FirstDifference(const std::string& a, const std::string& b) {
  std::size_t i = std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin();
  while (i > 0 && i < a.size() && (IsContinuationByte(a[i]) || IsContinuationByte(b[i]))) --i;
  return i;
}

}  // namespace

TipTextPainter::~TipTextPainter() { Release(); }

void TipTextPainter::Release() {
  if (fl_display != nullptr) {
    if (draw_ != nullptr) XftDrawDestroy(draw_);
    if (background_gc_ != nullptr) XFreeGC(fl_display, background_gc_);
  }
  draw_ = nullptr;
  background_gc_ = nullptr;
  window_ = 0;
}

bool TipTextPainter::Prepare(Window window, const TipBox& box) {
  if (window_ == window && background_ == box.background && draw_ != nullptr) return true;
  Release();
  draw_ = XftDrawCreate(fl_display, window, fl_visual->visual, fl_colormap);
  if (draw_ == nullptr) return false;
  XGCValues values;
  values.foreground = fl_xpixel(box.background);
  background_gc_ = XCreateGC(fl_display, window, GCForeground, &values);
  window_ = window;
  background_ = box.background;
  return true;
}

bool TipTextPainter::RepaintChangedTail(Window window, const TipBox& box, const std::string& shown,
                                        const std::string& wanted) {
  if (shown == wanted) return true;
  auto* font = static_cast<XftFont*>(fl_xftfont);
  if (font == nullptr || shown.size() != wanted.size() || !IsPlainLine(shown) ||
      !IsPlainLine(wanted)) {
    return false;
  }
  // The pen as FLTK centres one line in the box; both texts must start at the same place.
  int shown_width = 0, wanted_width = 0;
  InkOf(font, shown, 0, shown.size(), 0, 0, &shown_width);
  InkOf(font, wanted, 0, wanted.size(), 0, 0, &wanted_width);
  const int pen_x = static_cast<int>((box.width - static_cast<double>(wanted_width)) / 2);
  if (pen_x != static_cast<int>((box.width - static_cast<double>(shown_width)) / 2)) return false;
  const int baseline = (box.height - fl_height()) / 2 + fl_height() - fl_descent();

  // Glyphs sit at whole-pixel advances, so the tail's pen is the prefix's advance along.
  const std::size_t from = FirstDifference(shown, wanted);
  int prefix_advance = 0;
  const Ink prefix = InkOf(font, wanted, 0, from, pen_x, baseline, &prefix_advance);
  const int tail_x = pen_x + prefix_advance;
  const int inner_right = box.width - kBorder, inner_bottom = box.height - kBorder;
  // The repainted part holds every pixel either tail touches and none of the prefix's.
  const bool tail_only = tail_x >= kBorder && tail_x < inner_right && prefix.EndsBy(tail_x) &&
                         InkOf(font, shown, from, shown.size(), tail_x, baseline)
                             .Within(tail_x, kBorder, inner_right, inner_bottom) &&
                         InkOf(font, wanted, from, wanted.size(), tail_x, baseline)
                             .Within(tail_x, kBorder, inner_right, inner_bottom);
  if (!tail_only || !Prepare(window, box)) return false;

  XFillRectangle(fl_display, window, background_gc_, tail_x, kBorder,
                 static_cast<unsigned>(inner_right - tail_x),
                 static_cast<unsigned>(inner_bottom - kBorder));
  const XftColor text = XftColorOf(box.text);
  XftDrawStringUtf8(draw_, &text, font, tail_x, baseline, Utf8(wanted, from),
                    static_cast<int>(wanted.size() - from));
  return true;
}

}  // namespace tavrik::x11
