// The SMS data block the panel reads: built from the plug-in's settings
// before the project is saved or downloaded, and read back after a load or
// an upload. Modems, texts and the password always come from the INI file.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "Sms.h"
#include "plcframework/DriverData.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace plc::sms {
namespace {

// Opens each block that is built. On loading, a block that starts with another value gives up its
// interactive target and nothing more.
constexpr DWORD kMagic = 5229996;
// Two countries, two networks and two numbers without terminators: 2 * (5 + 5 + 12) = 44 bytes.
constexpr std::size_t kTargetEntrySize = 44;
// The offsets are the block's fixed layout and depend on each other: the interactive target fills
// 8 to 51, right up to the password length, and ten alarm targets from 66 end at 66 + 10 * 44 =
// 506, where the node list flag sits.
constexpr std::size_t kInteractiveTarget = 8;
constexpr std::size_t kPasswordLength = 52;
constexpr std::size_t kPassword = 54;
constexpr std::size_t kCounter = 64;
constexpr std::size_t kAlarmTargets = 66;
constexpr std::size_t kNodeListFlag = 506;
// Four slots of 64 bytes end at 856, below the modem records at 900.
constexpr std::size_t kSlots = 600;
constexpr std::size_t kModems = 900;
// Zero bytes kept after the last text.
constexpr std::size_t kTrailer = 8;
constexpr std::size_t kProjectOptionByte = 405;
constexpr WORD kCounterLimit = 127;  // area 12's offsets

// Where a text starts in Target, and its width in the block. The record holds one byte more for
// the terminator.
struct TextWidth { std::size_t inRecord, inEntry; };
constexpr std::array<TextWidth, 6> kWidths = {{
    {offsetof(Target, centreCountry), 5}, {offsetof(Target, centreNetwork), 5}, {offsetof(Target, centreNumber), 12},
    {offsetof(Target, targetCountry), 5}, {offsetof(Target, targetNetwork), 5}, {offsetof(Target, targetNumber), 12}}};

// Low byte first; getWord reads the same order.
void putWord(std::vector<BYTE>& b, std::size_t at, WORD value) {
    b[at] = static_cast<BYTE>(value);
    b[at + 1] = static_cast<BYTE>(value >> 8);
}
WORD getWord(const BYTE* b, std::size_t at) { return static_cast<WORD>(b[at] | b[at + 1] << 8); }

// Copies just the characters present and relies on the block being zero-filled for the rest of
// each entry. A text of full width, such as five digits in a country, has no terminator in the
// block.
void putTarget(std::vector<BYTE>& b, std::size_t at, const Target& target) {
    const auto* record = reinterpret_cast<const char*>(&target);
    for (const TextWidth& w : kWidths) {
        const std::size_t length = strnlen(record + w.inRecord, w.inEntry);
        std::memcpy(b.data() + at, record + w.inRecord, length);
        at += w.inEntry;
    }
}

void getTarget(const BYTE* b, std::size_t at, Target& target) {
    target = {};
    auto* record = reinterpret_cast<char*>(&target);
    for (const TextWidth& w : kWidths) {
        std::memcpy(record + w.inRecord, b + at, w.inEntry);
        // A full-width entry brings no terminator of its own, so one is put in the extra byte the
        // record has for it.
        record[w.inRecord + w.inEntry] = '\0';
        at += w.inEntry;
    }
}

// Tests bits 1 and 2 of the byte as one number: 4 and 5 give 2 and match, 6 gives 3 and does not.
bool nodeListForm(const sPROJECT& project) {
    return ((reinterpret_cast<const BYTE*>(&project)[kProjectOptionByte] >> 1) & 3) == 2;
}

// The counter's register number; one outside area 12 is reported and 0.
WORD counterAddress(const std::string& text) {
    // strtol stops at the first character that is no digit, so "12x" counts as 12. An end pointer
    // still at the start means no number was found; that, a negative value or 128 and up brings
    // the message and 0.
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() && value >= 0 && value <= kCounterLimit) return static_cast<WORD>(value);
    MessageBox(nullptr,
               "Internal Register Address for SMS Counter is invalid and will be reset to 0. Check Controller "
               "Setup and adjust appropriate address",
               "Error", MB_OK | MB_ICONERROR);
    return 0;
}

}  // namespace

