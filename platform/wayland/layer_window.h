// The watch as an overlay layer surface: anchored to its output's top-left corner with the
// margins as its place, so the compositor puts it exactly there, above normal windows. Its
// buffer is transparent outside the outline and its input region is the outline, so the
// desktop shows and takes clicks there. A layer surface has no close button: the compositor
// closes it only when its output goes, and the watch then comes back on another.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/wayland/gtk_drawn_picture.h"
#include "platform/wayland/own_buffer_picture.h"
#include "platform/wayland/wayland_outputs.h"

typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;

namespace tavrik::wayland {

class KeyboardPeek;

class LayerWindow {
 public:
  // globals: where the compositor offers what they need, the picture goes into buffers of our
  // own at every scale; none, or not offered: GTK draws it at the output's whole scale.
  explicit LayerWindow(ClockEvents& events, SurfaceGlobals* globals = nullptr);
  ~LayerWindow();
  LayerWindow(const LayerWindow&) = delete;
  LayerWindow& operator=(const LayerWindow&) = delete;

  // The place and size in layout pixels.
  PixelRect Layout() const;
  void Resize(PixelSize layout_size);
  void MoveTo(PixelPoint layout_top_left, const Output& output);
  void Show();
  bool Shown() const { return shown_; }

  // The picture in device pixels, shown at the scale (in 120ths); `factor` blocks per pixel.
  // A subsurface shows it one buffer pixel to a device pixel over the window's layout size,
  // which at a fractional scale should then have a whole number of them; where there is none,
  // GTK draws it at a whole scale.
  void SetPicture(const PixelImage& picture, int factor, int scale120);
  // The outline in device pixels: the only part drawn and the only part taking the pointer.
  void SetOutline(std::vector<PixelRect> rects, int scale120);
  // The same picture and outline at another scale.
  void Rescale(int scale120);
  // The scale the compositor would like the window drawn at, in 120ths, each time it tells it.
  void OnPreferredScale(std::function<void(int)> handler);
  void SetTip(const std::string& text);

  // The compositor took the surface away, as when its output goes; the handler maps it again.
  void OnClosed(std::function<void()> handler) { closed_ = std::move(handler); }
  void Hide();

  // A second surface showing the same picture at the same place, while this one shows nothing
  // but keeps the pointer: a drag moves the stand-in, so the pointer's positions stay in the
  // frame of a surface that does not move, whatever the compositor does with a moving one.
  LayerWindow& StartStandIn(ClockEvents& quiet, const Output& output);
  void EndStandIn();

  // While set, every pointer event of the window goes here instead of to the core.
  void GrabPointerEvents(std::function<void(const GdkEvent&)> handler);
  // Where the last press was, in surface pixels.
  PixelPoint LastPress() const { return last_press_; }

  GtkWidget* widget() const { return window_; }

  // The options (layer_window_options.cpp), each applied at once to the shown surface and
  // kept for a new one. The layer-shell layer for where the watch stands among the windows.
  void SetLayer(WindowLayer layer);
  // On: the input region is empty, so every press goes to what lies beneath.
  void SetClickThrough(bool on);
  // The picture's own alpha, percent of opaque.
  void SetOpacity(int percent);
  // Whether Shift was held at the last press, as the compositor told the watch's surface.
  bool ShiftAtLastPress() const;
  // Whether Shift is held now, as the compositor tells it when it gives the surface the
  // keyboard for a moment; false where the surface is not shown.
  bool PeekShift(KeyboardPeek& peek);

 private:
  static int OnDraw(GtkWidget*, void* cairo, LayerWindow* self);
  static int OnButton(GtkWidget*, GdkEvent* event, LayerWindow* self);
  static int OnMotion(GtkWidget*, GdkEvent* event, LayerWindow* self);
  static int OnDelete(GtkWidget*, GdkEvent*, LayerWindow* self);
  static int OnLeave(GtkWidget*, GdkEvent*, LayerWindow* self);
  static int OnTipQuery(GtkWidget*, int, int, int, void* tooltip, LayerWindow* self);
  static int OnMapped(GtkWidget*, GdkEvent*, LayerWindow* self);
  static int OnFocusIn(GtkWidget*, GdkEvent*, LayerWindow* self);
  static int OnFocusOut(GtkWidget*, GdkEvent*, LayerWindow* self);
  static void OnUnmap(GtkWidget*, LayerWindow* self);
  void SetScale(int scale120);
  // Whether the picture is in buffers of our own rather than drawn by GTK.
  bool OwnBuffers() const;
  PixelRect Whole() const;
  // `changed` in device pixels since the picture last given to the subsurface.
  void ShowOwn(const PixelRect& changed);
  // `changed` in device pixels: only that part is drawn again.
  void Rebuild(const PixelRect& changed);
  void ApplyInputRegion();
  // Where the compositor gave the watch the keyboard unasked, it gives it back
  // (layer_window_keyboard.cpp).
  void GiveBackKeyboardSoon();
  void GiveBackKeyboard();

  ClockEvents& events_;
  GtkWidget* window_;
  bool shown_ = false;
  PixelRect layout_{0, 0, 1, 1};
  PixelImage picture_;  // in device pixels
  PixelImage blocks_;   // the next picture, made in the same memory every tick
  int scale120_ = 120;
  SurfaceGlobals* globals_;
  // Who shows the picture: buffers of our own where the compositor offers what they need,
  // else GTK's drawing.
  std::unique_ptr<OwnBufferPicture> own_;
  GtkDrawnPicture drawn_;
  std::unique_ptr<PreferredScale> preferred_;
  std::function<void(int)> preferred_changed_;
  std::optional<std::vector<PixelRect>> outline_;  // in device pixels
  std::vector<std::uint32_t> argb_;  // the picture with its alpha, which both presenters show
  std::string tip_;
  bool hovered_ = false;  // the pointer is over the watch, where a tip may show
  PixelPoint last_press_{};
  unsigned last_press_state_ = 0;    // GDK's modifier mask at that press
  bool pressing_ = false;            // the core is handling a press: a menu or a drag may show
  bool keyboard_unasked_ = false;    // the compositor gave the watch the keyboard at a click
  unsigned give_back_keyboard_ = 0;  // the idle source that gives it back
  WindowLayer layer_ = WindowLayer::kAboveAll;
  bool click_through_ = false;
  int opacity_ = 100;
  std::function<void(const GdkEvent&)> grab_;
  std::function<void()> closed_;
  std::unique_ptr<LayerWindow> stand_in_;
  bool picture_hidden_ = false;
};

}  // namespace tavrik::wayland
