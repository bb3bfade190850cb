#include "platform/wayland/sway_ipc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace tavrik::wayland::sway {
namespace {

// A reply as sway 1.7 sent it, header and all.
std::string Recorded(const std::string& name) {
  std::ifstream in(std::string(TAVRIK_SWAY_RECORDINGS) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string PayloadOf(const std::string& message) { return message.substr(kHeaderBytes); }

struct TreeCase {
  const char* recording;
  std::int64_t id;  // 0: no view has the focus
  const char* title;
  PixelRect outer;
};

class RecordedTree : public ::testing::TestWithParam<TreeCase> {};

// Each was recorded after placing the windows with sway's own commands; the title bars are the
// 25 pixels of sway's default font, which sway keeps out of a view's rect.
TEST_P(RecordedTree, NamesTheFocusedViewWithItsTitleBar) {
  const TreeCase& c = GetParam();
  const std::string message = Recorded(c.recording);
  ASSERT_GT(message.size(), kHeaderBytes) << c.recording;
  const auto header = ReadHeader(message);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->type, kGetTree);
  EXPECT_EQ(header->length, message.size() - kHeaderBytes);
  const auto view = FindFocusedView(PayloadOf(message));
  if (c.id == 0) {
    EXPECT_FALSE(view) << c.recording;
    return;
  }
  ASSERT_TRUE(view) << c.recording;
  EXPECT_EQ(view->id, c.id);
  EXPECT_EQ(view->title, c.title);
  EXPECT_EQ(view->outer, c.outer) << c.recording;
}

INSTANTIATE_TEST_SUITE_P(Sway17, RecordedTree,
                         ::testing::Values(
                             // "move position 200 150" puts the title bar's corner there.
                             TreeCase{
                                 "sway_tree_floating.bin", 6, "EventDemo", {200, 150, 640, 513}},
                             // The right half of a split, below its own title bar.
                             TreeCase{"sway_tree_tiled.bin", 8, "third", {640, 0, 1280, 800}},
                             // Stacked: both title bars stand above the view.
                             TreeCase{"sway_tree_stacked.bin", 8, "third", {0, 0, 1280, 800}},
                             // Focus on an empty workspace: no window to follow.
                             TreeCase{"sway_tree_empty.bin", 0, "", {}}));

TEST(SwayTree, CutShortAnywhereNamesNoView) {
  const std::string tree = PayloadOf(Recorded("sway_tree_floating.bin"));
  ASSERT_FALSE(tree.empty());
  for (std::size_t length = 0; length < tree.size(); ++length) {
    EXPECT_FALSE(FindFocusedView(std::string_view(tree).substr(0, length))) << length;
  }
}

TEST(SwayTree, HostileTreesNameNoViewAndNeverCrash) {
  const std::string view_start = R"({"id":5,"pid":1,"focused":true,"name":"x",)";
  const std::string deep(200000, '[');
  const std::string deep_nodes = [] {
    std::string s;
    for (int i = 0; i < 100000; ++i) s += R"({"nodes":[)";
    for (int i = 0; i < 100000; ++i) s += "]}";
    return s;
  }();
  for (const std::string& hostile : {
           std::string(""),
           std::string("null"),
           std::string("[]"),
           std::string("\"tree\""),
           deep,
           deep_nodes,
           view_start + R"("rect":{"x":"0","y":0,"width":1,"height":1}})",
           view_start + R"("rect":{"x":0,"y":0,"width":-1,"height":1}})",
           view_start + R"("rect":{"x":1e300,"y":0,"width":1,"height":1}})",
           view_start + R"("rect":{"x":0,"y":0,"width":1}})",
           view_start + R"("rect":[]})",
           std::string(
               R"({"id":-3,"pid":1,"focused":true,"rect":{"x":0,"y":0,"width":1,"height":1}})"),
           std::string(R"({"id":5,"focused":true,"rect":{"x":0,"y":0,"width":1,"height":1}})"),
           std::string(R"({"nodes":{"id":5}, "floating_nodes":7})"),
           std::string("{\"id\":5,\"pid\":1,\"focused\":true,\"name\":\"\xff\xfe\"}"),
       }) {
    EXPECT_FALSE(FindFocusedView(hostile)) << hostile.substr(0, 80);
  }
}

TEST(SwayTree, HugeCoordinatesStayInRange) {
  const auto view = FindFocusedView(
      R"({"id":5,"pid":1,"focused":true,"name":null,)"
      R"("rect":{"x":-1000000000,"y":-1000000000,"width":1000000000,"height":1000000000},)"
      R"("deco_rect":{"x":0,"y":0,"width":0,"height":1000000000}})");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->title, "");
  EXPECT_LE(view->outer.top, view->outer.bottom);
  EXPECT_EQ(view->outer.top, -2000000000);
  EXPECT_EQ(view->outer.bottom, 0);
}

TEST(SwayFrames, CutsAStreamWhereverItsBytesBreak) {
  const std::string first = Message(kEventBit | 3, R"({"change":"focus"})");
  const std::string second = Message(kEventBit | 5, "{}");
  const std::string stream = first + second;
  FrameReader reader;
  std::vector<std::uint32_t> types;
  for (char byte : stream) {
    ASSERT_TRUE(reader.Feed({&byte, 1}));
    while (const auto type = reader.NextType()) types.push_back(*type);
  }
  EXPECT_EQ(types, (std::vector<std::uint32_t>{kEventBit | 3, kEventBit | 5}));
  EXPECT_FALSE(reader.NextType());
}

TEST(SwayFrames, RefusesWhatIsNotI3Ipc) {
  std::string too_long = Message(kEventBit | 3, "");
  too_long[6] = too_long[7] = too_long[8] = too_long[9] = '\x7f';  // nearly 2 GiB
  for (const std::string& bad :
       {std::string("HTTP/1.1 200 OK\r\n"), std::string("i3-ipX"), too_long}) {
    FrameReader reader;
    EXPECT_FALSE(reader.Feed(bad)) << bad;
  }
  EXPECT_FALSE(ReadHeader(too_long));
  EXPECT_FALSE(ReadHeader("i3-ipc\1\0"));
}

TEST(SwaySubscribe, OnlyAPlainYesIsSuccess) {
  EXPECT_TRUE(SubscribeSucceeded(R"({"success": true})"));
  for (const char* no : {R"({"success": false})", R"({"success": "true"})", "[true]", "", "{"}) {
    EXPECT_FALSE(SubscribeSucceeded(no)) << no;
  }
}

}  // namespace
}  // namespace tavrik::wayland::sway
