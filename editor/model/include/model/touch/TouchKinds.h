// The touch kinds (record byte 0) with their image record sizes and type
// names, the archive block of the common part, the release of touch records
// by kind, and the text placement helpers the touch objects share.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "modelservices/Geometry.h"
#include "sTOUCHREC.h"
#include "pavimomodel_export.h"

class CArchive;

namespace model {

enum TouchKind : BYTE {
    kTouchPanelKey = 0,
    kTouchAsciiKey = 1,
    kTouchPushButton = 2,
    kTouchIlluminatedButton = 3,
    kTouchSelectorSwitch = 4,
    kTouchIndicatorLight = 5,
    kTouchGenericButton = 6,
    kTouchTrendBuffer = 7,
    kTouchTrendWindow = 8,
    kTouchMeter = 9,
    kTouchTextBox = 10,
    kTouchTimeBox = 11,
    kTouchBitmap = 12,
};
inline constexpr int kLastTouchKind = kTouchBitmap;

// The size of a kind's record in the project image; 0 for an undefined kind.
PAVIMOMODEL_EXPORT UINT GetTouchRecordSize(int kind);
// The kind's type name (the base's "Touch cell" for the bitmap touch object);
// empty for an undefined kind.
PAVIMOMODEL_EXPORT std::string GetTouchTypeName(int kind);

// A state count read from a record, held to the TOUCHREC_STATES slots of the
// per-state arrays it indexes.
PAVIMOMODEL_EXPORT int ClampStateCount(int count);

// Writes the 85-byte archive block of the common part and its 8 reserved
// zero bytes; reading takes the block into the record and skips the 8 bytes.
PAVIMOMODEL_EXPORT void WriteTouchArchiveBlock(CArchive& ar, const sTOUCHREC& record);
PAVIMOMODEL_EXPORT void ReadTouchArchiveBlock(CArchive& ar, sTOUCHREC& record);

// Releases the text at 260 and clears its address.
void FreeTouchTextBuffer(sTOUCHREC& record);
// Releases the blocks a record of the image owns by its kind, then the
// record block; nothing for 0. A record of a kind this model does not know
// the region of releases its text and the block.
PAVIMOMODEL_EXPORT void FreeTouchRecord(VADDR record);
// Releases the blocks a record of `kind` owns (the text at 260 and the
// kind's own texts, pictures and arrays) and clears their addresses; the
// record itself stays. Bytes too short for the kind's parts are left alone.
void ReleaseTouchRecordBlocks(std::span<BYTE> record, int kind);

// Copies min(lengths) characters of text into target: mode 1 from the start,
// 2 centred, 3 right-aligned; other modes copy nothing.
PAVIMOMODEL_EXPORT void AlignCopy(char* target, int targetLength, const char* text, int textLength, int mode);
// One line of `width` characters with text centred into it; spaces around.
PAVIMOMODEL_EXPORT std::string CentreTextInWidth(std::string_view text, int width);

// The size in characters of a time box's text from its items and placement.
PAVIMOMODEL_EXPORT Size GetTimeBoxTextSize(WORD items, LONG placement);

}  // namespace model
