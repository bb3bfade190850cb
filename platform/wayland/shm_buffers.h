// The shared-memory buffers one surface shows in turn. A buffer is written again only once
// the compositor has let it go (wl_buffer.release), so the screen never shows one half
// written; each remembers the box where it still holds an older picture than the last one
// shown, so a new picture writes only that box and its own changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"

struct wl_buffer;
struct wl_shm;

namespace tavrik::wayland {

class ShmBuffers {
 public:
  struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    std::size_t bytes = 0;
    int width = 0, height = 0;
    bool busy = false;  // attached, and not yet released by the compositor
    PixelRect stale{};  // where it differs from the last picture shown
    ~Buffer();
  };

  explicit ShmBuffers(wl_shm* shm) : shm_(shm) {}
  ShmBuffers(const ShmBuffers&) = delete;
  ShmBuffers& operator=(const ShmBuffers&) = delete;

  // One of that size the compositor does not read, made if none is; null if none can be
  // (the compositor holds them all).
  Buffer* Free(int width, int height);
  // `shown` goes to the compositor with `changed` new: it is busy until released, and every
  // other buffer is stale there too.
  void Showing(Buffer& shown, const PixelRect& changed);

 private:
  std::unique_ptr<Buffer> Make(int width, int height);

  wl_shm* shm_;
  std::vector<std::unique_ptr<Buffer>> buffers_;
};

}  // namespace tavrik::wayland
