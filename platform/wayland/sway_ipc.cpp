/*
 * Builds and reads sway's IPC messages from plain bytes and touches no socket. Message writes a
 * request. ReadHeader checks the fixed-size header of a reply, and FrameReader applies it to an
 * event stream that arrives in arbitrary pieces. The JSON readers give an empty or false result
 * for text that does not parse or lacks what they need. FindFocusedView walks the tree with each
 * node's parent at hand, because the height of the title bars above a view depends on the parent's
 * layout.
 */
#include "platform/wayland/sway_ipc.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace tavrik::wayland::sway {
namespace {

using Json = nlohmann::json;

void AppendWord(std::string& out, std::uint32_t word) {
  char bytes[sizeof word];
  std::memcpy(bytes, &word, sizeof word);  // native byte order, as the socket's peer is local
  out.append(bytes, sizeof bytes);
}

// Copied rather than cast, since the words lie at offsets 6 and 10, which need not be aligned. The
// caller must have checked that four bytes follow `at`.
std::uint32_t WordAt(std::string_view bytes, std::size_t at) {
  std::uint32_t word = 0;
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return word;
}

// A member that must be a whole number that fits a pixel coordinate.
std::optional<std::int32_t> Coordinate(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  const auto value = it->get<std::int64_t>();
  // The limits are -1073741824 and 1073741823, so x + width in Describe reaches 2147483646 at most
  // and does not overflow.
  if (value < std::numeric_limits<std::int32_t>::min() / 2 ||
      value > std::numeric_limits<std::int32_t>::max() / 2) {
    return std::nullopt;  // halved, so that sums of two still fit
  }
  return static_cast<std::int32_t>(value);
}

struct Box {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
};

// All four members or nothing: one missing, fractional or out of range, or a negative size, makes
// the whole box empty.
std::optional<Box> BoxOf(const Json& node, const char* name) {
  const auto it = node.find(name);
  if (it == node.end() || !it->is_object()) return std::nullopt;
  const auto x = Coordinate(*it, "x"), y = Coordinate(*it, "y");
  const auto width = Coordinate(*it, "width"), height = Coordinate(*it, "height");
  if (!x || !y || !width || !height || *width < 0 || *height < 0) return std::nullopt;
  return Box{*x, *y, *width, *height};
}

bool IsFocused(const Json& node) {
  const auto it = node.find("focused");
  return it != node.end() && it->is_boolean() && it->get<bool>();
}

// Views are the nodes that show a program's surface; sway names their process.
bool IsView(const Json& node) { return node.contains("pid"); }

// How many title bars stand above the view: one, or under a stacked parent all its children's.
std::int32_t TitleBarsAbove(const Json* parent) {
  if (parent == nullptr) return 1;
  const auto layout = parent->find("layout");
  const auto children = parent->find("nodes");
  // Only a stacked layout piles up the bars; a tabbed parent puts its tabs in one row, which
  // counts as one.
  if (layout == parent->end() || *layout != "stacked" || children == parent->end() ||
      !children->is_array()) {
    return 1;
  }
  // The cap keeps the count within an int32 and bounds the product taken in Describe.
  return static_cast<std::int32_t>(std::min<std::size_t>(children->size(), 1000));
}

std::optional<FocusedView> Describe(const Json& view, const Json* parent) {
  const auto id = view.find("id");
  // An id of 0 would read as no active window in SwayActiveWindow, so only positive ids pass.
  if (id == view.end() || !id->is_number_integer() || id->get<std::int64_t>() <= 0) {
    return std::nullopt;
  }
  const auto rect = BoxOf(view, "rect");
  if (!rect) return std::nullopt;
  // A view without a usable deco_rect counts as having no title bar: its height is 0 and the top
  // stays at rect's y.
  const auto deco = BoxOf(view, "deco_rect").value_or(Box{});
  // With y 100, bars 20 high and three stacked children, the top is 100 - 3 * 20 = 40. The sum is
  // done in 64 bits and held at the int32 minimum, so the cast below cannot wrap.
  const std::int64_t top = std::max<std::int64_t>(
      std::int64_t{rect->y} - std::int64_t{deco.height} * TitleBarsAbove(parent),
      std::numeric_limits<std::int32_t>::min());
  FocusedView found;
  found.id = id->get<std::int64_t>();
  // A name that is null or missing leaves the title empty; the view is still reported.
  const auto name = view.find("name");
  if (name != view.end() && name->is_string()) found.title = name->get<std::string>();
  found.outer = {rect->x, static_cast<std::int32_t>(top), rect->x + rect->width,
                 rect->y + rect->height};
  return found;
}

}  // namespace

