#include "platform/x11/x11_timer.h"

#include <FL/Fl.H>

namespace tavrik::x11 {

Timer::Timer() {
  if (clock_.Descriptor() >= 0) Fl::add_fd(clock_.Descriptor(), FL_READ, Ready, this);
}

Timer::~Timer() {
  Fl::remove_timeout(Due, this);
  if (clock_.Descriptor() >= 0) Fl::remove_fd(clock_.Descriptor());
}

void Timer::Start(std::chrono::milliseconds delay) {
  if (clock_.Start(delay)) return;
  // FLTK counts its timeouts on gettimeofday: a clock stepped back stretches this one.
  Fl::remove_timeout(Due, this);
  Fl::add_timeout(std::chrono::duration<double>(delay).count(), Due, this);
}

void Timer::Stop() {
  clock_.Stop();
  Fl::remove_timeout(Due, this);
}

void Timer::Ready(int, void* self) { static_cast<Timer*>(self)->clock_.Readable(); }

void Timer::Due(void* self) { static_cast<Timer*>(self)->clock_.Tick(); }

}  // namespace tavrik::x11
