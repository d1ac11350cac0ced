/*
 * Keeps alarm classes as binary images with a separate name, and the list that moves them to and
 * from a heap table whose address sits in the panel's alarm extension. Colours are held as palette
 * bytes, so they mean something only together with a colour mode. Normalize ties bytes, 256-colour
 * flag and mode to the current display record, and AdaptToPanel translates the bytes when the
 * panel changes. The list owns its groups. It fills itself from the extension or, record by
 * record, through FindOrCreate, which merges records with equal attributes into one class.
 */
#include "model/alarms/AlarmGroupData.h"

#include <cstdio>
#include <cstring>

#include "model/AlarmResource.h"
#include "ProjectRecordOffsets.h"
#include "model/project/ModelStrings.h"
#include "model/panel/PanelDisplayData.h"
#include "model/alarms/AlarmPanel.h"
#include "modelservices/PanelPalette.h"
#include "win32/memory.h"

IMPLEMENT_DYNCREATE(CAlarmGroupData, CDataChunk)

using namespace model::alarms;
using projectrecord::readField;
using projectrecord::writeField;

namespace {

// Says that the four colour bytes index the deep palette rather than the sixteen-colour one.
constexpr WORD kFlag256Colours = 0x1000;
// The table is a class count at byte 0 and the address of the record array at byte 4.
constexpr std::size_t kClassTableSize = 8;

void SetFlag(WORD& flags, WORD bit, bool on) { flags = static_cast<WORD>(on ? flags | bit : flags & ~bit); }

// Record byte 0 bits 0-4 and 6 and word-4 bits 8-11 decide a match.
constexpr BYTE kMatchedAttributes = 0x5F;
// The 256-colour bit 0x1000 lies outside this mask, so a class that Normalize has flagged can
// still match a record without the flag.
constexpr WORD kMatchedFlags = 0x0F00;

// Compares raw palette bytes. With attribute bit 0x40 all four bytes count, otherwise just the
// first pair. Zeros in the bytes that count match any class: {0,0,5,0} matches everything without
// bit 0x40, but needs four equal bytes with it.
bool ColoursMatch(const CAlarmGroupData& group, const sALARMREC16& record) {
    const BYTE* own = reinterpret_cast<const BYTE*>(&group.GetImage()) + offsetof(sALARMCLASS, textColour);
    const BYTE* colours = record.colours;
    if (record.attributes & 0x40) {
        const bool allZero = !colours[0] && !colours[1] && !colours[2] && !colours[3];
        return allZero || std::memcmp(own, colours, 4) == 0;
    }
    return (!colours[0] && !colours[1]) || (own[0] == colours[0] && own[1] == colours[1]);
}

bool Matches(const CAlarmGroupData& group, const sALARMREC16& record) {
    const sALARMCLASS& image = group.GetImage();
    // XOR leaves the differing bits. Attributes 0x41 and 0x61 differ in 0x20 alone, which the mask
    // drops, so they match.
    if ((image.attributes ^ record.attributes) & kMatchedAttributes) return false;
    if ((image.flags ^ record.flags) & kMatchedFlags) return false;
    if (!HasEnhancedAlarms(model::CurrentDisplayRecord())) return true;
    return ColoursMatch(group, record);
}

std::string WarningName(int number) {
    std::string format = model::LoadModelString(IDS_ALARM_WARNING_FORMAT);
    // The fallback turns number 3 into "Warning_3".
    if (format.empty()) format = "Warning_%d";
    char text[64];
    std::snprintf(text, sizeof text, format.c_str(), number);
    return text;
}

}  // namespace

// ---- CAlarmGroupData -----------------------------------------------------

CAlarmGroupData::CAlarmGroupData(const std::string& name) : name_(name) { Normalize(); }

void CAlarmGroupData::LoadFromRecord(const sALARMCLASS& record) {
    std::memcpy(&image_, &record, 64);
    image_.extra = record.extra;
    // The name field may be full and carry no NUL, as StoreToRecord writes it, so the length stops
    // at the field's end.
    name_.assign(record.name, strnlen(record.name, sizeof record.name));
    Normalize();
}

void CAlarmGroupData::LoadFromRecord16(const sALARMREC16& record) {
    image_ = {};
    image_.attributes = record.attributes & 0x7F;
    image_.classByte = record.classByte;
    // Keeps the high byte alone: 0x1234 becomes 0x1200.
    image_.flags = record.flags & 0xFF00;
    image_.word40 = record.word6;
    image_.word44 = record.word10;
    const bool enhanced = HasEnhancedAlarms(model::CurrentDisplayRecord());
    // Colour bytes without the flag are sixteen-colour indices. On a deep colour panel they go
    // through the real colour to a deep index, since the same number names a different entry
    // there.
    if (enhanced && !(record.flags & kFlag256Colours) && IsDeepColourPanel()) {
        const model::PanelPalette& palette = model::CurrentPanelPalette();
        for (int i = 0; i < 4; ++i) {
            const LONG colour = palette.GetPaletteColor(record.colours[i], kModeSixteen);
            Colours()[i] = static_cast<BYTE>(palette.GetPaletteIndex(colour, kModeDeep));
        }
        image_.flags |= kFlag256Colours;
    } else {
        std::memcpy(Colours(), record.colours, 4);
    }
    // Without enhanced alarms the record's bytes stay as they are, zero pairs included, and
    // colourMode_ is not updated.
    if (enhanced) Normalize();
}

