// The sway source against a peer on a real socket that answers as sway does, or as no sway
// should: the watch may be left without an active window, never crashed or hung.
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/wayland/sway_active_window.h"

namespace tavrik::wayland {
namespace {

using namespace std::chrono_literals;

std::string Recorded(const std::string& name) {
  std::ifstream in(std::string(TAVRIK_SWAY_RECORDINGS) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ReadExactly(int fd, char* into, std::size_t size) {
  while (size > 0) {
    const ssize_t got = recv(fd, into, size, 0);
    if (got <= 0) return false;
    into += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// The next message's type, or empty once the other side has closed.
std::optional<std::uint32_t> ReadRequest(int fd) {
  char header[sway::kHeaderBytes];
  if (!ReadExactly(fd, header, sizeof header)) return std::nullopt;
  const auto parsed = sway::ReadHeader({header, sizeof header});
  if (!parsed) return std::nullopt;
  std::string payload(parsed->length, '\0');
  if (!ReadExactly(fd, payload.data(), payload.size())) return std::nullopt;
  return parsed->type;
}

// Reads and drops whatever comes until the source closes its end.
void WaitForClose(int fd) {
  while (ReadRequest(fd)) {
  }
}

void Send(int fd, std::string_view bytes) { send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

// A listening socket in a folder of its own in the build tree, and a thread that takes the
// source's two connections (events, then requests) and plays the given part on them.
class FakeSway {
 public:
  using Part = std::function<void(int events, int requests)>;
  explicit FakeSway(Part part) {
    std::string folder = (std::filesystem::current_path() / "sway-peer-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return;
    folder_ = folder;
    path_ = folder + "/ipc.sock";
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    listen(listener_, 4);
    thread_ = std::thread([this, part = std::move(part)] {
      const int events = accept(listener_, nullptr, nullptr);
      const int requests = accept(listener_, nullptr, nullptr);
      if (events >= 0 && requests >= 0) part(events, requests);
      if (events >= 0) close(events);
      if (requests >= 0) close(requests);
    });
  }
  ~FakeSway() {
    if (listener_ >= 0) shutdown(listener_, SHUT_RDWR);  // ends an accept still waiting
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string folder_, path_;
  int listener_ = -1;
  std::thread thread_;
};

// Says yes to the subscription, as sway does.
bool Subscribe(int events) {
  if (ReadRequest(events) != sway::kSubscribe) return false;
  Send(events, sway::Message(sway::kSubscribe, R"({"success": true})"));
  return true;
}

// Waits in the peer's thread for the test's word. A test that fails before it gives the word
// still ends by the deadline, rather than hanging in the peer's join until ctest gives up.
bool WaitForWord(const std::atomic<bool>& word) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!word) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// Gives the peer its words however the test ends, so that an assertion that fails on the way
// lets the peer finish at once.
class GiveWordsAtTheEnd {
 public:
  explicit GiveWordsAtTheEnd(std::initializer_list<std::atomic<bool>*> words) : words_(words) {}
  ~GiveWordsAtTheEnd() {
    for (std::atomic<bool>* word : words_) *word = true;
  }

 private:
  std::vector<std::atomic<bool>*> words_;
};

// Dispatches until the source's state is as wanted, or the descriptor stays silent too long.
template <typename Condition>
bool DispatchUntil(SwayActiveWindow& source, Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline || source.EventFd() < 0) return done();
    pollfd wait{source.EventFd(), POLLIN, 0};
    if (poll(&wait, 1, 100) > 0) source.Dispatch();
  }
  return true;
}

TEST(SwaySource, AsksForTheTreeOnlyAfterAnEvent) {
  std::atomic<int> trees_asked{0};
  std::atomic<bool> send_event{false}, done{false};
  FakeSway sway([&](int events, int requests) {
    if (!Subscribe(events)) return;
    std::thread replies([&] {
      while (ReadRequest(requests) == sway::kGetTree) {
        const char* recording =
            ++trees_asked == 1 ? "sway_tree_floating.bin" : "sway_tree_tiled.bin";
        Send(requests, Recorded(recording));
      }
    });
    if (WaitForWord(send_event)) {
      Send(events, sway::Message(sway::kEventBit | 3, R"({"change":"focus","container":{}})"));
    }
    WaitForWord(done);
    shutdown(requests, SHUT_RDWR);
    replies.join();
  });
  const GiveWordsAtTheEnd words({&send_event, &done});
  auto source = SwayActiveWindow::Open(sway.path());
  ASSERT_TRUE(source);
  std::string title;
  for (int step = 0; step < 20; ++step) {
    ASSERT_EQ(source->Active(), 6u);
    source->ReadTitle(6, title);
    EXPECT_EQ(title, "EventDemo");
    EXPECT_EQ(source->OuterRect(6), (PixelRect{200, 150, 640, 513}));
  }
  EXPECT_EQ(trees_asked, 1);  // a still desktop costs one tree, however many steps follow
  EXPECT_FALSE(source->OuterRect(8));
  send_event = true;
  EXPECT_TRUE(DispatchUntil(*source, [&] { return source->Active() == 8u; }));
  source->ReadTitle(8, title);
  EXPECT_EQ(title, "third");
  EXPECT_EQ(trees_asked, 2);
  done = true;
}

struct HostileCase {
  const char* what;
  FakeSway::Part part;
};

// Every one of these leaves the watch where it is, at once or within the reply wait.
TEST(SwaySource, AHostilePeerLeavesNoActiveWindowAndNoHang) {
  const std::string tree = Recorded("sway_tree_floating.bin");
  const HostileCase cases[] = {
      {"tree cut short, then closed",
       [&](int events, int requests) {
         if (!Subscribe(events) || !ReadRequest(requests)) return;
         Send(requests, tree.substr(0, tree.size() / 2));
       }},
      {"tree claimed 2 GiB long",
       [&](int events, int requests) {
         if (!Subscribe(events) || !ReadRequest(requests)) return;
         std::string header = sway::Message(sway::kGetTree, "");
         header[9] = '\x7f';
         Send(requests, header);
         WaitForClose(requests);
       }},
      {"a reply of another type",
       [&](int events, int requests) {
         if (!Subscribe(events) || !ReadRequest(requests)) return;
         Send(requests, sway::Message(7, tree.substr(sway::kHeaderBytes)));
       }},
      {"no reply at all",
       [&](int events, int requests) {
         if (!Subscribe(events) || !ReadRequest(requests)) return;
         WaitForClose(requests);  // which the source does when its wait ends
       }},
      {"not JSON",
       [&](int events, int requests) {
         if (!Subscribe(events) || !ReadRequest(requests)) return;
         Send(requests, sway::Message(sway::kGetTree, "{\"nodes\":[[[[[["));
         WaitForClose(requests);
       }},
  };
  for (const HostileCase& c : cases) {
    FakeSway sway(c.part);
    auto source = SwayActiveWindow::Open(sway.path());
    ASSERT_TRUE(source) << c.what;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(source->Active(), 0u) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << c.what;
    std::string title = "left over";
    source->ReadTitle(source->Active(), title);
    EXPECT_EQ(title, "") << c.what;
  }
}

TEST(SwaySource, OpensOnlyWhereSwayAgreesToTell) {
  EXPECT_FALSE(SwayActiveWindow::Open(""));
  EXPECT_FALSE(SwayActiveWindow::Open("/nonexistent/sway-ipc.sock"));
  FakeSway refusing([](int events, int) {
    if (ReadRequest(events) == sway::kSubscribe) {
      Send(events, sway::Message(sway::kSubscribe, R"({"success": false})"));
    }
  });
  EXPECT_FALSE(SwayActiveWindow::Open(refusing.path()));
  FakeSway silent([](int events, int) { WaitForClose(events); });
  EXPECT_FALSE(SwayActiveWindow::Open(silent.path()));
}

TEST(SwaySource, ItsEventStreamBrokenItLetsGoOfSway) {
  for (const std::string& last_words : {std::string("garbage that is no i3-ipc"),
                                        sway::Message(sway::kEventBit | 6, "{}"), std::string()}) {
    FakeSway sway([&](int events, int requests) {
      if (!Subscribe(events)) return;
      if (ReadRequest(requests) == sway::kGetTree)
        Send(requests, Recorded("sway_tree_floating.bin"));
      Send(events, last_words);  // then both close: the empty case is the close alone
    });
    auto source = SwayActiveWindow::Open(sway.path());
    ASSERT_TRUE(source);
    ASSERT_EQ(source->Active(), 6u);
    EXPECT_TRUE(DispatchUntil(*source, [&] { return source->EventFd() < 0; }));
    EXPECT_EQ(source->Active(), 0u);
    EXPECT_FALSE(source->OuterRect(6));
  }
}

}  // namespace
}  // namespace tavrik::wayland
