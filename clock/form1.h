// Form1, the watch window: its controls, the hand state and its event handlers.
#pragma once

#include <optional>
#include <string>

#include "clock/monitor_choice.h"
#include "menu/frm_menu.h"
#include "menu/menu_host.h"
#include "platform/platform.h"
#include "skin/line_shape.h"
#include "skin/rgn_table.h"

namespace tavrik {

class Form1 : public ClockEvents, public MenuHost {
 public:
  static constexpr const char* kCaption = "Tavrik";

  Form1(Platform& platform, frmMenu& menu);

  // The startup sequence: runs once, before the window is first shown.
  void Load();
  void OnTimer() override;  // the tick of Timer1
  void OnMouseDown(int button) override;
  void OnMouseMove() override;
  void OnDisplayChange() override;
  void OnCloseRequest() override;  // ends the program as the menu's exit does
  void OnClicksBackRequest() override;
  void Act();                      // the follow step
  // Hands the window to the system's move tracking for the left button; returns on release.
  void DragForm(int button);

  // Window geometry in twips, as single-precision values.
  float Left();
  float Top();
  float Width();
  float Height();
  void SetWidth(float twips) override;
  void SetHeight(float twips) override;
  void Move(float left, float top);

  // Background picture, painted unscaled beneath the hands; null before a theme is applied.
  void SetPicture(const PixelImage* picture) override;
  const PixelImage* Picture() const { return picture_; }
  // Repaints the window from the face picture and the three hands.
  void Refresh();

  // Device pixels per pixel of the picture: a hand-edited ZOOM, else the monitor's density.
  int Zoom() override { return zoom_; }
  Hands HandLines() override { return {Line1, Line2, Line3}; }

  Platform& platform() override { return platform_; }
  frmMenu& menu() override { return menu_; }

  // The hands: Line1 second, Line2 hour, Line3 minute.
  LineShape Line1{2430, 2535, 3195, 1710, 0x0000FF};
  LineShape Line3{2475, 2820, 3240, 1995, 0};
  LineShape Line2{2400, 2670, 3165, 1845, 0};

  // Hand state, in declaration order.
  int SecondPhase = 0;
  int HourAngle = 0;
  int MinuteAngle = 0;
  int SecondAngle = 0;

  std::string ToolTipText() const { return tool_tip_text_; }

 private:
  // Lays out the hands whose angle changed; true when a line moved.
  bool DrawHands(const LocalTime& now);
  // Moves the watch to its saved place, or centres it, and keeps it on a monitor.
  void PlaceWatch();
  TwipsPoint CentredOrSavedPlace(const MonitorsInTwips& monitors);
  void PlaceAfterDisplayChange();
  PixelPoint ToPixels(float left, float top);
  // Works the zoom out afresh and, when it changed, resizes, reshapes and repaints the window.
  void Rezoom();
  // True when the display's twips per pixel changed since the last call.
  bool KeepHandsOnTheirPixels();

  Platform& platform_;
  frmMenu& menu_;
  RgnTable rgn_table_{};
  const PixelImage* picture_ = nullptr;
  std::string tool_tip_text_;
  std::string foreground_title_;  // the follow step's, kept so that it is not reallocated
  bool first_tick_ = true;
  std::optional<int> zoom_setting_;
  int zoom_ = 1;
  double hands_tpp_x_ = 0, hands_tpp_y_ = 0;  // the twips per pixel the hands are given in
  // The picture on the window and the one being composed, swapped so neither is reallocated.
  PixelImage shown_;
  PixelImage composed_;
  int shown_zoom_ = 0;
};

}  // namespace tavrik
