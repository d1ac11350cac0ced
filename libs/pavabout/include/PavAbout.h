// The about-box library: what is particular to one product build of the suite
// (splash window, about box, product texts, feature mask, panel key map).
//
// No module links it: callers load "PavAbout.dll" by name, look these exports
// up with GetProcAddress and read its string table as a resource module. A
// caller that cannot load it goes on without it.
#pragma once

#include "win32/types.h"

// Bits of the feature mask.
#define PAV_FEATURE_SCHEDULER 0x01
#define PAV_FEATURE_NETWORK_SETUP 0x02
#define PAV_FEATURE_EXTERNAL_DEVICES 0x04
#define PAV_FEATURE_PANEL_IO 0x08
#define PAV_FEATURE_TRANSFER_COMPATIBILITY 0x10
#define PAV_FEATURE_SHARED_ABOUT_BOX 0x20
#define PAV_FEATURE_INTERNAL_CONTROLLER_PROXY 0x100

// Panel key map variants.
#define PAV_PANEL_KEYS_STANDARD 1
#define PAV_PANEL_KEYS_INFO 2

extern "C" {
// The feature mask of this build.
int GetPavFeatureFlag();
// The panel key map variant of this build.
int GetPanelKeysMap();
// Shows the modal about box with the version text, owned by `parent`.
void ShowAboutBox(const char* versionText, HWND parent);
// Shows the splash window with the version text and returns at once; the
// window closes itself after `milliseconds`.
void ShowSplashWnd(UINT milliseconds, const char* versionText);
// A fixed answer that no module of the suite asks for.
int GetDemoDLL();
}

// The exports' types, for callers that look them up by name.
using PavFeatureFlagProc = int (*)();
using PavPanelKeysMapProc = int (*)();
using PavShowAboutBoxProc = void (*)(const char*, HWND);
using PavShowSplashWndProc = void (*)(UINT, const char*);
using PavDemoDllProc = int (*)();
