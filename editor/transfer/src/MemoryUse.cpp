/*
 * Works out how full a panel would be with a project and words the message for the first limit
 * that is passed. EvaluateMemoryUse drives this: PanelLimits settles ROM size, driver and external
 * memory, the percentage helpers fill a MemoryEvaluation, and FirstWarning runs last because it
 * reads those percentages. Percentages are whole numbers rounded down, and above 100 means
 * exceeded. MemoryCheckState carries a ROM override in and the last percentage, the excess flag
 * and the warning text out. Separate helpers format sizes for display and read backup memory and
 * bitmap facts from raw project bytes.
 */
#include "transfer/MemoryUse.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ProjectRecordOffsets.h"
#include "sPROJECT.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace transfer {

namespace {

constexpr DWORD kRomUnit = 32768;
constexpr DWORD kDefaultRomSize = 851968;
constexpr DWORD kMegabyte = 1048576;
constexpr DWORD kKilobyte = 1024;
// An external-memory project without extras is counted with this much.
constexpr DWORD kExternalExtrasFloor = 8388608;
constexpr int kLeastDynamicBitmapLimit = 2047;
// A ROM of 32 banks or more holds its driver apart from the project.
constexpr BYTE kDriverApartFromBanks = 32;

// Project bytes the check reads.
constexpr std::size_t kBackupMemoryByte = 414;
constexpr BYTE kBackupMemoryBits = 0xC0;
constexpr DWORD kBackupMemorySize = 131072;
constexpr std::size_t kBitmapCount = 716;
constexpr std::size_t kBitmapTable = 722;
constexpr std::size_t kBitmapEntrySize = 31;

const char* const kProjectExceeded =
    "Memory limit exceeded. You must reduce project size by deleting data (SHIFT-F7 deletes project pages).";
const char* const kUserMemoryExceeded = "User memory size exceeded.  Please reduce the used memory size to %ld.";
const char* const kGraphicsExceeded = "Graphic memory limit exceeded. You must reduce graphic size to %ld.";
const char* const kRecipeExceeded = "Recipe memory limit exceeded. You must reduce recipe size to %ld bytes.";
const char* const kStaticBitmapsExceeded = "You have %d static bitmaps. Only %d bitmaps allowed.";
const char* const kDynamicBitmapsExceeded = "You have %d dynamic bitmaps. Only %d bitmaps allowed.";
const char* const kBackupMemoryText = "Recipe and Events Back up memory is not support by this panel.";

// The format must match its arguments, as snprintf cannot convert them; callers therefore cast a
// DWORD to long for %ld and to int for %d.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    // snprintf cuts a text after 255 characters, so a very long label shortens its line.
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// value x 100 / limit in the dialog's arithmetic; 0 for a limit of 0.
int Percent(unsigned long long value, unsigned long long limit, MemoryArithmetic arithmetic) {
    if (limit == 0) return 0;
    // The two modes can differ by one, because the division comes first here: 29 of 100 gives
    // 28.999... and is cut to 28, while the integer branch gives 29.
    if (arithmetic == MemoryArithmetic::FloatingPoint)
        return static_cast<int>(static_cast<double>(value) / static_cast<double>(limit) * 100.0);
    return static_cast<int>(value * 100 / limit);
}

// A percentage of exactly 100 that stands for more than the limit reads 101.
int OverAtHundred(int percent, bool over) { return percent == 100 && over ? 101 : percent; }

// Rounds up to a multiple of unit: 100000 with a unit of 65536 becomes 131072. A unit of 0 leaves
// the value as it is.
unsigned long long RoundUp(unsigned long long value, unsigned long long unit) {
    return unit == 0 ? value : (value + unit - 1) / unit * unit;
}

struct Limits {
    DWORD rom = 0;
    DWORD available = 0;
    DWORD driver = 0;
};

// The ROM size and the memory the panel offers; false when the project has
// neither external memory nor a ROM size.
bool PanelLimits(const MemoryPanel& panel, MemoryCheckState& state, Limits& limits) {
    // The exchange uses up the override, so it serves one evaluation. It is consumed even when the
    // panel has no external memory, although only the external branch applies it.
    const DWORD override = state.romSizeOverride.exchange(0);
    limits.driver = panel.driverSize;
    if (panel.externalMemoryCode != 0) {
        // Only 96 percent of the external memory is offered: code 4 stands for 16777216 bytes, of
        // which 16106127 remain.
        limits.available = static_cast<DWORD>(static_cast<double>(ExternalMemorySize(panel.externalMemoryCode)) * 0.96);
        limits.rom = override != 0 ? override : GetPanelRomSize(panel.romBanks);
        return true;
    }
    if (panel.romBanks == 0) return false;
    // Each bank counts 32768 bytes, so 5 banks give 163840. From 32 banks on, the driver is
    // dropped from the sum.
    limits.rom = panel.romBanks * kRomUnit;
    if (panel.romBanks >= kDriverApartFromBanks) limits.driver = 0;
    return true;
}

// Percentage of the ROM taken by the project, never below 1. A ROM size of 0 reads 101, which
// FirstWarning treats as exceeded.
int ProjectPercent(const sMEMORYUSE& r, const MemoryPanel& panel, const Limits& limits, MemoryArithmetic arithmetic) {
    const unsigned long long rom = limits.rom;
    if (rom == 0) return 101;
    int percent;
    if (panel.support256ColorOnly) {
        const unsigned long long image = r.countedImageSize;
        // Whole blocks of the model; a model without a block size rounds
        // nothing.
        const unsigned long long blockBytes = panel.blockSize > 0 ? (panel.blockSize + 1ull) * kRomUnit : 0;
        // Only the integer arithmetic rounds the image up to whole blocks; the floating-point one
        // takes it as it is.
        const unsigned long long rounded = arithmetic == MemoryArithmetic::Integer ? RoundUp(image, blockBytes) : image;
        const unsigned long long whole = rounded + r.extraSize + limits.driver;
        const unsigned long long plain = image + r.extraSize;
        // Rounding and driver show up only once they fill the ROM. With 5 banks (163840), a block
        // of 65536 and an image of 100000, a driver of 20000 makes 151072, which fits, so the
        // plain 61 percent is shown. A driver of 40000 makes 171072 and the result is 104.
        percent = whole < rom ? Percent(plain, rom, arithmetic) : Percent(whole, rom, arithmetic);
        percent = OverAtHundred(percent, plain * 100 > rom);
    } else {
        percent = OverAtHundred(Percent(r.countedImageSize, rom, arithmetic), r.imageSize * 100ull > rom);
    }
    return percent < 2 ? 1 : percent;
}

void EvaluateExternalMemory(sMEMORYUSE r, const MemoryPanel& panel, const Limits& limits, MemoryArithmetic arithmetic,
                            MemoryEvaluation& result) {
    // The record is passed by value, so the assumed extras stay inside this function and the
    // caller's record keeps its 0.
    if (r.extraSize == 0) r.extraSize = kExternalExtrasFloor;
    result.projectImage = OverAtHundred(Percent(r.countedImageSize, limits.rom, arithmetic), r.countedImageSize > limits.rom);
    result.project = OverAtHundred(result.projectImage, r.imageSize > limits.rom);
    // The leading 0ull makes the whole sum 64-bit. The percentage uses the full sum; only the
    // usedMemory field is capped at the largest DWORD.
    unsigned long long used = 0ull + r.extraSize + r.imageSize + limits.driver;
    if (panel.mipsFiles) used += panel.mipsFilesSize;
    if (panel.largeRecipeSupport) used += r.largeRecipeSize;
    result.usedMemory = static_cast<DWORD>(std::min<unsigned long long>(used, 0xFFFFFFFFull));
    result.graphics = limits.available != 0 ? Percent(used, limits.available, arithmetic) : 101;
}

void EvaluateBitmaps(const MemoryPanel& panel, MemoryArithmetic arithmetic, MemoryEvaluation& result) {
    if (panel.maxNumBitmaps > 0)
        result.staticBitmaps = OverAtHundred(Percent(panel.staticBitmaps, panel.maxNumBitmaps, arithmetic),
                                             panel.staticBitmaps > panel.maxNumBitmaps);
    if (!panel.dynamicBitmapsUsed) return;
    // FirstWarning repeats this limit for its message, so the two expressions must stay equal.
    const int dynamicLimit = std::max(panel.maxNumBitmaps, kLeastDynamicBitmapLimit);
    result.dynamicBitmaps = OverAtHundred(Percent(panel.dynamicBitmaps, dynamicLimit, arithmetic),
                                          panel.dynamicBitmaps > dynamicLimit);
    // Counts one index entry per dynamic bitmap for each language after the first: 200 bitmaps in
    // 3 languages need 400. With one language the product is 0 and the index check is skipped.
    const long long indexEntries = static_cast<long long>(panel.dynamicBitmaps) * (panel.languageCount - 1);
    if (panel.maxBitmapsIndexTable > 0 && indexEntries > 0)
        result.bitmapIndex = OverAtHundred(Percent(indexEntries, panel.maxBitmapsIndexTable, arithmetic),
                                           indexEntries > panel.maxBitmapsIndexTable);
}

// Returns one message at most, in the order of the tests; later excesses stay visible only in
// their percentages. An empty string means that no limit was passed.
std::string FirstWarning(const sMEMORYUSE& r, const MemoryPanel& panel, MemoryEvaluation& result) {
    if (result.projectImage > 100 || result.project > 100) {
        result.projectTooLarge = true;
        return kProjectExceeded;
    }
    if (result.graphics > 100) {
        // Without external memory the graphics percentage was taken against one megabyte, so the
        // message names that limit.
        const long limit = static_cast<long>(result.externalMemory ? result.availableMemory : kMegabyte);
        return Format(panel.mipsFiles ? kUserMemoryExceeded : kGraphicsExceeded, limit);
    }
    if (result.recipe > 100) return Format(kRecipeExceeded, static_cast<long>(r.recipeLimit));
    if (result.staticBitmaps > 100) return Format(kStaticBitmapsExceeded, panel.staticBitmaps, panel.maxNumBitmaps);
    const int dynamicLimit = std::max(panel.maxNumBitmaps, kLeastDynamicBitmapLimit);
    if (result.dynamicBitmaps > 100) return Format(kDynamicBitmapsExceeded, panel.dynamicBitmaps, dynamicLimit);
    // The table limit is turned back into a number of bitmaps: 1000 entries in 3 languages allow
    // 500. The max avoids a division by zero with a single language.
    if (result.bitmapIndex > 100)
        return Format(kDynamicBitmapsExceeded, panel.dynamicBitmaps,
                      panel.maxBitmapsIndexTable / std::max(panel.languageCount - 1, 1));
    return {};
}

// Copies the bytes because the fields lie at odd offsets, where a direct WORD access could be
// misaligned.
WORD ReadWord(const BYTE* bytes) {
    WORD value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// A bitmap entry shows a picture of its own when its sizes are set and its
// colour table (or, for a table of one, that table's first word) says so.
bool IsStaticBitmap(const BYTE* entry) {
    const WORD width = ReadWord(entry + 17);
    const WORD height = ReadWord(entry + 19);
    const WORD colours = ReadWord(entry + 21);
    if (width == 0 || height == 0 || colours == 0) return false;
    if (colours != 1) return true;
    DWORD table;
    std::memcpy(&table, entry + 23, sizeof table);
    // The stored table value must be resolved before use, and the size is tested before the first
    // word is read. A table shorter than a word counts as not static.
    const auto first = win32::resolve(table);
    return first.size() >= sizeof(WORD) && ReadWord(first.data()) != 0;
}

}  // namespace

// Takes the same lock as Warning, which returns a copy, so a reader never sees a half-written
// text.
void MemoryCheckState::SetWarning(const std::string& text) {
    std::lock_guard<std::mutex> guard(lock_);
    warning_ = text;
}

std::string MemoryCheckState::Warning() const {
    std::lock_guard<std::mutex> guard(lock_);
    return warning_;
}

MemoryCheckState& CurrentMemoryCheck() {
    static MemoryCheckState state;
    return state;
}

DWORD GetPanelRomSize(BYTE romBanks) { return romBanks == 0 ? kDefaultRomSize : romBanks * kRomUnit; }

DWORD ExternalMemorySize(BYTE code) {
    // Doubles from 2 MB at code 1 to 2048 MB at code 11, the last value that fits a DWORD. Other
    // nonzero codes count as 4 MB.
    if (code >= 1 && code <= 11) return kMegabyte << code;
    return code != 0 ? 4 * kMegabyte : 0;
}

MemoryEvaluation EvaluateMemoryUse(const sMEMORYUSE& record, const MemoryPanel& panel, MemoryArithmetic arithmetic,
                                   MemoryCheckState& state) {
    MemoryEvaluation result;
    Limits limits;
    if (!PanelLimits(panel, state, limits)) return result;
    result.valid = true;
    result.romSize = limits.rom;
    result.availableMemory = limits.available;
    result.externalMemory = panel.externalMemoryCode != 0;
    result.project = ProjectPercent(record, panel, limits, arithmetic);
    // Stored before EvaluateExternalMemory replaces result.project, so with external memory the
    // state keeps the figure from ProjectPercent.
    state.lastProjectPercent = result.project;
    if (!panel.largeRecipeSupport && record.recipeLimit != 0)
        result.recipe = OverAtHundred(Percent(record.recipeSize, record.recipeLimit, arithmetic),
                                      record.recipeSize > record.recipeLimit);
    if (result.externalMemory) {
        EvaluateExternalMemory(record, panel, limits, arithmetic, result);
    } else if (!panel.support256ColorOnly && record.extraSize != 0) {
        result.graphics = OverAtHundred(Percent(record.extraSize, kMegabyte, arithmetic), record.extraSize > kMegabyte);
    }
    EvaluateBitmaps(panel, arithmetic, result);
    result.warning = FirstWarning(record, panel, result);
    // A run without a warning leaves the excess flag and an earlier text untouched.
    if (!result.warning.empty()) {
        state.excess = true;
        state.SetWarning(result.warning);
    }
    return result;
}

std::string SmallDialogSizeText(DWORD bytes) {
    if (bytes <= kKilobyte) return Format("%ld bytes", static_cast<long>(bytes));
    // The decimal is cut, not rounded: 2000 bytes give 1 and 976 * 10 / 1024 = 9, shown as 1.9
    // KBytes.
    return Format("%ld.%ld KBytes", static_cast<long>(bytes / kKilobyte), static_cast<long>(bytes % kKilobyte * 10 / kKilobyte));
}

std::string SizeCellText(DWORD bytes) {
    if (bytes <= kKilobyte) return Format("%8d %s", static_cast<int>(bytes), "Bytes");
    // The limits belong to the smaller unit: 1024 reads as bytes and 1048576 as 1024.0 KBytes.
    if (bytes > kMegabyte) return Format("%8.1f %s", bytes / static_cast<double>(kMegabyte), "MBytes");
    return Format("%8.1f %s", bytes / static_cast<double>(kKilobyte), "KBytes");
}

std::string SizeTableLine(const std::string& label, DWORD bytes, bool first) {
    // The line break comes in front, so a table built from these lines has none at its end.
    std::string line = first ? "" : "\n";
    if (bytes <= kKilobyte) return line + Format("%-20s\t\t: %12d%s", label.c_str(), static_cast<int>(bytes), "  Bytes  ");
    if (bytes > kMegabyte)
        return line + Format("%-20s\t\t:%12.1f%s", label.c_str(), bytes / static_cast<double>(kMegabyte), "  MBytes ");
    return line + Format("%-20s\t\t:%12.1f%s", label.c_str(), bytes / static_cast<double>(kKilobyte), "  KBytes ");
}

DWORD GetMipsFilesSize() { return 0; }

bool UsesBackupMemory(const sPROJECT& project) {
    // Either of the two top bits is enough: 0x40 counts as used, 0x3F does not.
    return (reinterpret_cast<const BYTE*>(&project)[kBackupMemoryByte] & kBackupMemoryBits) != 0;
}

DWORD GetBackupMemorySize(const sPROJECT& project) { return UsesBackupMemory(project) ? kBackupMemorySize : 0; }

bool WarnBackupMemoryOnce() {
    static std::atomic<bool> shown{false};
    // The atomic exchange lets one caller through even when several threads arrive together; the
    // others return false without a box.
    if (shown.exchange(true)) return false;
    MessageBox(nullptr, kBackupMemoryText, nullptr, MB_OK | MB_ICONWARNING);
    return true;
}

int CountStaticBitmaps(const sPROJECT& project) {
    const BYTE* root = reinterpret_cast<const BYTE*>(&project);
    const WORD count = ReadWord(root + kBitmapCount);
    DWORD table;
    std::memcpy(&table, root + kBitmapTable, sizeof table);
    const auto entries = win32::resolve(table);
    // The count in the project is capped by the entries the table really holds: a count of 10 over
    // 100 bytes visits 3 entries of 31 bytes.
    const std::size_t held = std::min<std::size_t>(count, entries.size() / kBitmapEntrySize);
    int statics = 0;
    for (std::size_t i = 0; i < held; ++i)
        if (IsStaticBitmap(entries.data() + i * kBitmapEntrySize)) ++statics;
    return statics;
}

}  // namespace transfer
