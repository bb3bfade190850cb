#include "platform/x11/x11_platform.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <cstdlib>

#include <malloc.h>

#include "clock/monitor_choice.h"
#include "platform/posix/rect_region.h"
#include "platform/x11/x11_about_box.h"
#include "platform/x11/x11_compositing.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_drag.h"
#include "platform/x11/x11_menu.h"
#include "platform/x11/x11_message_box.h"
#include "platform/x11/x11_screen.h"
#include "platform/x11/x11_shape.h"
#include "platform/x11/x11_show.h"

namespace tavrik {
namespace {

const std::vector<const char*> kClockWindowStates{
    "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"};
const std::vector<const char*> kClockWindowStatesBelow{
    "_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"};

}  // namespace

X11Platform::X11Platform() {
  // Xlib's input method reads the locale's whole table of compose sequences (half a megabyte
  // for UTF-8) when FLTK opens the display; the watch takes no typed text, so it needs none.
  setenv("XCOMPOSEFILE", "/dev/null", 1);
  fl_open_display();
  fonts_.UseJapaneseDefault();
  // Menus and buttons take FLTK's normal size: in points, so they grow with the density.
  FL_NORMAL_SIZE = x11::PointsToPixels(fl_display, x11::kMenuTextPoints);
}

X11Platform::~X11Platform() = default;

// Screen.

std::vector<Monitor> X11Platform::Monitors() { return x11::ListMonitors(fl_display); }
double X11Platform::TwipsPerPixelX() { return x11::TwipsPerPixelX(fl_display); }
double X11Platform::TwipsPerPixelY() { return x11::TwipsPerPixelY(fl_display); }
double X11Platform::ClockWindowDpi() { return x11::Dpi(fl_display); }

// The clock window.

void X11Platform::CreateClockWindow(ClockEvents& events) {
  events_ = &events;
  window_ = std::make_unique<x11::ClockWindow>(events, tip_);
  if (x11::CompositingManagerRuns(fl_display)) {
    if (auto argb = x11::FindArgbVisual(fl_display)) {
      window_->UseArgbVisual(*argb);
      opacity_in_pixels_ = x11::DisplayIsXwayland(fl_display);
    }
    move_through_window_manager_ = true;
  }
  // Where the window manager would not keep the watch's place and size, it does without one.
  if (x11::WindowManagerCentresWindows(fl_display)) {
    window_->set_override();
    move_through_window_manager_ = false;
  }
  window_->OnMoved([this] { RestackSoon(); });
  timer_.Attach(events);
  // A new zone shows at once, as a stepped clock does.
  zone_watch_ = std::make_unique<x11::ZoneWatch>([this] { timer_.TickNow(); });
  display_watch_ = std::make_unique<x11::DisplayWatch>(fl_display, [this, &events] {
    FL_NORMAL_SIZE = x11::PointsToPixels(fl_display, x11::kMenuTextPoints);
    events.OnDisplayChange();
    RestackSoon();  // the watch may lie on another monitor even where it did not move
  });
}

bool X11Platform::ClockWindowExists() const { return window_ && window_->shown(); }

PixelRect X11Platform::MonitorOfClockWindow() {
  return MonitorHolding(ClockWindowRect(), Monitors());
}

PixelRect X11Platform::ClockWindowRect() {
  if (!window_) return {};
  // FLTK's own idea of the place: it is the last one asked for until the window manager
  // says otherwise, so a drop reads back where it was made. The watch has no frame.
  return {window_->x(), window_->y(), window_->x() + window_->w(), window_->y() + window_->h()};
}

void X11Platform::SetClockWindowSize(PixelSize size) {
  if (window_) window_->size(size.width, size.height);
}

void X11Platform::MoveClockWindow(PixelPoint top_left) {
  if (!window_) return;
  window_->position(top_left.x, top_left.y);
  window_->KeepPosition();
}

void X11Platform::PrepareClockWindow(unsigned long xid) {
  x11::Desktop desktop(fl_display);
  desktop.SetInitialStates(xid, ClockWindowStates());
  if (shape_) x11::ApplyShape(fl_display, xid, *shape_);
  if (click_through_) click_through_->Apply();
  if (opacity_) desktop.SetOpacity(xid, opacity_);
  if (icon_) desktop.SetIcon(xid, *icon_);
  if (window_->override()) desktop.SetNames(xid, window_->label(), window_->xclass());
}

void X11Platform::ShowClockWindowTopMost() {
  if (!window_) return;
  if (window_->shown()) {
    window_->show();  // raises it; the above state stays from the first showing
    return;
  }
  x11::ShowPrepared(*window_, [this](Window xid) { PrepareClockWindow(xid); });
  // KWin under Xwayland now and then frames the window without the states it found on it.
  if (move_through_window_manager_) {
    x11::Desktop(fl_display).AddStates(fl_xid(window_.get()), ClockWindowStates());
  }
  if (window_->override() && below_) XLowerWindow(fl_display, fl_xid(window_.get()));
  if (window_->override()) GiveWayUnmanaged(below_ && layer_ == WindowLayer::kBelowFullscreen);
}

void X11Platform::ShowPicture(const PixelImage& picture, int factor) {
  if (window_) window_->SetPicture(picture, factor);
}

void X11Platform::SetToolTip(const std::string& text) { tip_.SetText(text); }

void X11Platform::SetWindowIcon(const IconImage& icon) {
  icon_ = icon;
  if (ClockWindowExists()) x11::Desktop(fl_display).SetIcon(fl_xid(window_.get()), icon);
}

// Outline.

bool X11Platform::SetWindowRgn(std::unique_ptr<NativeRegion> region) {
  const auto* rects = dynamic_cast<const RectRegion*>(region.get());
  if (rects == nullptr || !window_) return false;
  window_->SetOutline(rects->rects());
  if (!x11::HasShapeExtension(fl_display)) return false;
  shape_ = rects->rects();
  if (click_through_) click_through_->SetOutline(*shape_);
  if (ClockWindowExists()) x11::ApplyShape(fl_display, fl_xid(window_.get()), *shape_);
  if (click_through_) click_through_->Apply();  // the new shape took the pointer again
  return true;
}

// Timer and messages.

void X11Platform::StartTimer(std::chrono::milliseconds delay) { timer_.Start(delay); }
void X11Platform::StopTimer() { timer_.Stop(); }

namespace {

// Xlib keeps asking xcb about the last request that had a reply until something later comes
// back from the server; on a connection left idle that is one more read finding nothing on
// every flush, all day. An event sent to ourselves, which FLTK ignores, is that something.
void LetXlibForgetTheLastReply(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = None;
  event.xclient.format = 32;
  XSendEvent(fl_display, window, False, NoEventMask, &event);
}

}  // namespace

void X11Platform::ProcessMessages() {
  // The first tick after the start-up, or after a menu, the About box or a drag, follows
  // their round trips.
  if (reply_left_behind_ && ClockWindowExists()) {
    LetXlibForgetTheLastReply(fl_xid(window_.get()));
    reply_left_behind_ = false;
  }
  // A tick runs from FLTK's wait, which had just read the connection dry, and FLTK looks at
  // the connection again as soon as the tick returns. So what is worth a round here is what
  // Xlib has queued; bytes that arrived in the tick's few microseconds wait for that next look
  // instead of every tick paying a system call that finds nothing.
  if (XQLength(fl_display) > 0) Fl::check();
}

// The desktop.

x11::ActiveWindowWatch& X11Platform::ActiveWindow() {
  if (!active_window_) active_window_ = std::make_unique<x11::ActiveWindowWatch>(fl_display);
  return *active_window_;
}

WindowRef X11Platform::ForegroundWindow() { return ActiveWindow().Active(); }

void X11Platform::ReadWindowTitle(WindowRef window, std::size_t max_bytes, std::string& title) {
  ActiveWindow().ReadTitle(static_cast<Window>(window), title);
  if (title.size() > max_bytes) title.resize(max_bytes);
}

std::optional<PixelRect> X11Platform::WindowOuterRect(WindowRef window) {
  return ActiveWindow().VisibleFrame(static_cast<Window>(window));
}

void X11Platform::ActivateWindowTitled(const std::string& title) {
  x11::Desktop desktop(fl_display);
  std::vector<Window> candidates;
  if (ClockWindowExists()) candidates.push_back(fl_xid(window_.get()));  // our own first
  for (Window w : desktop.ClientWindows()) candidates.push_back(w);
  for (Window w : candidates) {
    if (desktop.Title(w) != title) continue;
    if (desktop.ActiveWindow() != w) desktop.Activate(w);
    return;
  }
}

// Modal work.

void X11Platform::DragClockWindow() {
  if (window_ && move_through_window_manager_) {
    x11::DragWindowThroughWindowManager(*window_);
  } else if (window_) {
    x11::DragWindow(*window_);
  }
  reply_left_behind_ = true;
}

int X11Platform::PopupMenu(const std::vector<MenuEntry>& entries) {
  const int chosen = x11::PopupMenuAtPointer(entries);
  reply_left_behind_ = true;
  if (click_through_ && click_through_->Enabled()) click_through_->LookAgain();
  return chosen;
}

void X11Platform::ShowAboutModal(const AboutBoxLayout& layout) {
  x11::ShowAboutBox(layout, fonts_, icon_ ? &*icon_ : nullptr, MonitorOfClockWindow());
  reply_left_behind_ = true;
}

void X11Platform::MessageBox(const std::string& text, const std::string& caption) {
  x11::ShowMessageBox(text, caption, MonitorOfClockWindow());
  reply_left_behind_ = true;
}

// Options.

bool X11Platform::ShiftHeld() { return (Fl::event_state() & FL_SHIFT) != 0; }

std::vector<const char*> X11Platform::ClockWindowStates() {
  return below_ ? kClockWindowStatesBelow : kClockWindowStates;
}

bool X11Platform::CoveredByFullscreen() {
  x11::ActiveWindowWatch& active = ActiveWindow();
  const Window window = active.Active();
  if (window == None || !active.ActiveFullscreen()) return false;
  const auto rect = active.VisibleFrame(window);
  if (!rect) return false;
  // A fullscreen window fills one monitor: the watch gives way only on that one.
  const std::vector<Monitor> monitors = Monitors();
  return MonitorHolding(*rect, monitors) == MonitorOfClockWindow();
}

// wlroots draws its unmanaged windows, the watch among them there, over every window it
// manages, fullscreen ones included, whatever their X stacking: lowered, the watch would still
// show over a fullscreen window, though the presses there go to the window, as X stacks them.
// While one covers its monitor the watch's pixels are clear instead. It stays mapped, as
// sway 1.10 now and then never shows an X window mapped again; an empty shape does not clear
// what Xwayland shows of a window with an alpha channel.
void X11Platform::GiveWayUnmanaged(bool covered) {
  if (covered == given_way_ || !opacity_in_pixels_ || !ClockWindowExists()) return;
  given_way_ = covered;
  window_->SetOpacity(covered ? 0 : opacity_percent_);
}

void X11Platform::Restack() {
  const bool covered = layer_ == WindowLayer::kBelowFullscreen && CoveredByFullscreen();
  const bool below = layer_ == WindowLayer::kOnDesktop || covered;
  if (window_ && window_->override()) GiveWayUnmanaged(covered);
  if (below == below_) return;
  below_ = below;
  if (!ClockWindowExists()) return;  // the states go onto the window before it is mapped
  const Window xid = fl_xid(window_.get());
  if (window_->override()) {
    below ? XLowerWindow(fl_display, xid) : XRaiseWindow(fl_display, xid);
    XFlush(fl_display);
    return;
  }
  x11::Desktop desktop(fl_display);
  desktop.RemoveStates(xid, {below ? "_NET_WM_STATE_ABOVE" : "_NET_WM_STATE_BELOW"});
  desktop.AddStates(xid, {below ? "_NET_WM_STATE_BELOW" : "_NET_WM_STATE_ABOVE"});
}

void X11Platform::RestackSoon() {
  if (layer_ != WindowLayer::kBelowFullscreen) return;
  Fl::remove_timeout(OnRestackSoon, this);
  Fl::add_timeout(0.0, OnRestackSoon, this);
}

void X11Platform::OnRestackSoon(void* self) { static_cast<X11Platform*>(self)->Restack(); }

void X11Platform::SetClockWindowLayer(WindowLayer layer) {
  layer_ = layer;
  // Below fullscreen follows the active window from the server's events, as follow mode does.
  ActiveWindow().OnChange([this] { RestackSoon(); });
  Restack();
}

void X11Platform::SetClickThrough(bool on) {
  if (!click_through_) {
    click_through_ = std::make_unique<x11::ClickThrough>(
        fl_display, [this] { return ClockWindowExists() ? fl_xid(window_.get()) : None; },
        [this] { return ClockWindowRect(); });
    if (shape_) click_through_->SetOutline(*shape_);
  }
  click_through_->Enable(on);
}

bool X11Platform::CanSetOpacity() { return x11::CompositingManagerRuns(fl_display); }

void X11Platform::SetClockWindowOpacity(int percent) {
  if (opacity_in_pixels_) {
    opacity_percent_ = percent;
    if (window_ && !given_way_) window_->SetOpacity(percent);
    return;
  }
  opacity_.reset();
  if (percent < 100) {
    opacity_ = static_cast<std::uint32_t>(0xFFFFFFFFULL * static_cast<unsigned>(percent) / 100);
  }
  if (!ClockWindowExists()) return;
  x11::Desktop(fl_display).SetOpacity(fl_xid(window_.get()), opacity_);
  XFlush(fl_display);
}

void X11Platform::ListenForClicksBack(const std::string& key) {
  if (clicks_back_) {
    Fl::remove_fd(clicks_back_->fd());
    clicks_back_.reset();
  }
  if (key.empty()) return;
  clicks_back_ = posix::ClicksBackListener::Open(key);
  if (clicks_back_) Fl::add_fd(clicks_back_->fd(), FL_READ, OnClicksBackReadable, this);
}

void X11Platform::OnClicksBackReadable(int, void* self) {
  auto& me = *static_cast<X11Platform*>(self);
  if (!me.clicks_back_ || !me.clicks_back_->TakeRequests()) return;
  // Handled outside FLTK's walk over its descriptors, since it closes this one.
  Fl::add_timeout(0.0, OnClicksBackRequest, self);
}

void X11Platform::OnClicksBackRequest(void* self) {
  auto& me = *static_cast<X11Platform*>(self);
  if (me.events_) me.events_->OnClicksBackRequest();
}

bool X11Platform::AskForClicksBack(const std::string& key) {
  return posix::AskForClicksBack(key);
}

// Time and life.

int X11Platform::Run() {
  // What the start-up freed goes back to the system rather than waiting all day in the heap.
  malloc_trim(0);
  for (;;) Fl::wait(1e20);
}

void X11Platform::EndProgram() {
  if (fl_display != nullptr) XFlush(fl_display);
  std::_Exit(0);
}

}  // namespace tavrik
