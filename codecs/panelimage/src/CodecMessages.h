// The codec's message boxes: texts of its own string table, the product name
// of the about-box library as the caption of error boxes.
#pragma once

#include <string>

#include "win32/messagebox.h"
#include "win32/types.h"

namespace saveget {

inline constexpr UINT kMessageCantLoadDriver = 500;
inline constexpr UINT kMessageCantFindExport = 501;
inline constexpr UINT kMessageBadDriver = 502;
inline constexpr UINT kMessageNotEnoughMemory = 503;
inline constexpr UINT kMessageRecipeMemory = 504;
inline constexpr UINT kMessageTransferAborted = 506;
inline constexpr UINT kMessageForthFileMissing = 2304;
inline constexpr UINT kMessageForthFileCantOpen = 2305;
inline constexpr UINT kMessageForthFileReadError = 2306;
inline constexpr UINT kMessageForthFileTooLong = 2307;
inline constexpr UINT kMessageForthFileEmpty = 2308;
inline constexpr UINT kMessageForthFileCantCreate = 2309;
inline constexpr UINT kMessageForthFileWriteError = 2310;
inline constexpr UINT kMessageForthFilePartial = 2311;
inline constexpr UINT kMessageForthNotEnabled = 2312;
inline constexpr UINT kMessageRecipeParameterSets = 2400;
inline constexpr UINT kMessageWrongProjectData = 2401;
inline constexpr UINT kMessageTooManyStatusIndices = 2402;
inline constexpr UINT kMessageSpecialPageValuesDiffer = 2403;
inline constexpr UINT kMessageNoCharacterCell = 2404;

// A text of the codec's string table; empty when it has none.
std::string CodecString(UINT id);
// String 101 of "PavAbout.dll" (loaded and freed again); empty without it.
std::string ProductCaption();
// An error of the pass: the text with the product caption, no owner.
void ShowPassError(const std::string& text);
// A text of the string table with an empty caption.
void ShowCodecMessage(UINT id, UINT icon);

}  // namespace saveget
