// The window classes the library registers when it is loaded, their messages,
// and the window procedures other modules use to subclass their own controls.
//
//  - "CPSPIN_KEY_FOC_32": a two-arrow spin control that tells its parent of
//    each step (kSpinStepMessage) and draws a focus frame around a partner
//    window (property "FocHwnd", else the parent's control 2000).
//  - "xMeter_32": a percentage meter (range and position messages).
//  - "DLGNOALPHAEDIT_32": an edit that takes digits only; with the property
//    "RET" set it reports Tab and Enter to its parent (kEditReturnMessage).
//  - "CHECKBOXONLY_32": a check box that draws its own focus frame.
//  - "XBUTTBMP_32": a push button showing the bitmap of property "BBmp"
//    ("BBmpD" when disabled), drawn as property "BmpOp" says.
//  - StaticBmpFrameProc subclasses a static control to show property "SBmp".
// Bitmaps handed over in properties belong to the control, which deletes them
// when it is destroyed.
#pragma once

#include "p32pavutil1_export.h"
#include "p32pavutil1windows_export.h"
#include "win32/types.h"
#include "win32ui/window.h"

inline constexpr const char* kSpinClassName = "CPSPIN_KEY_FOC_32";
inline constexpr const char* kMeterClassName = "xMeter_32";
inline constexpr const char* kDigitsEditClassName = "DLGNOALPHAEDIT_32";
inline constexpr const char* kCheckBoxOnlyClassName = "CHECKBOXONLY_32";
inline constexpr const char* kBitmapButtonClassName = "XBUTTBMP_32";

// Spin → parent: wParam the spin window, lParam the direction.
inline constexpr UINT kSpinStepMessage = 4056;
inline constexpr LPARAM kSpinUp = 0;       // up, or left for a horizontal spin
inline constexpr LPARAM kSpinDown = 1;     // down, or right
inline constexpr LPARAM kSpinRefresh = 2;  // dialogs send it themselves: show the value, no step
// Spin style bit: arrows left and right instead of up and down.
inline constexpr DWORD kSpinHorizontal = 0x0001;
// The spin's repeat timer while the mouse holds an arrow.
inline constexpr UINT_PTR kSpinRepeatTimer = 100;
inline constexpr UINT kSpinRepeatMilliseconds = 150;
// The dialog control a spin frames when it has no "FocHwnd".
inline constexpr int kSpinFocusFrameId = 2000;

// Meter messages; the position and range are window data words 4 and 0.
inline constexpr UINT kMeterSetRange = 4040;
inline constexpr UINT kMeterGetRange = 4041;
inline constexpr UINT kMeterSetPosition = 4042;
inline constexpr UINT kMeterGetPosition = 4043;
// Meter style bits.
inline constexpr DWORD kMeterBlackFrame = 0x0001;
inline constexpr DWORD kMeterSunken = 0x0002;
inline constexpr DWORD kMeterRaised = 0x0004;
inline constexpr DWORD kMeterVertical = 0x0008;

// Digits-only edit → parent: wParam the edit, lParam 0.
inline constexpr UINT kEditReturnMessage = 1124;

// "BmpOp" bits of the bitmap button.
inline constexpr DWORD kBmpOpMonochromeStretch = 0x0001;
inline constexpr DWORD kBmpOpStretch = 0x0002;
inline constexpr DWORD kBmpOpNoFocusFrame = 0x0004;
inline constexpr DWORD kBmpOpAndMask = 0xFF00;  // 0x0100: combine with the face by AND

extern "C" {
P32PAVUTIL1_EXPORT LRESULT SpinControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
P32PAVUTIL1_EXPORT LRESULT XORMeterWndFn(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
P32PAVUTIL1_EXPORT LRESULT DlgNoAlphaEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
P32PAVUTIL1_EXPORT LRESULT CheckBoxOnlyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
P32PAVUTIL1_EXPORT LRESULT QuenButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
P32PAVUTIL1_EXPORT LRESULT StaticBmpFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}

namespace pavutil1 {

// The spin arrow under a client point: 0 (up or left), 1 (down or right) or
// 255 outside the client area.
inline constexpr int kNoArrow = 255;
int spinArrowAt(const RECT& client, bool horizontal, POINT point);

// True once the five classes are registered (they are when the library's
// window part is attached).
P32PAVUTIL1WINDOWS_EXPORT bool customControlClassesRegistered();

// Registers the five classes through the registrar (RegisterClass unless a
// test stands in). Each is registered only when no class of its name is known
// yet. When one registration fails, the classes registered so far are removed
// again and the result is false: the window part does not attach.
using ClassRegistrar = ATOM (*)(const WNDCLASS*);
P32PAVUTIL1WINDOWS_EXPORT bool attachCustomControlClasses(ClassRegistrar registrar = &RegisterClass);
// Removes the classes the attach registered.
P32PAVUTIL1WINDOWS_EXPORT void detachCustomControlClasses();

}  // namespace pavutil1
