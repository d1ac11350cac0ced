#include "model/touch/TouchKinds.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "FontRecords.h"
#include "afx/CArchive.h"
#include "sBITMAPTCREC.h"
#include "sTEXTBOXREC.h"
#include "sTIMEBOXREC.h"
#include "sTOUCHARCHIVE.h"
#include "model/touch/MeterInstrumentData.h"
#include "model/touch/OldTouchCellData.h"
#include "model/touch/TouchButtonTail.h"
#include "model/touch/TrendBufferData.h"
#include "model/touch/TrendWndData.h"
#include "win32/memory.h"

namespace model {
namespace {

struct KindEntry {
    UINT recordSize;
    const char* typeName;
};

constexpr std::array<KindEntry, kLastTouchKind + 1> kKinds{{
    {327, "Panel Key"},
    {327, "ASCII Character"},
    {438, "Pushbutton"},
    {585, "Illuminated Pushbutton"},
    {813, "Selector Switch"},
    {480, "Indicator Light"},
    {480, "Generic Command Button"},
    {1031, "Trend Buffer"},
    {825, "Trend Window"},
    {864, "Meter Instrument"},
    {sizeof(sTEXTBOXREC), "Text Box"},
    {sizeof(sTIMEBOXREC), "Time box"},
    {sizeof(sBITMAPTCREC), "Touch cell"},
}};

template <class Record>
Record* RecordOfKind(std::span<BYTE> record) {
    return record.size() < sizeof(Record) ? nullptr : reinterpret_cast<Record*>(record.data());
}

// The addresses may lie unaligned in the packed record: copied, not bound.
void FreeTexts(void* texts, int count) {
    auto* bytes = static_cast<BYTE*>(texts);
    for (int i = 0; i < count; ++i) {
        VADDR text = 0;
        std::memcpy(&text, bytes + i * sizeof(VADDR), sizeof text);
        win32::heapFree(text);
        std::memset(bytes + i * sizeof(VADDR), 0, sizeof text);
    }
}

// The kind regions with blocks of their own; other kinds own only the text
// here (their regions come with their own classes).
void FreeKindRegion(int kind, std::span<BYTE> record) {
    if (kind >= kTouchPanelKey && kind <= kTouchIndicatorLight) {
        if (record.size() >= GetTouchRecordSize(kind))
            FreeTouchButtonRecordOfKind(*reinterpret_cast<sTOUCHREC*>(record.data()), kind);
    } else if (kind == kTouchGenericButton) {
        if (auto* button = RecordOfKind<sOLDTOUCHREC>(record)) COldTouchCellData::FreeRecord(*button);
    } else if (kind == kTouchTrendBuffer) {
        if (auto* buffer = RecordOfKind<sTRENDBUFREC>(record)) CTrendBufferData::FreeRecord(*buffer);
    } else if (kind == kTouchTrendWindow) {
        if (auto* window = RecordOfKind<sTRENDWNDREC>(record)) CTrendWndData::FreeRecord(*window);
    } else if (kind == kTouchMeter) {
        if (auto* meter = RecordOfKind<sMETERREC>(record)) CMeterInstrumentData::FreeRecord(*meter);
    } else if (kind == kTouchTextBox) {
        if (auto* box = RecordOfKind<sTEXTBOXREC>(record)) FreeTexts(box->lines, TEXTBOX_LINES);
    } else if (kind == kTouchTimeBox) {
        if (auto* box = RecordOfKind<sTIMEBOXREC>(record)) {
            FreeTexts(&box->variableName, 1);
            FreeTexts(box->texts, TIMEBOX_TEXTS);
        }
    } else if (kind == kTouchBitmap) {
        if (auto* object = RecordOfKind<sBITMAPTCREC>(record)) {
            FreeTexts(&object->name, 1);
            if (object->dib) GlobalFree(object->dib);
            object->dib = 0;
        }
    }
}

int CountedWidth(bool a, bool b, bool c) {
    const int items = int{a} + int{b} + int{c};
    return items == 0 ? 0 : items * 2 + (items - 1);
}

}  // namespace

UINT GetTouchRecordSize(int kind) {
    return kind >= 0 && kind <= kLastTouchKind ? kKinds[static_cast<std::size_t>(kind)].recordSize : 0;
}

std::string GetTouchTypeName(int kind) {
    return kind >= 0 && kind <= kLastTouchKind ? kKinds[static_cast<std::size_t>(kind)].typeName : "";
}

int ClampStateCount(int count) { return std::clamp(count, 0, TOUCHREC_STATES); }

void WriteTouchArchiveBlock(CArchive& ar, const sTOUCHREC& record) {
    sTOUCHARCHIVE block{};
    block.kind = record.head.type;
    block.style = record.style;
    block.revision = record.revision;
    block.column = static_cast<WORD>(record.column);
    block.row = static_cast<WORD>(record.row);
    block.width = static_cast<WORD>(record.width);
    block.height = static_cast<WORD>(record.height);
    block.word272 = record.word272;
    block.textBackground = record.textBackground;
    block.attributes = record.attributes;
    block.colourB = record.colourB;
    block.buttonColour2 = record.buttonColour2;
    block.buttonColour1 = record.buttonColour1;
    block.colourA = record.colourA;
    sLOGFONT32 font{};
    std::memcpy(&font, record.logFont, sizeof font);
    std::memcpy(block.font16, LogFont32to16(&font), sizeof block.font16);
    block.foreground = record.foreground;
    block.background = record.background;
    block.verticalAlign = record.verticalAlign;
    block.horizontalAlign = record.horizontalAlign;
    ar.Write(&block, sizeof block);
    ar << LONG{0} << LONG{0};
}

void ReadTouchArchiveBlock(CArchive& ar, sTOUCHREC& record) {
    sTOUCHARCHIVE block{};
    if (ar.Read(&block, sizeof block) != sizeof block) AfxThrowArchiveException(CArchiveException::endOfFile);
    record.head.type = static_cast<BYTE>(block.kind);
    record.style = block.style;
    record.revision = block.revision;
    record.column = block.column;
    record.row = block.row;
    record.width = block.width;
    record.height = block.height;
    record.word272 = block.word272;
    record.textBackground = block.textBackground;
    record.attributes = block.attributes;
    record.colourB = block.colourB;
    record.buttonColour2 = block.buttonColour2;
    record.buttonColour1 = block.buttonColour1;
    record.colourA = block.colourA;
    sLOGFONT16 font{};
    std::memcpy(&font, block.font16, sizeof font);
    std::memcpy(record.logFont, LogFont16to32(&font), sizeof record.logFont);
    record.foreground = block.foreground;
    record.background = block.background;
    record.verticalAlign = block.verticalAlign;
    record.horizontalAlign = block.horizontalAlign;
    LONG reserved[2];
    ar >> reserved[0] >> reserved[1];
}

void FreeTouchTextBuffer(sTOUCHREC& record) {
    win32::heapFree(record.text);
    record.text = 0;
}

void FreeTouchRecord(VADDR address) {
    if (address == 0) return;
    if (auto record = win32::resolve(address); !record.empty()) ReleaseTouchRecordBlocks(record, record[0]);
    win32::heapFree(address);
}

void ReleaseTouchRecordBlocks(std::span<BYTE> record, int kind) {
    auto* touch = RecordOfKind<sTOUCHREC>(record);
    if (!touch) return;
    FreeTouchTextBuffer(*touch);
    FreeKindRegion(kind, record);
}

void AlignCopy(char* target, int targetLength, const char* text, int textLength, int mode) {
    if (targetLength <= 0 || textLength <= 0) return;
    const int count = std::min(targetLength, textLength);
    const int spare = targetLength - count;
    const int excess = textLength - count;
    switch (mode) {
    case 1: std::memcpy(target, text, static_cast<std::size_t>(count)); break;
    case 2: std::memcpy(target + spare / 2, text + excess / 2, static_cast<std::size_t>(count)); break;
    case 3: std::memcpy(target + spare, text + excess, static_cast<std::size_t>(count)); break;
    default: break;
    }
}

std::string CentreTextInWidth(std::string_view text, int width) {
    std::string line(static_cast<std::size_t>(std::max(width, 0)), ' ');
    AlignCopy(line.data(), width, text.data(), static_cast<int>(text.size()), 2);
    return line;
}

Size GetTimeBoxTextSize(WORD items, LONG placement) {
    const int date = CountedWidth(items & TIMEBOX_DAY, items & TIMEBOX_MONTH, items & TIMEBOX_YEAR);
    int time = CountedWidth(items & TIMEBOX_HOURS, items & TIMEBOX_MINUTES, items & TIMEBOX_SECONDS);
    if ((items & TIMEBOX_12_HOUR) && time != 0) time += 3;
    switch (placement) {
    case TIMEBOX_DATE_FIRST:
    case TIMEBOX_TIME_FIRST: return {date + time + (date > 0 && time > 0 ? 1 : 0), 1};
    case TIMEBOX_DATE_ABOVE:
    case TIMEBOX_TIME_ABOVE:
        if (date > 0 || time > 0) return {std::max(date, time), 2};
        return {0, 1};
    default: return {date + time, 1};
    }
}

}  // namespace model
