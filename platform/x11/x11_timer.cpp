#include "platform/x11/x11_timer.h"

#include <FL/Fl.H>

namespace tavrik::x11 {

Timer::Timer() {
  if (clock_.TickDescriptor() >= 0) Fl::add_fd(clock_.TickDescriptor(), FL_READ, TickReady, this);
  if (clock_.StepDescriptor() >= 0) Fl::add_fd(clock_.StepDescriptor(), FL_READ, StepReady, this);
}

Timer::~Timer() {
  Fl::remove_timeout(Due, this);
  for (int fd : {clock_.TickDescriptor(), clock_.StepDescriptor()}) {
    if (fd >= 0) Fl::remove_fd(fd);
  }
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

void Timer::TickReady(int, void* self) { static_cast<Timer*>(self)->clock_.TickReadable(); }
void Timer::StepReady(int, void* self) { static_cast<Timer*>(self)->clock_.StepReadable(); }
void Timer::Due(void* self) { static_cast<Timer*>(self)->clock_.Tick(); }

}  // namespace tavrik::x11
