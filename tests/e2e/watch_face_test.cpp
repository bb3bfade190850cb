// What the watch shows: the composed face and hands at the faked time, and the date and time
// in its hover tip.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <utility>

#include "tavrik_test.h"

namespace e2e {
namespace {

class WatchFaceTest : public TavrikTest {
 protected:
  // Rests the pointer on the centre pin and waits for the tip by it.
  std::optional<Rect> HoverForTip(Window watch) {
    const Rect at = WatchAt(watch);
    pointer_x_ = at.x + 12;
    pointer_y_ = at.y + 16;
    PointerAway();
    x_.MovePointer(pointer_x_, pointer_y_);
    return WaitForTip(watch);
  }
  std::optional<Rect> WaitForTip(Window watch) {
    std::optional<Rect> tip;
    WaitUntil([&] { return (tip = desktop_.TipNear(watch, pointer_x_, pointer_y_)).has_value(); });
    return tip;
  }
  // The tip's pixels once two looks in a row agree, so a repaint under way is not taken.
  std::vector<std::uint32_t> SteadyPixels(const Rect& tip) {
    std::vector<std::uint32_t> before, now = x_.ScreenPixels(tip);
    WaitUntil([&] {
      before = std::exchange(now, x_.ScreenPixels(tip));
      return now == before;
    });
    return now;
  }

  int pointer_x_ = 0, pointer_y_ = 0;
};

TEST_P(WatchFaceTest, HoverTipShowsTheFakedDateAndTimeLegiblyOnTheScreenAndKeepsTicking) {
  const Window watch = desktop_.StartTavrik();
  const std::optional<Rect> tip = HoverForTip(watch);
  ASSERT_TRUE(tip) << "no tip window by the pointer";
  // A tick may repaint the tip while it is captured: such a look is taken again.
  std::vector<std::uint32_t> shown;
  const auto ReadTip = [&](std::string& read, const std::function<bool()>& wanted) {
    return WaitUntil([&] {
      shown = x_.ScreenPixels(*tip);
      read = ReadTipText(shown, *tip);
      return IsTipText(read) && wanted();
    });
  };
  // The left half of the tip holds the date, which stays put while the seconds run.
  const auto DateHalf = [&](const std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint32_t> half;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (static_cast<int>(i % tip->width) < tip->width / 2) half.push_back(pixels[i]);
    }
    return half;
  };
  std::string first, later;
  ASSERT_TRUE(ReadTip(first, [] { return true; })) << "the tip's pixels read \"" << first << "\"";
  const std::vector<std::uint32_t> first_date = DateHalf(shown);
  // The faked clock starts at 10:10:15 and runs on.
  EXPECT_EQ(first.substr(0, 15), kFakeDate) << first;
  // The tip on the screen follows the ticks while it shows, and each tick paints it afresh:
  // a few seconds on, the date looks exactly as it did, not darkened by text drawn over text.
  const auto Seconds = [](const std::string& tip_text) {
    const tavrik::LocalTime t = ParseTip(tip_text);
    return (t.hour * 60 + t.minute) * 60 + t.second;
  };
  EXPECT_TRUE(ReadTip(later, [&] { return Seconds(later) >= Seconds(first) + 3; }))
      << "the tip read " << first << " and last \"" << later << "\"";
  EXPECT_TRUE(WaitUntil([&] { return DateHalf(x_.ScreenPixels(*tip)) == first_date; }))
      << "the date in the tip changed between " << first << " and " << later;
  EXPECT_EQ(later.substr(0, 15), kFakeDate) << later;
}

// A tick repaints only what changed in a shown tip: the screen then shows exactly what a tip
// shown afresh with the same text shows. The faked clock runs at a tenth of real speed, so a
// text lasts long enough to hide the tip and show it again; it starts a second before a new
// minute, so the first tick changes more than the last digit.
TEST_P(WatchFaceTest, TipChangedByATickLooksExactlyAsATipShownAfreshWithTheSameText) {
  desktop_.SetFakeTime("@2004-05-06 10:10:59 x0.1");
  const Window watch = desktop_.StartTavrik();
  std::optional<Rect> tip = HoverForTip(watch);
  ASSERT_TRUE(tip) << "no tip window by the pointer";
  std::string updated_text, fresh_text;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::vector<std::uint32_t> first = SteadyPixels(*tip);
    std::vector<std::uint32_t> updated;
    ASSERT_TRUE(WaitUntil([&] { return (updated = SteadyPixels(*tip)) != first; }, 60s))
        << "the shown tip never changed";
    PointerAway();
    ASSERT_TRUE(WaitUntil([&] { return !desktop_.TipNear(watch, pointer_x_, pointer_y_); }));
    // Back as a hand comes back, over the last pixel too: Wine's tip control shows again
    // only for a move within the watch.
    x_.MovePointer(pointer_x_ - 1, pointer_y_);
    x_.MovePointer(pointer_x_, pointer_y_);
    const std::optional<Rect> fresh = WaitForTip(watch);
    ASSERT_TRUE(fresh) << "no tip when the pointer came back";
    ASSERT_EQ(Describe(fresh), Describe(tip)) << "the tip came back elsewhere";
    const std::vector<std::uint32_t> shown_afresh = SteadyPixels(*fresh);
    if (shown_afresh == updated) return;
    // Different pixels are a fault only where the texts agree: a second may have passed.
    updated_text = ReadTipText(updated, *tip);
    fresh_text = ReadTipText(shown_afresh, *fresh);
    ASSERT_TRUE(IsTipText(updated_text)) << "the changed tip read \"" << updated_text << "\"";
    ASSERT_NE(updated_text, fresh_text) << "the changed tip's pixels differ from a fresh tip's";
  }
  ADD_FAILURE() << "the text moved on each time the tip came back; last " << updated_text
                << " then " << fresh_text;
}

// A tick may land between reading the tip and reading the watch; such a look is repeated,
// and only one whose tip stayed put on the screen counts.
TEST_P(WatchFaceTest, ScreenShowsTheGoldenWatchAtTheTipTime) {
  // The slowed clock starts at 10:10:15, so the tip reads that second or the next one.
  const std::map<std::string, golden::GoldenPicture> goldens = {
      {"2004/05/06 10:10:15", golden::LoadGolden(std::string("watch-101015-theme0.txt"))},
      {"2004/05/06 10:10:16", golden::LoadGolden(std::string("watch-101016-theme0.txt"))}};
  desktop_.SetFakeTime(GoldenWatchIn(0).fake_time);
  const Window watch = desktop_.StartTavrik();
  const Rect at = WatchAt(watch);
  const auto tip = HoverForTip(watch);
  ASSERT_TRUE(tip);
  std::string seen;
  const bool matched = WaitUntil([&] {
    const std::vector<std::uint32_t> tip_before = x_.ScreenPixels(*tip);
    const std::vector<std::uint32_t> screen = x_.ScreenPixels(at);
    if (x_.ScreenPixels(*tip) != tip_before) return false;
    seen = ReadTipText(tip_before, *tip);
    const auto golden = goldens.find(seen);
    return golden != goldens.end() &&
           golden::Differences(golden->second, screen, kWatchWidth).empty();
  });
  EXPECT_TRUE(matched) << "last tip time " << seen;
  EXPECT_EQ(seen.substr(0, 15), kFakeDate);
}

TAVRIK_TEST_BOTH_BUILDS(WatchFaceTest);

}  // namespace
}  // namespace e2e
