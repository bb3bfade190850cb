// The options' submenu: its check marks, its commands, and the options at the start.
// Each command marks its item, writes the option to [OPTIONS] and applies it at once.
#pragma once

#include "menu/frm_menu.h"
#include "platform/platform.h"
#include "settings/watch_options.h"

namespace tavrik {

// The running watch keeps its options in these marks only, as it keeps the theme.
void SetOptionMarks(frmMenu& menu, const WatchOptions& options);
WatchOptions MarkedOptions(const frmMenu& menu);

// Before the window is first shown: applies what differs from the watch as it always was,
// and nothing at all when no option is set.
void ApplyStartOptions(frmMenu& menu, Platform& platform);

// Greys out what the desktop cannot do right now (opacity without a compositing manager).
void EnableOptionItems(frmMenu& menu, Platform& platform);

void mLayer_Click(frmMenu& menu, Platform& platform, int index);
void mThrough_Click(frmMenu& menu, Platform& platform);
void mLock_Click(frmMenu& menu, Platform& platform);
void mOpacity_Click(frmMenu& menu, Platform& platform, int index);

// A second start asked for the pointer back: click-through goes off as its item would turn it
// off. A watch that is not click-through is left alone.
void GiveClicksBack(frmMenu& menu, Platform& platform);

// Runs the option command of this id; false when the id is no option's.
bool RunOptionCommand(frmMenu& menu, Platform& platform, int id);

}  // namespace tavrik
