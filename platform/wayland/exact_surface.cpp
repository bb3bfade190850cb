#include "platform/wayland/exact_surface.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "fractional-scale-v1-client-protocol.h"
#include "viewporter-client-protocol.h"

namespace tavrik::wayland {

int ExactLayoutLength(int device, int scale120) {
  if (scale120 <= 0 || device <= 0) return std::max(device, 1);
  int layout = (device * kScaleDenominator + scale120 - 1) / scale120;
  while (layout * scale120 % kScaleDenominator != 0) ++layout;
  return layout;
}

int DeviceLength(int layout, int scale120) {
  return (layout * scale120 + kScaleDenominator / 2) / kScaleDenominator;
}

SurfaceGlobals::SurfaceGlobals(wl_display* display) {
  if (display == nullptr) return;
  static const wl_registry_listener listener{
      +[](void* self, wl_registry* registry, std::uint32_t name, const char* interface,
          std::uint32_t version) {
        static_cast<SurfaceGlobals*>(self)->Offer(registry, name, interface, version);
      },
      +[](void*, wl_registry*, std::uint32_t) {}};
  // A queue of our own for the round trip, so GDK's events wait for GDK.
  wl_event_queue* queue = wl_display_create_queue(display);
  auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
  registry_ = wl_display_get_registry(wrapped);
  wl_proxy_wrapper_destroy(wrapped);
  wl_registry_add_listener(registry_, &listener, this);
  wl_display_roundtrip_queue(display, queue);
  // What was bound answers on GDK's queue from now on.
  for (wl_proxy* proxy :
       {reinterpret_cast<wl_proxy*>(compositor), reinterpret_cast<wl_proxy*>(subcompositor),
        reinterpret_cast<wl_proxy*>(shm), reinterpret_cast<wl_proxy*>(viewporter),
        reinterpret_cast<wl_proxy*>(fractional_scale), reinterpret_cast<wl_proxy*>(registry_)}) {
    if (proxy != nullptr) wl_proxy_set_queue(proxy, nullptr);
  }
  wl_event_queue_destroy(queue);
}

SurfaceGlobals::~SurfaceGlobals() {
  if (fractional_scale != nullptr) wp_fractional_scale_manager_v1_destroy(fractional_scale);
  if (viewporter != nullptr) wp_viewporter_destroy(viewporter);
  if (shm != nullptr) wl_shm_destroy(shm);
  if (subcompositor != nullptr) wl_subcompositor_destroy(subcompositor);
  if (compositor != nullptr) wl_compositor_destroy(compositor);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
}

bool SurfaceGlobals::Offered() const {
  return compositor != nullptr && subcompositor != nullptr && shm != nullptr &&
         viewporter != nullptr && fractional_scale != nullptr;
}

void SurfaceGlobals::Offer(wl_registry* registry, std::uint32_t name, const char* interface,
                           std::uint32_t version) {
  const std::string_view offered = interface;
  auto bind = [&](const wl_interface* wanted, std::uint32_t highest) {
    return wl_registry_bind(registry, name, wanted, std::min(version, highest));
  };
  if (offered == wl_compositor_interface.name && compositor == nullptr) {
    compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (offered == wl_subcompositor_interface.name && subcompositor == nullptr) {
    subcompositor = static_cast<wl_subcompositor*>(bind(&wl_subcompositor_interface, 1));
  } else if (offered == wl_shm_interface.name && shm == nullptr) {
    shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (offered == wp_viewporter_interface.name && viewporter == nullptr) {
    viewporter = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
  } else if (offered == wp_fractional_scale_manager_v1_interface.name &&
             fractional_scale == nullptr) {
    fractional_scale = static_cast<wp_fractional_scale_manager_v1*>(
        bind(&wp_fractional_scale_manager_v1_interface, 1));
  }
}

PreferredScale::PreferredScale(SurfaceGlobals& globals, wl_surface* surface,
                               std::function<void(int)> changed)
    : surface_(surface), changed_(std::move(changed)) {
  if (globals.fractional_scale == nullptr || surface == nullptr) return;
  static const wp_fractional_scale_v1_listener listener{
      +[](void* self, wp_fractional_scale_v1*, std::uint32_t scale) {
        auto* preferred = static_cast<PreferredScale*>(self);
        if (preferred->changed_) preferred->changed_(static_cast<int>(scale));
      }};
  object_ = wp_fractional_scale_manager_v1_get_fractional_scale(globals.fractional_scale, surface);
  wp_fractional_scale_v1_add_listener(object_, &listener, this);
}

PreferredScale::~PreferredScale() {
  if (object_ != nullptr) wp_fractional_scale_v1_destroy(object_);
}

struct ExactSurface::Buffer {
  wl_buffer* buffer = nullptr;
  std::uint32_t* pixels = nullptr;
  std::size_t bytes = 0;
  int width = 0, height = 0;
  bool busy = false;
  ~Buffer() {
    if (buffer != nullptr) wl_buffer_destroy(buffer);
    if (pixels != nullptr) munmap(pixels, bytes);
  }
};

ExactSurface::ExactSurface(SurfaceGlobals& globals, wl_surface* parent)
    : globals_(globals), parent_(parent) {
  if (!globals.Offered() || parent == nullptr) return;
  surface_ = wl_compositor_create_surface(globals.compositor);
  subsurface_ = wl_subcompositor_get_subsurface(globals.subcompositor, surface_, parent);
  // Shown as soon as it is committed, without waiting for GTK to commit the window.
  wl_subsurface_set_desync(subsurface_);
  viewport_ = wp_viewporter_get_viewport(globals.viewporter, surface_);
  // The pointer goes through to the window beneath, whose input region is the outline.
  wl_region* nothing = wl_compositor_create_region(globals.compositor);
  wl_surface_set_input_region(surface_, nothing);
  wl_region_destroy(nothing);
}

ExactSurface::~ExactSurface() {
  buffers_.clear();
  if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
  if (subsurface_ != nullptr) wl_subsurface_destroy(subsurface_);
  if (surface_ != nullptr) wl_surface_destroy(surface_);
}

ExactSurface::Buffer* ExactSurface::FreeBuffer(int width, int height) {
  // One the compositor still reads stays; those of another size go once it lets them go.
  std::erase_if(buffers_, [&](const std::unique_ptr<Buffer>& b) {
    return !b->busy && (b->width != width || b->height != height);
  });
  for (const auto& b : buffers_) {
    if (!b->busy) return b.get();
  }
  auto made = std::make_unique<Buffer>();
  made->width = width;
  made->height = height;
  made->bytes = static_cast<std::size_t>(width) * height * 4;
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
  wl_shm_pool* pool = wl_shm_create_pool(globals_.shm, fd, static_cast<int>(made->bytes));
  made->buffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_ARGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  static const wl_buffer_listener listener{
      +[](void* buffer, wl_buffer*) { static_cast<Buffer*>(buffer)->busy = false; }};
  wl_buffer_add_listener(made->buffer, &listener, made.get());
  buffers_.push_back(std::move(made));
  return buffers_.back().get();
}

void ExactSurface::Show(const std::vector<std::uint32_t>& argb, int width, int height,
                        int buffer_width, int buffer_height, int layout_width, int layout_height) {
  if (surface_ == nullptr || buffer_width <= 0 || buffer_height <= 0) return;
  Buffer* buffer = FreeBuffer(buffer_width, buffer_height);
  if (buffer == nullptr) return;
  std::fill_n(buffer->pixels, static_cast<std::size_t>(buffer_width) * buffer_height, 0u);
  const int rows = std::min(height, buffer_height), columns = std::min(width, buffer_width);
  for (int y = 0; y < rows; ++y) {
    std::memcpy(buffer->pixels + static_cast<std::size_t>(y) * buffer_width,
                argb.data() + static_cast<std::size_t>(y) * width, columns * 4u);
  }
  buffer->busy = true;
  wl_surface_attach(surface_, buffer->buffer, 0, 0);
  wl_surface_set_buffer_scale(surface_, 1);
  wp_viewport_set_destination(viewport_, layout_width, layout_height);
  wl_surface_damage(surface_, 0, 0, layout_width, layout_height);
  wl_surface_commit(surface_);
}

}  // namespace tavrik::wayland
