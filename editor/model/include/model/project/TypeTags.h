// Type tags of the data chunks: two letters in the high 16 bits and a small
// number in the low 16 bits. Two chunks are of the same kind when their tags
// are equal; classes that keep the base tag answer 0.
#pragma once

#include "win32/types.h"

namespace model::tags {

inline constexpr DWORD kNone = 0x00000000;
inline constexpr DWORD kAttributeField = 0x41540046;
inline constexpr DWORD kBitmap = 0x424D0050;
inline constexpr DWORD kBarGraphField = 0x42530046;
inline constexpr DWORD kCharShape = 0x435B0050;
inline constexpr DWORD kColorBox = 0x435E0042;
inline constexpr DWORD kDateField = 0x44550046;
inline constexpr DWORD kPanelDisplay = 0x445B0050;
inline constexpr DWORD kDynGraphicField = 0x445F0046;
inline constexpr DWORD kEditBuffer = 0x45570046;
inline constexpr DWORD kFont = 0x464F0054;
inline constexpr DWORD kField = 0x46570043;
inline constexpr DWORD kGroup = 0x47520020;
inline constexpr DWORD kLine = 0x4C4F0045;
inline constexpr DWORD kMsgTextField = 0x4D570046;
inline constexpr DWORD kMultiLanguageImport = 0x4D5D0044;
inline constexpr DWORD kAlarm = 0x4E4D0045;
inline constexpr DWORD kNumericField = 0x4E5D0046;
inline constexpr DWORD kOval = 0x4F57004C;
inline constexpr DWORD kPage = 0x50470045;
inline constexpr DWORD kPanelReport = 0x50520054;
inline constexpr DWORD kPasswords = 0x50570041;
inline constexpr DWORD kPasswordRecord = 0x50570045;
inline constexpr DWORD kRect = 0x52470054;
inline constexpr DWORD kRecipeMenuField = 0x52530046;
inline constexpr DWORD kSvgObject = 0x53570020;
inline constexpr DWORD kStaticText = 0x535C0054;
inline constexpr DWORD kTouchFolder = 0x54470044;
inline constexpr DWORD kTouchGraphicField = 0x544B0046;
inline constexpr DWORD kTimeField = 0x544D0046;
inline constexpr DWORD kTargetSetup = 0x54570053;
inline constexpr DWORD kTouchCell = 0x54630020;
inline constexpr DWORD kVideoInput = 0x564F0020;
// The touch-object list answers this tag of its own.
inline constexpr DWORD kTouchCellList = 0x54530047;

}  // namespace model::tags
