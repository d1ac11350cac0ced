// The host's record for a controller plug-in's alarm list dialog (export
// ExecAlarmDlg). Pointers are 32-bit addresses; the two callbacks name blocks
// that hold the function's address. The dialog fills the work buffer and the
// locked alarm table while it runs.
#pragma once

#include <cstddef>

#include "win32/types.h"

#pragma pack(push, 1)
struct AlarmDlgRecord {
    DWORD reserved0;       // 0
    VADDR specialChars;    // 4: block holding int (*)(HWND dialog, int); non-zero: text at +28 chosen
    VADDR start;           // 8: block holding int (*)(); 0 closes the dialog at once
    VADDR display;         // 12: the host's display record (offsets below)
    HGLOBAL workBuffer;    // 16: set by the dialog
    VADDR alarmTable;      // 20: the locked alarm table, set by the dialog
    VADDR project;         // 24: sPROJECT (alarm count at 448, table handle at 450, string folder)
    VADDR specialText;     // 28: the text the special-characters callback leaves
};
#pragma pack(pop)

static_assert(sizeof(AlarmDlgRecord) == 32);
static_assert(offsetof(AlarmDlgRecord, project) == 24);

// The host's display record as the alarm dialog reads it.
inline constexpr std::size_t kDisplayMaxMessageLength = 154;  // u16
inline constexpr std::size_t kDisplayCurrentFont = 216;       // u32 index into the font table
inline constexpr std::size_t kDisplayFontTable = 220;         // u32 entries: blocks holding HFONTs
inline constexpr std::size_t kDisplayMessageFont = 1508;      // u32: block holding the message edit's HFONT
inline constexpr std::size_t kDisplayRecordSize = 1512;