// Copies the image but neither name_ nor colourMode_.
void CAlarmGroupData::Assign(const CAlarmGroupData& other) {
    std::memcpy(&image_, &other.image_, 64);
    image_.extra = other.image_.extra;
}

void CAlarmGroupData::StoreToRecord(sALARMCLASS& record) const {
    std::memcpy(&record, &image_, 64);
    record.extra = image_.extra;
    // The stored flag follows the mode of the last Normalize and overrides the bit copied from the
    // image.
    SetFlag(record.flags, kFlag256Colours, colourMode_ == kModeDeep);
    // The first 32 bytes of the name: a longer name is stored without NUL.
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, name_.data(), std::min(name_.size(), sizeof record.name));
}

// Slots 0 to 3 are text, back, acknowledged text and acknowledged back; the slot is not checked.
// The mode comes from the current display record, not from colourMode_.
LONG CAlarmGroupData::ColourAt(int slot) const {
    return model::CurrentPanelPalette().GetPaletteColor(Colours()[slot], GetColourMode(model::CurrentDisplayRecord()));
}

int CAlarmGroupData::SetColourAt(int slot, LONG colour) {
    const int index = model::CurrentPanelPalette().GetPaletteIndex(colour, GetColourMode(model::CurrentDisplayRecord()));
    Colours()[slot] = static_cast<BYTE>(index);
    // Returns the palette's index before it was narrowed to the stored byte.
    return index;
}

LONG CAlarmGroupData::GetTextColor() const { return ColourAt(0); }
LONG CAlarmGroupData::GetBackColor() const { return ColourAt(1); }
LONG CAlarmGroupData::GetAckTextColor() const { return ColourAt(2); }
LONG CAlarmGroupData::GetAckBackColor() const { return ColourAt(3); }
int CAlarmGroupData::SetTextColor(LONG colour) { return SetColourAt(0, colour); }
int CAlarmGroupData::SetBackColor(LONG colour) { return SetColourAt(1, colour); }
int CAlarmGroupData::SetAckTextColor(LONG colour) { return SetColourAt(2, colour); }
int CAlarmGroupData::SetAckBackColor(LONG colour) { return SetColourAt(3, colour); }

BYTE CAlarmGroupData::GetColourMode(const sDISPLAYREC& record) { return ClassColourMode(record); }

void CAlarmGroupData::Normalize() {
    const sDISPLAYREC& current = model::CurrentDisplayRecord();
    const BYTE mode = GetColourMode(current);
    SetFlag(image_.flags, kFlag256Colours, mode == kModeDeep && HasEnhancedAlarms(current));
    for (int pair = 0; pair < 4; pair += 2) {
        // A pair of zeros would draw text in its own background colour, so it becomes black on
        // white. {0,0,5,7} keeps 5 and 7 and changes the first pair.
        if (Colours()[pair] == 0 && Colours()[pair + 1] == 0) {
            Colours()[pair] = static_cast<BYTE>(PanelBlackIndex(mode));
            Colours()[pair + 1] = static_cast<BYTE>(PanelWhiteIndex(mode));
        }
    }
    // Comes last so that it overrides whatever the pairs held.
    if (mode == kModeMonochrome) {
        const BYTE mono[4] = {0, 15, 0, 15};
        std::memcpy(Colours(), mono, 4);
    }
    // Remembered so that AdaptToPanel can read these bytes in the mode they were written for.
    colourMode_ = mode;
}

BOOL CAlarmGroupData::AdaptToPanel(model::PavimoDocServices*, const sDISPLAYREC& newRecord, int) {
    const BYTE newMode = GetColourMode(newRecord);
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    LONG colours[4];
    // The real colours are fetched with the old mode before any byte is overwritten.
    for (int i = 0; i < 4; ++i) colours[i] = palette.GetPaletteColor(Colours()[i], colourMode_);
    if (HasEnhancedAlarms(model::CurrentDisplayRecord()) && IsColourDisplay(newRecord)) {
        const bool toDeep = newMode == kModeDeep && IsDeepColourPanel();
        // For other target modes the bytes stay, and Normalize alone adjusts them.
        if (toDeep || newMode == kModeSixteen) {
            for (int i = 0; i < 4; ++i) Colours()[i] = static_cast<BYTE>(palette.GetPaletteIndex(colours[i], newMode));
            SetFlag(image_.flags, kFlag256Colours, toDeep);
        }
    }
    // Takes its mode from the current display record, not from newRecord.
    Normalize();
    return TRUE;
}

// ---- CAlarmGroupVector ---------------------------------------------------