std::string Message(std::uint32_t type, std::string_view payload) {
  std::string out(kMagic);
  // The length counts the payload alone: a GET_TREE request with no payload is 14 bytes long and
  // says 0 here.
  AppendWord(out, static_cast<std::uint32_t>(payload.size()));
  AppendWord(out, type);
  out.append(payload);
  return out;
}

std::optional<Header> ReadHeader(std::string_view bytes) {
  if (bytes.size() < kHeaderBytes || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  const Header header{WordAt(bytes, kMagic.size()), WordAt(bytes, kMagic.size() + 4)};
  // Refused before anyone acts on it, as Exchange sizes its reply buffer by this number.
  if (header.length > kLongestPayload) return std::nullopt;
  return header;
}

bool FrameReader::Feed(std::string_view bytes) {
  if (start_ > 0 && start_ == pending_.size()) {
    pending_.clear();  // keeps its room: a quiet stream of small events takes no memory
    start_ = 0;
  }
  // May move the buffer, so `left` is taken only afterwards.
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  const std::string_view left(pending_.data() + start_, pending_.size() - start_);
  // Even a short piece is checked as far as it goes: "i3-" passes and waits for more, "i3x" fails
  // at once.
  const std::size_t checkable = std::min(left.size(), kMagic.size());
  if (left.substr(0, checkable) != kMagic.substr(0, checkable)) return false;
  return left.size() < kHeaderBytes || ReadHeader(left).has_value();
}

std::optional<std::uint32_t> FrameReader::NextType() {
  const std::string_view left(pending_.data() + start_, pending_.size() - start_);
  const auto header = ReadHeader(left);
  // The subtraction cannot wrap, since ReadHeader gives nothing for fewer than 14 bytes. A payload
  // of 20 bytes is whole once 34 are there.
  if (!header || left.size() - kHeaderBytes < header->length) return std::nullopt;
  start_ += kHeaderBytes + header->length;
  return header->type;
}

std::optional<FocusedView> FindFocusedView(std::string_view tree_json) {
  // The last argument turns exceptions off: broken text gives a discarded value, which is no
  // object and so ends on the next line.
  const Json tree = Json::parse(tree_json.begin(), tree_json.end(), nullptr, false);
  if (!tree.is_object()) return std::nullopt;
  // A stack rather than recursion: a hostile tree may nest as deep as its bytes allow.
  std::vector<std::pair<const Json*, const Json*>> to_visit{{&tree, nullptr}};
  while (!to_visit.empty()) {
    // Copied out of the stack, as pop_back destroys the entry. The pointers lead into `tree`,
    // which outlives the loop.
    const auto [node, parent] = to_visit.back();
    to_visit.pop_back();
    if (!node->is_object()) continue;
    // The first focused node ends the search, even when it is a workspace and not a view.
    if (IsFocused(*node)) return IsView(*node) ? Describe(*node, parent) : std::nullopt;
    for (const char* kind : {"nodes", "floating_nodes"}) {
      const auto children = node->find(kind);
      if (children == node->end() || !children->is_array()) continue;
      for (const Json& child : *children) to_visit.emplace_back(&child, node);
    }
  }
  return std::nullopt;
}

bool SubscribeSucceeded(std::string_view reply_json) {
  const Json reply = Json::parse(reply_json.begin(), reply_json.end(), nullptr, false);
  if (!reply.is_object()) return false;
  const auto success = reply.find("success");
  return success != reply.end() && success->is_boolean() && success->get<bool>();
}

}  // namespace tavrik::wayland::sway
