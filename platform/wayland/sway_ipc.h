// sway's IPC wire format (i3-ipc framing, JSON payloads) and what follow mode reads from it:
// text in, values out, so hostile or broken replies can be tried without a compositor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tavrik::wayland::sway {

inline constexpr std::uint32_t kGetTree = 4;
inline constexpr std::uint32_t kSubscribe = 2;
inline constexpr std::uint32_t kEventBit = 0x80000000u;
inline constexpr std::string_view kMagic = "i3-ipc";
inline constexpr std::size_t kHeaderBytes = 14;  // the magic, the payload's length, its type
// Far beyond any desktop's tree; a longer claim is a broken peer, not a reply to wait for.
inline constexpr std::uint32_t kLongestPayload = 64u << 20;

// The whole message: header and payload.
std::string Message(std::uint32_t type, std::string_view payload);

struct Header {
  std::uint32_t length = 0;
  std::uint32_t type = 0;
};
// Empty when the bytes are not an i3-ipc header or claim more than kLongestPayload.
std::optional<Header> ReadHeader(std::string_view bytes);

// Cuts a byte stream into messages, keeping a partial one for the next bytes.
class FrameReader {
 public:
  // False once the stream is beyond saving: bad magic or an impossible length.
  bool Feed(std::string_view bytes);
  // The next whole message's type, dropping its payload; empty when none is whole yet.
  std::optional<std::uint32_t> NextType();

 private:
  std::vector<char> pending_;
  std::size_t start_ = 0;
};

// The view with the keyboard's focus in a GET_TREE reply.
struct FocusedView {
  std::int64_t id = 0;
  std::string title;
  PixelRect outer;  // with its title bar, which sway leaves out of the view's own rect
};
// Empty when focus is on no view (an empty workspace) or the reply is not a tree.
std::optional<FocusedView> FindFocusedView(std::string_view tree_json);

// Whether a SUBSCRIBE reply says yes.
bool SubscribeSucceeded(std::string_view reply_json);

}  // namespace tavrik::wayland::sway