void CAlarmGroupVector::DeleteAll() {
    for (CAlarmGroupData* group : *this) delete group;
    clear();
}

int CAlarmGroupVector::LoadFromExtension(std::span<BYTE> extension) {
    // The old groups go first, so a return of 0 leaves an empty list and earlier group pointers
    // are dead.
    DeleteAll();
    if (extension.size() < model::alarmext::kMinimumSize) return 0;
    const VADDR table = readField<DWORD>(extension.data(), model::alarmext::kClassTable);
    const auto tableBytes = win32::resolve(table, kClassTableSize);
    if (tableBytes.empty()) return 0;
    const DWORD count = readField<DWORD>(tableBytes.data(), 0);
    const VADDR records = readField<DWORD>(tableBytes.data(), 4);
    if (count == 0) return 0;
    // A count beyond the records the array holds loads no class.
    const auto recordBytes = win32::resolve(records, static_cast<std::size_t>(count) * sizeof(sALARMCLASS));
    if (recordBytes.empty()) return 0;
    for (DWORD i = 0; i < count; ++i) {
        sALARMCLASS record;
        std::memcpy(&record, recordBytes.data() + i * sizeof(sALARMCLASS), sizeof record);
        push_back(new CAlarmGroupData(record));
    }
    return static_cast<int>(count);
}

void CAlarmGroupVector::FreeClassTable(std::span<BYTE> extension) {
    if (extension.size() < model::alarmext::kMinimumSize) return;
    const VADDR table = readField<DWORD>(extension.data(), model::alarmext::kClassTable);
    const auto tableBytes = win32::resolve(table, kClassTableSize);
    // The record array must be freed before the table, which holds its address.
    if (!tableBytes.empty()) {
        const VADDR records = readField<DWORD>(tableBytes.data(), 4);
        if (records) win32::heapFree(records);
    }
    if (table) win32::heapFree(table);
    writeField<DWORD>(extension.data(), model::alarmext::kClassTable, 0);
}

bool CAlarmGroupVector::StoreToExtension(std::span<BYTE> extension) const {
    if (extension.size() < model::alarmext::kMinimumSize) return false;
    // The old table is gone from here on, so a failed allocation leaves the extension with no
    // class table.
    FreeClassTable(extension);
    const VADDR table = win32::heapCalloc(kClassTableSize);
    if (!table) return false;
    VADDR records = 0;
    if (!empty()) {
        records = win32::heapCalloc(size() * sizeof(sALARMCLASS));
        if (!records) {
            win32::heapFree(table);
            return false;
        }
        const auto bytes = win32::resolve(records, size() * sizeof(sALARMCLASS));
        for (std::size_t i = 0; i < size(); ++i) {
            // Zeroed so that bytes StoreToRecord does not write are stored as 0.
            sALARMCLASS record{};
            (*this)[i]->StoreToRecord(record);
            std::memcpy(bytes.data() + i * sizeof record, &record, sizeof record);
        }
    }
    const auto tableBytes = win32::resolve(table, kClassTableSize);
    writeField<DWORD>(tableBytes.data(), 0, static_cast<DWORD>(size()));
    writeField<DWORD>(tableBytes.data(), 4, records);
    // Linked last, when count and records are complete.
    writeField<DWORD>(extension.data(), model::alarmext::kClassTable, table);
    return true;
}

CAlarmGroupData* CAlarmGroupVector::FindByNumber(int number) const {
    for (CAlarmGroupData* group : *this)
        if (group && group->GetClassNumber() == number) return group;
    return nullptr;
}

CAlarmGroupData* CAlarmGroupVector::FindByName(const std::string& name) const {
    for (CAlarmGroupData* group : *this)
        if (group && group->GetName() == name) return group;
    return nullptr;
}

// Returns the first matching class or a new one; the list owns both.
CAlarmGroupData* CAlarmGroupVector::FindOrCreate(const sALARMREC16& record) {
    for (CAlarmGroupData* group : *this)
        if (group && Matches(*group, record)) return group;
    // Starts at the list size and climbs until number and name are both free. With classes 0, 1
    // and 3 it tries 3, finds it taken and uses 4, unless some class is already named that way.
    int number = static_cast<int>(size());
    while (FindByNumber(number) || FindByName(WarningName(number))) ++number;
    auto* group = new CAlarmGroupData(record);
    group->SetClassNumber(static_cast<WORD>(number));
    group->SetName(WarningName(number));
    push_back(group);
    return group;
}

std::string CAlarmGroupVector::GetNamesText() const {
    // Each name ends with a newline, the last one too; an empty list gives an empty string.
    std::string names;
    for (const CAlarmGroupData* group : *this) names += group->GetName() + "\n";
    return names;
}

BOOL CAlarmGroupVector::AdaptToPanel(model::PavimoDocServices* document, const sDISPLAYREC& newRecord, int flag) {
    for (CAlarmGroupData* group : *this)
        if (group) group->AdaptToPanel(document, newRecord, flag);
    return TRUE;
}
