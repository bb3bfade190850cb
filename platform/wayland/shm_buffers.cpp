#include "platform/wayland/shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>

#include "skin/pixel_box.h"

namespace tavrik::wayland {
namespace {

constexpr std::size_t kMostBuffers = 4;

}  // namespace

// Both checks matter, because Make drops a half-built buffer when a step fails.
ShmBuffers::Buffer::~Buffer() {
  if (buffer != nullptr) wl_buffer_destroy(buffer);
  if (pixels != nullptr) munmap(pixels, bytes);
}

ShmBuffers::Buffer* ShmBuffers::Free(int width, int height) {
  // One the compositor still reads stays; those of another size go once it lets them go.
  std::erase_if(buffers_, [&](const std::unique_ptr<Buffer>& b) {
    return !b->busy && (b->width != width || b->height != height);
  });
  // Free buffers of another size are gone by now, so one that is not busy fits.
  for (const auto& b : buffers_) {
    if (!b->busy) return b.get();
  }
  // A compositor that lets none go gets no more: the picture waits for one it releases.
  if (buffers_.size() >= kMostBuffers) return nullptr;
  auto made = Make(width, height);
  if (!made) return nullptr;
  buffers_.push_back(std::move(made));
  return buffers_.back().get();
}

void ShmBuffers::Showing(Buffer& shown, const PixelRect& changed) {
  // This adds to the shown buffer too, so its stale box is cleared only afterwards. With two
  // buffers, change 1 shown in A leaves B stale there; B then writes changes 1 and 2, and A is
  // left stale at 2.
  for (const auto& b : buffers_) b->stale = Union(b->stale, changed);
  shown.stale = {};
  shown.busy = true;
}

std::unique_ptr<ShmBuffers::Buffer> ShmBuffers::Make(int width, int height) {
  auto made = std::make_unique<Buffer>();
  made->width = width;
  made->height = height;
  made->bytes = static_cast<std::size_t>(width) * height * 4;
  made->stale = {0, 0, width, height};  // all of it: it holds no picture yet
  const int fd = memfd_create("tavrik-watch", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, static_cast<off_t>(made->bytes)) != 0) {
    close(fd);
    return nullptr;
  }
  void* memory = mmap(nullptr, made->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  made->pixels = static_cast<std::uint32_t*>(memory);
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int>(made->bytes));
  made->buffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_ARGB8888);
  wl_shm_pool_destroy(pool);
  // The mapping and the pool keep the memory alive without the descriptor.
  close(fd);
  static const wl_buffer_listener listener{
      +[](void* buffer, wl_buffer*) { static_cast<Buffer*>(buffer)->busy = false; }};
  // The listener keeps this bare address, which holds because the vector stores pointers and never
  // moves the Buffer itself.
  wl_buffer_add_listener(made->buffer, &listener, made.get());
  return made;
}

}  // namespace tavrik::wayland