std::vector<BYTE> BuildDataBlock(const State& s, bool nodeList) {
    const WORD modems = static_cast<WORD>(s.modelCount - 1);
    // The texts follow the last modem record, so their place moves with the modem count: two
    // modems give 900 + 2 * 95 = 1090.
    const std::size_t textsAt = kModems + modems * kModemRecordSize;
    std::vector<BYTE> b(textsAt + s.texts.size() + kTrailer, 0);
    std::memcpy(b.data(), &kMagic, 4);
    putWord(b, 4, modems);
    // Without texts the word is 0, which cannot be a real position, as the texts start at 900 or
    // later.
    putWord(b, 6, s.hasTexts && !s.texts.empty() ? static_cast<WORD>(textsAt) : 0);
    putTarget(b, kInteractiveTarget, s.targets[0]);
    putWord(b, kPasswordLength, static_cast<WORD>(s.password.size()));
    std::memcpy(b.data() + kPassword, s.password.data(), s.password.size());
    putWord(b, kCounter, counterAddress(s.counterText));
    // Target 0 is the interactive one and has its own place, so alarm target t uses entry t - 1:
    // target 10 starts at 66 + 9 * 44 = 462.
    for (std::size_t t = 1; t < kTargetCount; ++t) putTarget(b, kAlarmTargets + (t - 1) * kTargetEntrySize, s.targets[t]);
    b[kNodeListFlag] = nodeList ? 1 : 0;
    for (std::size_t slot = 0; slot < kSlotCount; ++slot)
        std::memcpy(b.data() + kSlots + slot * kSlotSize, s.slots[slot].data(), kSlotSize);
    for (WORD m = 0; m < modems; ++m) std::memcpy(b.data() + kModems + m * kModemRecordSize, s.modems[m].data(), kModemRecordSize);
    std::memcpy(b.data() + textsAt, s.texts.data(), s.texts.size());
    return b;
}

// The block the load takes: the second protocol's pair when it holds one,
// else the first protocol's slot.
HGLOBAL chosenBlock(const sPROJECT& project, WORD flags) {
    struct Pair { DWORD size; HGLOBAL block; };
    // The second pair is used when both its size and its handle are set; otherwise the choice
    // falls through to the first protocol's slot.
    if (DriverDataSlotOf(flags) == DriverDataSlot::Second)
        if (const auto* pair = win32::resolveAs<Pair>(project.secondDriverData); pair && pair->size && pair->block)
            return pair->block;
    const DWORD size = project.driverDataSize;
    return size != 0 ? HGLOBAL{project.driverData} : HGLOBAL{};
}

// A block the project names but that cannot be read is reported.
bool blockReadable(const sPROJECT& project, WORD flags) {
    const HGLOBAL block = chosenBlock(project, flags);
    // No block at all is no error and brings no message; the load that follows decides what to do.
    if (block == 0) return true;
    // The lock is just a test that the memory can be reached and is released at once.
    if (void* bytes = GlobalLock(block)) {
        GlobalUnlock(block);
        return true;
    }
    MessageBox(nullptr, "Can't open INI file data", "SMS GSM", MB_OK | MB_ICONERROR);
    return false;
}

// Loads in two steps. The first 52 bytes give the interactive target whatever the leading value
// is; the alarm targets, slots and counter need the right value and 900 readable bytes. When a
// step fails, the settings it would have set stay as they were.
void TakeDataBlock(State& s, const sPROJECT& project, WORD flags) {
    if (!blockReadable(project, flags)) return;
    std::array<BYTE, kPasswordLength> head{};
    if (!LoadDriverData(project, flags, head)) return;
    getTarget(head.data(), kInteractiveTarget, s.targets[0]);
    DWORD magic;
    std::memcpy(&magic, head.data(), 4);
    std::array<BYTE, kModems> whole{};
    if (magic != kMagic || !LoadDriverData(project, flags, whole)) return;
    for (std::size_t slot = 0; slot < kSlotCount; ++slot)
        std::memcpy(s.slots[slot].data(), whole.data() + kSlots + slot * kSlotSize, kSlotSize);
    for (std::size_t t = 1; t < kTargetCount; ++t)
        getTarget(whole.data(), kAlarmTargets + (t - 1) * kTargetEntrySize, s.targets[t]);
    // Stored as text without a range check; counterAddress checks it when the next block is built.
    s.counterText = std::to_string(getWord(whole.data(), kCounter));
}

}  // namespace plc::sms

using namespace plc;
using namespace plc::sms;

WIN32_EXPORT bool ExpBeforePrjSaveAndDownload(sPROJECT* project, WORD protocolFlags);
WIN32_EXPORT bool ExpAfterPrjLoadAndUpload(sPROJECT* project, WORD protocolFlags);

bool ExpBeforePrjSaveAndDownload(sPROJECT* project, WORD protocolFlags) {
    // Must come before the modemsRead test, which is set by the reading. Without modem records no
    // block is written and the call returns false.
    EnsureIniRead();
    if (project == nullptr || !state().modemsRead) return false;
    if (DriverDataSlotOf(protocolFlags) == DriverDataSlot::None) return false;
    const std::vector<BYTE> block = BuildDataBlock(state(), nodeListForm(*project));
    return SaveDriverData(*project, protocolFlags, block);
}

bool ExpAfterPrjLoadAndUpload(sPROJECT* project, WORD protocolFlags) {
    if (project == nullptr || DriverDataSlotOf(protocolFlags) == DriverDataSlot::None) return false;
    TakeDataBlock(state(), *project, protocolFlags);
    // True also when TakeDataBlock took nothing, since that function reports no result.
    return true;
}
