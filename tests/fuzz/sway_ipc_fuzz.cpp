// sway's replies as any peer might send them: the framing never reads past what came, and a
// tree either names a focused view with a rectangle that is one, or names none.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/wayland/sway_ipc.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  namespace sway = tavrik::wayland::sway;

  // As a stream, cut where the first byte says.
  const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  sway::FrameReader reader;
  std::size_t framed = 0;
  for (std::string_view part : {bytes.substr(0, cut), bytes.substr(cut)}) {
    if (!reader.Feed(part)) break;
    while (const auto type = reader.NextType()) ++framed;
  }
  Check(framed <= size / sway::kHeaderBytes);

  if (const auto view = sway::FindFocusedView(bytes)) {
    Check(view->id > 0);
    Check(view->outer.left <= view->outer.right && view->outer.top <= view->outer.bottom);
  }
  sway::SubscribeSucceeded(bytes);
  return 0;
}
