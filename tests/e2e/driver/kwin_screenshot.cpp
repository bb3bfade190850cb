#include "driver/kwin_screenshot.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>

namespace e2e {
namespace {

template <typename T>
struct GObjectDeleter {
  void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

struct VariantDeleter {
  void operator()(GVariant* v) const { g_variant_unref(v); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantDeleter>;

std::string ReadAll(int fd) {
  std::string data;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  return data;
}

unsigned int Number(GVariant* results, const char* key) {
  unsigned int value = 0;
  g_variant_lookup(results, key, "u", &value);
  return value;
}

GObjectPtr<GDBusConnection> Connect(const std::string& bus_address) {
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      bus_address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (bus == nullptr) {
    const std::string why = error->message;
    g_error_free(error);
    throw std::runtime_error("no session bus: " + why);
  }
  return GObjectPtr<GDBusConnection>(bus);
}

// KWin's picture of `area` in its workspace, or of the whole workspace.
Screenshot Capture(const std::string& bus_address, const std::optional<Rect>& area) {
  const auto bus = Connect(bus_address);
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  GObjectPtr<GUnixFDList> fd_list(g_unix_fd_list_new_from_array(&fds[1], 1));  // takes it
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&options, "{sv}", "include-cursor", g_variant_new_boolean(FALSE));
  g_variant_builder_add(&options, "{sv}", "native-resolution", g_variant_new_boolean(TRUE));
  GError* error = nullptr;
  GVariant* parameters =
      area ? g_variant_new("(iiuua{sv}h)", area->x, area->y, static_cast<guint32>(area->width),
                           static_cast<guint32>(area->height), &options, 0)
           : g_variant_new("(a{sv}h)", &options, 0);
  VariantPtr reply(g_dbus_connection_call_with_unix_fd_list_sync(
      bus.get(), "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
      area ? "CaptureArea" : "CaptureWorkspace", parameters, G_VARIANT_TYPE("(a{sv})"),
      G_DBUS_CALL_FLAGS_NONE, 20000, fd_list.get(), nullptr, nullptr, &error));
  fd_list.reset();  // our copy of the write end goes, so the read ends when KWin's does
  if (!reply) {
    close(fds[0]);
    const std::string why = error->message;
    g_error_free(error);
    throw std::runtime_error("KWin took no screenshot: " + why);
  }
  const std::string data = ReadAll(fds[0]);
  close(fds[0]);
  VariantPtr results(g_variant_get_child_value(reply.get(), 0));
  Screenshot shot;
  shot.width = static_cast<int>(Number(results.get(), "width"));
  shot.height = static_cast<int>(Number(results.get(), "height"));
  const std::size_t stride = Number(results.get(), "stride");
  if (shot.width <= 0 || shot.height <= 0 || data.size() < stride * shot.height) {
    throw std::runtime_error("KWin's screenshot is short");
  }
  // QImage's 32-bit formats: one native-endian 0xAARRGGBB word a pixel.
  shot.pixels.resize(static_cast<std::size_t>(shot.width) * shot.height);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      std::uint32_t word = 0;
      std::memcpy(&word, data.data() + y * stride + x * 4, 4);
      shot.pixels[static_cast<std::size_t>(y) * shot.width + x] = word & 0xFFFFFF;
    }
  }
  return shot;
}

}  // namespace

Screenshot CaptureKWinWorkspace(const std::string& bus_address) {
  return Capture(bus_address, std::nullopt);
}

Screenshot CaptureKWinArea(const std::string& bus_address, const Rect& area) {
  return Capture(bus_address, area);
}

}  // namespace e2e
