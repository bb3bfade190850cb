#include "platform/x11/x11_zone_watch.h"

#include <FL/Fl.H>

#include <utility>

namespace tavrik::x11 {

ZoneWatch::ZoneWatch(std::function<void()> changed) : changed_(std::move(changed)) {
  if (files_.EtcDescriptor() >= 0) Fl::add_fd(files_.EtcDescriptor(), FL_READ, EtcChanged, this);
  if (files_.MountsDescriptor() >= 0) {
    Fl::add_fd(files_.MountsDescriptor(), FL_EXCEPT, MountsChanged, this);
  }
}

ZoneWatch::~ZoneWatch() {
  for (int fd : {files_.EtcDescriptor(), files_.MountsDescriptor()}) {
    if (fd >= 0) Fl::remove_fd(fd);
  }
}

void ZoneWatch::EtcChanged(int, void* self) {
  auto* watch = static_cast<ZoneWatch*>(self);
  if (watch->files_.EtcReadable()) watch->changed_();
}

void ZoneWatch::MountsChanged(int, void* self) {
  auto* watch = static_cast<ZoneWatch*>(self);
  if (watch->files_.MountsChanged()) watch->changed_();
}

}  // namespace tavrik::x11
