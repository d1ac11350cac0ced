// The controller reference page ("FIELDREFPPG") that a plug-in attaches to
// the host's field dialog, and the helpers that keep its controls and the
// field record consistent with the plug-in's tables.
#pragma once

#include "_tagDEFIELD.h"
#include "tagFIELDREC.h"
#include "win32/types.h"
#include "win32ui/dialog.h"

#include <vector>

namespace plc {

// Controls of the page.
enum PageControl : int {
    kPageFormat = 402, kPageArea = 403, kPageOffset = 404, kPageSecondNumber = 405, kPageAddress = 407,
    kPageAreaLabel = 410, kPageOffsetLabel = 411, kPageSecondLabel = 412, kPageOffsetSpin = 417,
    kPageSecondSpin = 418, kPageOffsetSpinLabel = 423, kPageSecondSpinLabel = 424, kPageBitIndex = 428,
    kPageBitLabel = 429, kPageAddressLabel = 414, kPageFormatLabel = 448, kPageNodeLabel = 435, kPageNodeList = 436, kPageWordGroup = 490, kPageWord0 = 491,
    kPageWord1 = 492, kPageByteGroup = 493, kPageByte0 = 494, kPageByte3 = 497,
    // The channel and setpoint group of a member that has them (TenByteMemberWithChannel).
    kPageChannel = 406, kPageChannelLabel = 413, kPageChannelSpin = 419, kPageSetpointGroup = 484,
    kPageSetpointGroupLabel = 485, kPageSetpointGroupSpin = 486,
    // The segment and byte-boolean flag of a segmented member, in the same places.
    kPageSegment = kPageChannel, kPageSegmentLabel = kPageChannelLabel, kPageSegmentSpin = kPageChannelSpin,
    kPageByteBoolean = kPageSetpointGroup, kPageByteBooleanLabel = kPageSetpointGroupLabel,
    kPageByteBooleanSpin = kPageSetpointGroupSpin,
};
// Change codes of a refresh.
inline constexpr int kChangePlain = 0, kChangeFormat = 2, kChangeArea = 6;
// Change codes of the host notification.
inline constexpr int kNotifyAddressText = 1, kNotifyFormatChosen = 2;
inline constexpr UINT kFieldPageNotifyCode = 0xA01;

// The host's page-creation callback: (module, template, parent, procedure,
// creation parameter, cookie) -> its result.
using PageCreateCallback = int (*)(HINSTANCE module, LPCSTR templateName, HWND parent, DLGPROC procedure,
                                   LPARAM parameter, DWORD cookie);

tagFIELDREC* FieldOf(const _tagDEFIELD& context);
int FieldUsageMask(const _tagDEFIELD& context);
LRESULT NotifyFieldPageChange(HWND page, int change);
// The second number stepped (direction 0 up, 1 down, other none) and wrapped
// between the area's first and last number; the format matters to the
// bit-format build only.
LONG SpinBitIndex(WORD model, LONG value, WORD area, int direction, WORD format);
WORD FindSupportedNumericBase(WORD model, WORD displayType, WORD base, WORD format, WORD area, WORD fieldClass);
void LocalDBApplyArea(_tagDEFIELD& context, int change);
BOOL ShowBytePositionControls(HWND page, _tagDEFIELD& context);
BOOL FillLocalDBControls(HWND page, _tagDEFIELD& context, int change);
// The framework's page procedure (what DefineLocalDBProc runs), for a family
// that handles some messages itself and leaves the rest to it.
INT_PTR ReferencePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Fills a combo box with strings base + id of the ids, unless it holds them
// already, and selects `selected`.
void FillCodeList(HWND page, int id, UINT base, const std::vector<LONG>& ids, LONG selected);

// A page start step for networks whose page offers no choice of node that
// would keep a field on a configured one: a field whose node key names no
// configured controller of the context's network is given the first one.
void KeepFieldOnConfiguredNode(_tagDEFIELD& context);

}  // namespace plc
