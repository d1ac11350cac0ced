// System parameters: what programs ask of the desktop.
#pragma once

#include "platform_win32ui_export.h"
#include "win32/types.h"

#define SPI_GETWORKAREA 0x0030

extern "C" {
// SPI_GETWORKAREA fills the RECT at `value` with the primary screen's area
// not taken by panels and docks. FALSE for other actions.
PLATFORM_WIN32UI_EXPORT BOOL SystemParametersInfo(UINT action, UINT parameter, PVOID value, UINT winIni);
}
