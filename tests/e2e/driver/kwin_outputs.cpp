#include "driver/kwin_outputs.h"

#include <poll.h>
#include <wayland-client.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "kde-output-device-v2-client-protocol.h"
#include "kde-output-management-v2-client-protocol.h"

namespace e2e {
namespace {

struct Offered {
  kde_output_management_v2* management = nullptr;
  std::vector<kde_output_device_v2*> devices;
};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
            uint32_t version) {
  auto* offered = static_cast<Offered*>(data);
  if (std::strcmp(interface, kde_output_management_v2_interface.name) == 0) {
    offered->management = static_cast<kde_output_management_v2*>(
        wl_registry_bind(registry, name, &kde_output_management_v2_interface, 1));
  } else if (std::strcmp(interface, kde_output_device_v2_interface.name) == 0) {
    // Its events are not listened to: a device is named here only to be configured.
    offered->devices.push_back(static_cast<kde_output_device_v2*>(
        wl_registry_bind(registry, name, &kde_output_device_v2_interface, 1)));
  }
  (void)version;
}

void GlobalRemove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kRegistryListener{Global, GlobalRemove};

enum class Outcome { kWaiting, kApplied, kFailed };

constexpr kde_output_configuration_v2_listener kConfigurationListener{
    +[](void* data, kde_output_configuration_v2*) {
      *static_cast<Outcome*>(data) = Outcome::kApplied;
    },
    +[](void* data, kde_output_configuration_v2*) {
      *static_cast<Outcome*>(data) = Outcome::kFailed;
    }};

struct DisplayCloser {
  void operator()(wl_display* display) const { wl_display_disconnect(display); }
};

}  // namespace

void SetKWinOutputScale(const std::string& socket_path, double scale) {
  std::unique_ptr<wl_display, DisplayCloser> display(wl_display_connect(socket_path.c_str()));
  if (!display) throw std::runtime_error("cannot connect to " + socket_path);
  Offered offered;
  wl_registry* registry = wl_display_get_registry(display.get());
  wl_registry_add_listener(registry, &kRegistryListener, &offered);
  wl_display_roundtrip(display.get());
  if (offered.management == nullptr || offered.devices.empty()) {
    throw std::runtime_error("KWin offers no kde_output_management_v2 with outputs");
  }
  kde_output_configuration_v2* configuration =
      kde_output_management_v2_create_configuration(offered.management);
  Outcome outcome = Outcome::kWaiting;
  kde_output_configuration_v2_add_listener(configuration, &kConfigurationListener, &outcome);
  for (kde_output_device_v2* device : offered.devices) {
    kde_output_configuration_v2_scale(configuration, device, wl_fixed_from_double(scale));
  }
  kde_output_configuration_v2_apply(configuration);
  // KWin answers once the outputs have their new scale.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (outcome == Outcome::kWaiting && std::chrono::steady_clock::now() < give_up) {
    if (wl_display_flush(display.get()) < 0) break;
    pollfd ready{wl_display_get_fd(display.get()), POLLIN, 0};
    if (poll(&ready, 1, 100) > 0 && wl_display_dispatch(display.get()) < 0) break;
  }
  kde_output_configuration_v2_destroy(configuration);
  for (kde_output_device_v2* device : offered.devices) kde_output_device_v2_destroy(device);
  kde_output_management_v2_destroy(offered.management);
  wl_registry_destroy(registry);
  wl_display_roundtrip(display.get());
  if (outcome != Outcome::kApplied) {
    throw std::runtime_error(outcome == Outcome::kFailed ? "KWin refused the scale"
                                                         : "KWin did not answer the scale");
  }
}

}  // namespace e2e
