// The Linux way back from click-through, on real sockets in a runtime folder of the test's.
#include "platform/posix/clicks_back_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "unit/temp_folder.h"

namespace tavrik::posix {
namespace {

constexpr char kKey[] = "/home/user/.config/tavrik/Tavrik.ini";

// XDG_RUNTIME_DIR set to a folder of the test's while one lives, as it was after.
class RuntimeFolder {
 public:
  RuntimeFolder() {
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
    chmod(folder_.path().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1);
  }
  ~RuntimeFolder() {
    if (old_) {
      setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  std::string path() const { return folder_.path(); }

 private:
  testing::TempFolder folder_;
  std::optional<std::string> old_;
};

void SendDatagram(const std::string& path, const std::string& bytes) {
  const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  sendto(fd, bytes.data(), bytes.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&address),
         sizeof address);
  close(fd);
}

TEST(ClicksBackChannel, ASecondStartReachesTheListenerOfItsKeyOnly) {
  RuntimeFolder runtime;
  auto listener = ClicksBackListener::Open(kKey);
  ASSERT_NE(listener, nullptr);
  const auto path = ClicksBackSocketPath(kKey);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->rfind(runtime.path() + "/tavrik/", 0), 0u) << *path;
  struct stat folder{};
  ASSERT_EQ(stat((runtime.path() + "/tavrik").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  EXPECT_FALSE(AskForClicksBack("/elsewhere/Tavrik.ini"));  // another settings file
  EXPECT_FALSE(listener->TakeRequests());
  EXPECT_TRUE(AskForClicksBack(kKey));
  EXPECT_TRUE(listener->TakeRequests());
  EXPECT_FALSE(listener->TakeRequests());  // one request, taken once

  listener.reset();
  EXPECT_FALSE(std::filesystem::exists(*path));
  EXPECT_FALSE(AskForClicksBack(kKey));  // nobody listens any more
}

TEST(ClicksBackChannel, AnythingButTheRequestChangesNothing) {
  RuntimeFolder runtime;
  auto listener = ClicksBackListener::Open(kKey);
  ASSERT_NE(listener, nullptr);
  const std::string path = *ClicksBackSocketPath(kKey);
  const std::string request(kClicksBackRequest);
  for (const std::string& garbage :
       {std::string(), request.substr(0, request.size() - 1), request + request, request + "x",
        std::string("tavrik clicks back\n"), std::string(70000, 'T'), std::string(1, '\0')}) {
    SendDatagram(path, garbage);
  }
  EXPECT_FALSE(listener->TakeRequests());
  // A flood fills the queue; each wakeup reads a bounded share and finds no request.
  for (int i = 0; i < 3000; ++i) SendDatagram(path, std::string(64, 'x'));
  for (int wakeup = 0; wakeup < 20; ++wakeup) EXPECT_FALSE(listener->TakeRequests());
  // The real request still gets through once the flood is read.
  EXPECT_TRUE(AskForClicksBack(kKey));
  bool asked = false;
  for (int wakeup = 0; wakeup < 20 && !asked; ++wakeup) asked = listener->TakeRequests();
  EXPECT_TRUE(asked);
}

TEST(ClicksBackChannel, ASocketLeftByAnEndedWatchIsNoListener) {
  RuntimeFolder runtime;
  const std::string path = *ClicksBackSocketPath(kKey);
  {
    // Bound and closed without removing its file, as a killed watch leaves it.
    const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  EXPECT_FALSE(AskForClicksBack(kKey));
  auto listener = ClicksBackListener::Open(kKey);  // takes the name over
  ASSERT_NE(listener, nullptr);
  EXPECT_TRUE(AskForClicksBack(kKey));
  EXPECT_TRUE(listener->TakeRequests());
}

TEST(ClicksBackChannel, NoChannelWithoutAFolderOfTheUsersAlone) {
  RuntimeFolder runtime;
  const std::string folder = runtime.path() + "/tavrik";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);  // others may enter it
  EXPECT_EQ(ClicksBackListener::Open(kKey), nullptr);
  EXPECT_FALSE(AskForClicksBack(kKey));
  ASSERT_EQ(rmdir(folder.c_str()), 0);
  ASSERT_EQ(symlink("/tmp", folder.c_str()), 0);  // a link to somewhere else
  EXPECT_EQ(ClicksBackListener::Open(kKey), nullptr);
  unlink(folder.c_str());
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_FALSE(ClicksBackSocketPath(kKey));
  EXPECT_EQ(ClicksBackListener::Open(kKey), nullptr);
}

}  // namespace
}  // namespace tavrik::posix
