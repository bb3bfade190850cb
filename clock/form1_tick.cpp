// The tick of Timer1 and the follow step it runs.
#include <string>

#include "clock/follow_position.h"
#include "clock/form1.h"
#include "clock/hand_geometry.h"
#include "clock/rounding.h"
#include "clock/tick_schedule.h"
#include "clock/tooltip_text.h"

namespace tavrik {

void Form1::OnTimer() {
  // One reading serves the whole tick, so the hour hand never pairs the hour before a full
  // hour with the minutes after it.
  const LocalTime now = platform_.Now();
  WriteTooltipText(now, tool_tip_text_);  // into the same buffer every time: no allocation
  platform_.SetToolTip(tool_tip_text_);
  platform_.StopTimer();
  const bool moved = DrawHands(now);
  if (moved) Refresh();
  // The hand state is complete before messages run, so a tick nested in a menu loop, the
  // About box or a drag finds it in order. The next tick is timed from the clock, not from
  // this one, so it lands just after the next second (or half second in follow mode).
  platform_.StartTimer(NextTickDelay(now.millisecond, menu_.mAct.Checked));
  platform_.ProcessMessages();
  if (menu_.mAct.Checked) Act();
}

bool Form1::DrawHands(const LocalTime& now) {
  const double tpp_x = platform_.TwipsPerPixelX();
  const double tpp_y = platform_.TwipsPerPixelY();
  const Pivot pivot = HandPivot(tpp_x, tpp_y);
  const LineShape before[] = {Line1, Line2, Line3};
  // The stored angles start at 0, a real angle: the first tick draws every hand, so none
  // stays hidden at second 30, minute 30 or around six o'clock.
  const bool all = first_tick_;
  first_tick_ = false;

  const double second = SecondHandAngle(now.second);
  if (all || second != SecondAngle) {
    DrawHand(Line1, second, kSecondHandLength - SecondPhase, pivot, tpp_x, tpp_y);
    SecondAngle = static_cast<int>(RoundHalfEven(second));
    SecondPhase = SecondPhase + 1 > 1 ? 0 : SecondPhase + 1;
  }
  const double minute = MinuteHandAngle(now.minute);
  if (all || minute != MinuteAngle) {
    DrawHand(Line3, minute, kMinuteHandLength, pivot, tpp_x, tpp_y);
    MinuteAngle = static_cast<int>(RoundHalfEven(minute));
  }
  const double hour = HourHandAngle(now.hour, now.minute);
  if (all || hour != HourAngle) {
    DrawHand(Line2, hour, kHourHandLength, pivot, tpp_x, tpp_y);
    HourAngle = static_cast<int>(RoundHalfEven(hour));
  }
  return !(before[0] == Line1 && before[1] == Line2 && before[2] == Line3);
}

void Form1::Act() {
  const WindowRef foreground = platform_.ForegroundWindow();
  if (foreground == 0) return;  // nothing to ride on: stay put rather than hang off the corner
  constexpr std::size_t kTitleBytes = 127;  // a 128-byte buffer with its NUL
  platform_.ReadWindowTitle(foreground, kTitleBytes, foreground_title_);
  if (foreground_title_ == kCaption) return;
  const auto rect = platform_.WindowOuterRect(foreground);
  if (!rect) return;
  const TwipPosition to =
      FollowPosition(*rect, platform_.TwipsPerPixelX(), platform_.TwipsPerPixelY(), Width());
  Move(to.left, to.top);
}

}  // namespace tavrik
