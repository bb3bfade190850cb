// <windows.h> for the back-end, without the A/W macros whose names clash with Platform's
// own members (MessageBox, GetPrivateProfileString, WritePrivateProfileString).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>  // needs the types of windows.h

#undef MessageBox
#undef GetPrivateProfileString
#undef WritePrivateProfileString
