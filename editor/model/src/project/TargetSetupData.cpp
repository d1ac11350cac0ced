/*
 * Holds a panel's target setup record and fills it from INI files, the panel model's description
 * or a project image. The record is either the object's own or one attached from outside, and
 * owned_ decides whether it is deleted here. INI defaults set the memory values first, then
 * printer and formats, then the printer port, each changing its own bits of shared bytes. Storing
 * into an image recalculates the project memory first when a memory card is set, so the copy
 * carries the current value.
 */
#include "model/project/TargetSetupData.h"

#include "modelservices/EditorState.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PanelBaudCode.h"
#include "model/project/ModelStrings.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelFile.h"
#include "model/resource.h"
#include "win32/ini.h"

namespace model {

namespace {

// The position plus one is the card code: 255 stands third and has code 3. The order must match
// MemoryOfCode and the shift in ReadModelDescription.
constexpr LONG kMemoryCardValues[] = {63, 127, 255, 511, 1023, 2047, 4095, 8191, 16383, 32767, 65535};
constexpr LONG kMemoryUnit = 32768;
constexpr LONG kLargestReservingMemory = 31;

// A function-local static exists from the first call on, so a source can be set even while other
// files' globals are being initialized.
std::function<DWORD()>& DriverSizeSource() {
    static std::function<DWORD()> source;
    return source;
}

std::string ReadIni(const char* section, const char* key, const char* defaultValue) {
    // Values longer than 255 characters are cut by the read.
    std::array<char, 256> buffer{};
    GetPrivateProfileString(section, key, defaultValue, buffer.data(), buffer.size(), MainIniFileName().c_str());
    return buffer.data();
}

// Reads leading digits, so "80 columns" gives 80. A missing key and a text such as "abc" give no
// value, which callers can tell from a real 0.
std::optional<LONG> ReadIniNumber(const char* section, const char* key) {
    const std::string text = ReadIni(section, key, "");
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) return std::nullopt;
    return static_cast<LONG>(value);
}

void SetBits(BYTE& byte, BYTE mask, bool on) { byte = static_cast<BYTE>(on ? byte | mask : byte & ~mask); }

// A 0-or-1 key of the printer section sets a bit; other values leave it.
void ReadSwitch(const PrinterIniReader& ini, const char* key, BYTE& byte, BYTE mask) {
    // A missing key counts as 0 and so clears the bit, while a value such as 2 leaves it alone.
    const LONG value = ini.number("Panel Printer", key, 0).value_or(0);
    if (value == 0 || value == 1) SetBits(byte, mask, value == 1);
}

// A format nibble: 0 for the default text, 1 for any other.
void ReadFormat(const PrinterIniReader& ini, const char* key, UINT defaultText, BYTE& byte, int shift) {
    const std::string fallback = LoadModelString(defaultText);
    // Without a text the nibble keeps its value. With shift 4, a text other than the default turns
    // 0x01 into 0x11, leaving the low nibble alone.
    if (const auto text = ini.text("Panel Setup", key, fallback))
        byte = static_cast<BYTE>((byte & ~(0x0F << shift)) | ((*text == fallback ? 0 : 1) << shift));
}

// The chunk's reading: a key's value unless it is empty, a number only when
// the value starts with one.
PrinterIniReader MainIniReader() {
    return {[](const char* section, const char* key, const std::string& fallback) -> std::optional<std::string> {
                std::string text = ReadIni(section, key, fallback.c_str());
                if (text.empty()) return std::nullopt;
                return text;
            },
            [](const char* section, const char* key, LONG) { return ReadIniNumber(section, key); }};
}

// Memory value of a card code for the project memory computation.
LONG MemoryOfCode(BYTE code) {
    switch (code) {
        case 1: return 63;
        case 2: return 127;
        case 4: return 511;
        case 5: return 1023;
        case 6: return 2047;
        case 7: return 4095;
        case 8: return 8191;
        case 9: return 16383;
        case 10: return 32767;
        case 11: return 65535;
        // Covers code 3, whose value is 255, as well as 0 and unknown codes.
        default: return 255;
    }
}

std::string CurrentModelFile() {
    const CPanelDisplayData* panel = CurrentPanelModel();
    return panel ? panel->GetModelFileName() : std::string{};
}

}  // namespace

// Wants an exact match; any other value, such as 100, gets code 3, the code of 255.
BYTE MemoryCardCode(LONG memory) {
    for (std::size_t i = 0; i < std::size(kMemoryCardValues); ++i)
        if (kMemoryCardValues[i] == memory) return static_cast<BYTE>(i + 1);
    return 3;
}

void SetPanelDriverSizeSource(std::function<DWORD()> source) { DriverSizeSource() = std::move(source); }
// Counts the driver as 0 bytes until a source is set.
DWORD PanelDriverSize() { return DriverSizeSource() ? DriverSizeSource()() : 0; }

void ApplyPrinterAndFormatIniDefaults(sTARGSETUP& record, const PrinterIniReader& ini) {
    // Both formats share this byte, the date in the high nibble and the time in the low one.
    BYTE formats = record.dateTimeFormat;
    ReadFormat(ini, "DateFormat", IDS_DEFAULT_DATE_FORMAT, formats, 4);
    ReadFormat(ini, "TimeFormat", IDS_DEFAULT_TIME_FORMAT, formats, 0);
    record.dateTimeFormat = formats;

    const char* section = "Panel Printer";
    if (ini.text(section, "PrinterType", LoadModelString(IDS_DEFAULT_PRINTER_TYPE))) record.printerType = 0;
    // The 80 is a default for the reader to use. The INI reader of this file ignores it, so a
    // missing key leaves the width in the record unchanged.
    if (const auto width = ini.number(section, "PageWidth", 80)) record.printerPageWidth = static_cast<BYTE>(*width);
    if (const auto length = ini.number(section, "PageLength", 65)) record.printerPageLength = static_cast<BYTE>(*length);
    BYTE options = record.printerOptions;
    ReadSwitch(ini, "AutoLF", options, 0x40);
    ReadSwitch(ini, "UseFFLF", options, 0x80);
    const LONG protocol = ini.number(section, "Protocol", 0).value_or(0);
    // Keeps the two switch bits set just above and clears the six below them. With AutoLF on,
    // UseFFLF off and protocol 1 the byte becomes 0x41. Another protocol number leaves the low
    // bits as they were.
    if (protocol == 0 || protocol == 1) options = static_cast<BYTE>((options & 0xC0) | protocol);
    record.printerOptions = options;
}

}  // namespace model

CTargetSetupData::CTargetSetupData() : record_(new sTARGSETUP{}), owned_(true) {
    extension_[0] = 1;
    SetDefaults();
}

// Allocates a record before assigning, because the assignment copies contents into an existing
// record. The copy thus owns its record even when the source is attached to an outside one.
CTargetSetupData::CTargetSetupData(const CTargetSetupData& other)
    : CDataChunk(other), record_(new sTARGSETUP{}), owned_(true) {
    *this = other;
}

CTargetSetupData& CTargetSetupData::operator=(const CTargetSetupData& other) {
    if (this == &other) return *this;
    // Copies the contents and not the pointer, so assigning to an object attached to an outside
    // record writes into that record. Ownership stays as it is on both sides.
    if (record_ && other.record_ && record_ != other.record_) std::memcpy(record_, other.record_, sizeof(sTARGSETUP));
    std::copy_n(other.extension_.begin(), TARGET_SETUP_EXTENSION_CARRIED, extension_.begin());
    return *this;
}

CTargetSetupData::~CTargetSetupData() {
    if (owned_) delete record_;
}

void CTargetSetupData::CopyNumbers(const CDataChunk& other) {
    CDataChunk::CopyNumbers(other);
    // Another kind of chunk hands over just what the base class copies.
    if (const auto* setup = dynamic_cast<const CTargetSetupData*>(&other)) *this = *setup;
}

void CTargetSetupData::SetDefaults() {
    if (!record_) return;
    std::memset(record_, 0, sizeof(sTARGSETUP));
    record_->panelBlockParam1 = 60;
    record_->panelBlockParam2 = 3;
    record_->panelBlockParam3 = 30;
    record_->panelBlockFlags &= static_cast<BYTE>(~0x0C);
}

// The record stays the caller's and must outlive its use here. Null is accepted and leaves the
// object without a record.
void CTargetSetupData::SetRecordPointer(sTARGSETUP* record) {
    if (owned_) delete record_;
    record_ = record;
    owned_ = false;
}

// Goes back to an own record with default values, also after an outside one was attached. The
// extension bytes are not reset.
BOOL CTargetSetupData::ResetRecord() {
    if (owned_) delete record_;
    record_ = new sTARGSETUP{};
    owned_ = true;
    SetDefaults();
    return TRUE;
}

void CTargetSetupData::CopyRecordFrom(const sTARGSETUP& record) {
    // The pointer comparison avoids a memcpy of a record onto itself, whose ranges would overlap.
    if (record_ && record_ != &record) std::memcpy(record_, &record, sizeof(sTARGSETUP));
}

void CTargetSetupData::CopyRecordTo(sTARGSETUP& record) const {
    if (record_ && record_ != &record) std::memcpy(&record, record_, sizeof(sTARGSETUP));
}

BOOL CTargetSetupData::LoadFromImage(const sTARGSETUP& source, const BYTE* extension) {
    CopyRecordFrom(source);
    // Just the carried part of the extension is read, so the source needs no more bytes than that;
    // null keeps the present ones.
    if (extension) std::copy_n(extension, TARGET_SETUP_EXTENSION_CARRIED, extension_.begin());
    return TRUE;
}

BOOL CTargetSetupData::StoreIntoImage(sTARGSETUP& target, BYTE* extension) {
    if (!record_) return FALSE;
    // Must come before the copy, and changes the object's own record as well as the target. Code 0
    // means no card, and the stored project memory is then kept.
    if (record_->memoryCardCode != 0) RecalculateProjectMemory();
    CopyRecordTo(target);
    if (extension) std::copy_n(extension_.begin(), TARGET_SETUP_EXTENSION_CARRIED, extension);
    return TRUE;
}

// ---- defaults from the INI files --------------------------------------------

void CTargetSetupData::ApplyIniDefaults() {
    if (!record_) return;
    ApplyModelMemoryDefaults();
    model::ApplyPrinterAndFormatIniDefaults(*record_, model::MainIniReader());
    ApplyPrinterPortDefaults();

    const bool internalController = model::ReadIniNumber("dORO", "EnableiPLC").value_or(0) != 0;
    const LONG mode = model::ReadIniNumber("dORO", "iPLCmode").value_or(0);
    // Bits 1 and 2 hold the mode: mode 1 gives 0x02 and mode 2 gives 0x04. Mode 0 looks the same
    // as a controller that is switched off or has a mode out of range.
    record_->features1 &= static_cast<BYTE>(~0x06);
    if (internalController && mode >= 0 && mode <= 2) record_->features1 |= static_cast<BYTE>(mode << 1);
}

void CTargetSetupData::ApplyModelMemoryDefaults() {
    const std::string modelFile = model::CurrentModelFile();
    if (record_ && !modelFile.empty()) ApplyMemoryDefaults(model::CPanelFile(modelFile), model::CurrentPanelFirmware());
}

void CTargetSetupData::ApplyMemoryDefaults(const model::CPanelFile& file, int version) {
    const bool card = file.UsesMemoryCard();
    const model::NumberList memory = file.GetList("PanelMemory", version);
    if (memory.numbers.empty() && !memory.defaultIndex) return;
    const int index = memory.defaultIndex.value_or(0);
    // When the list has no entry at the default index, the index itself serves as the memory
    // value.
    const LONG value = memory.At(index).value_or(index);
    record_->memoryCardCode = card ? model::MemoryCardCode(value) : 0;
    // The field is one byte, so the value is limited to 255 and does not wrap.
    record_->projectMemory = static_cast<BYTE>(std::clamp<LONG>(file.InternalProjectMemory(value, version), 0, 255));
}

// Relies on the caller having checked the record; ApplyIniDefaults does so.
void CTargetSetupData::ApplyPrinterPortDefaults() {
    const char* section = "Panel Printer";
    BYTE& port = record_->printerPort;
    const LONG baud = model::ReadIniNumber(section, "BaudRate").value_or(0);
    // The baud code takes the low nibble and must not exceed 15, or it would spill into the data,
    // parity and stop bits above.
    port = static_cast<BYTE>((port & 0xF0) | panelBaudCode(baud));
    model::SetBits(port, 0x10, model::ReadIniNumber(section, "DataBits").value_or(8) != 7);
    const std::string parity = model::ReadIni(section, "Parity", "None");
    // Tests the start of the text, with case: "Odd" gives 1 and ends up as 0x20, "Even" gives 2
    // and ends up as 0x40, and anything else means no parity.
    const BYTE parityCode = parity.rfind("Odd", 0) == 0 ? 1 : parity.rfind("Even", 0) == 0 ? 2 : 0;
    port = static_cast<BYTE>((port & ~0x60) | (parityCode << 5));
    model::SetBits(port, 0x80, model::ReadIniNumber(section, "StopBits").value_or(1) == 2);
}

// ---- the model description -----------------------------------------------

BOOL CTargetSetupData::ReadModelDescription(const model::CPanelFile& file, int version, BOOL reset) {
    if (!record_) return FALSE;
    // Must precede the reading, as it clears the whole record and would wipe out what the
    // description sets.
    if (reset) SetDefaults();
    if (const auto code = file.Displays().GetInt("NCode")) record_->displayType = static_cast<BYTE>(*code);

    struct Switch {
        const char* key;
        int section;  // a firmware version, or the fixed section
        // A pointer to member lets one loop serve flags that lie in different bytes of the record.
        BYTE sTARGSETUP::*byte;
        BYTE mask;
    };
    const Switch switches[] = {
        {"RecipeBackupSupport", version, &sTARGSETUP::panelBlockFlags, 0x40},
        {"EventBackupSupport", version, &sTARGSETUP::panelBlockFlags, 0x80},
        {"NiceFontsSupport", version, &sTARGSETUP::features2, 0x20},
        {"MultiLanguageSupport", version, &sTARGSETUP::features1, 0x10},
        {"ReportPrintoutSupport", version, &sTARGSETUP::features1, 0x20},
        {"OOTCSupport", version, &sTARGSETUP::features1, 0x40},
        {"TrendSupport", version, &sTARGSETUP::features1, 0x80},
        {"InstrumentSupport", version, &sTARGSETUP::features2, 0x01},
        {"TextObjectSupport", version, &sTARGSETUP::features2, 0x02},
        {"ForthSupport", version, &sTARGSETUP::features2, 0x04},
        {"MinMaxRefreshType", version, &sTARGSETUP::features2, 0x08},
        {"MinMaxReferences", version, &sTARGSETUP::features2, 0x10},
        {"Downloadable", model::CPanelFile::kFirmware, &sTARGSETUP::features2, 0x40},
        {"ExtDataEntrySupport", version, &sTARGSETUP::features2, 0x80},
    };
    for (const Switch& s : switches) {
        BYTE& byte = record_->*s.byte;
        // Starts from the present bit. If the file gives no value, a generic model keeps that bit
        // and any other model loses it.
        LONG value = (byte & s.mask) ? 1 : 0;
        if (file.GetSupport(s.key, s.section, value, false))
            model::SetBits(byte, s.mask, value & 1);
        else if (!file.IsGeneric())
            model::SetBits(byte, s.mask, false);
    }
    // Follows the same rule as the switches, with a number of seconds in place of a bit.
    LONG saver = record_->screenSaverSeconds;
    if (file.GetSupport("ScreenSaverSupport", version, saver, false))
        record_->screenSaverSeconds = static_cast<WORD>(saver);
    else if (!file.IsGeneric())
        record_->screenSaverSeconds = 0;
    if (model::CurrentEditorState().OpeningSecondFileType() && record_->memoryCardCode != 0) {
        // An older project names its card by code; its project memory is the
        // model's for that card.
        const BYTE code = record_->memoryCardCode;
        // Gives the values of the card table: code 3 is 2^8 - 1 = 255, code 11 is 65535. A code
        // out of range counts as 63 here, whereas MemoryOfCode takes 255.
        const LONG memory = code >= 1 && code <= 11 ? (1L << (code + 5)) - 1 : 63;
        const int position = file.GetList("PanelMemory", version).PositionOf(memory);
        const auto internal = position < 0 ? std::nullopt : file.GetList("InternalProjectMemory", version).At(position);
        // 22 is used when the memory is not listed or has no internal memory beside it.
        record_->projectMemory = static_cast<BYTE>(internal.value_or(22));
    }
    return TRUE;
}

BOOL CTargetSetupData::ReadModelDescriptionFile(const std::string& fileName, int version, BOOL reset) {
    return ReadModelDescription(model::CPanelFile(fileName), version, reset);
}

void CTargetSetupData::RecalculateProjectMemory() {
    const std::string modelFile = model::CurrentModelFile();
    if (!record_ || modelFile.empty()) return;
    const model::CPanelFile file(modelFile);
    const int version = model::CurrentPanelFirmware();
    const LONG memory = model::MemoryOfCode(record_->memoryCardCode);
    // The three lists are parallel, so one position serves them all. A memory that is not listed
    // uses the first entry.
    const int position = std::max(0, file.GetList("PanelMemory", version).PositionOf(memory));
    const LONG blockSize = file.GetList("BlockSize", version).At(position).value_or(memory);
    const LONG internal = file.GetList("InternalProjectMemory", version).At(position).value_or(0);
    const long long driver = model::PanelDriverSize();
    // Sizes are stored less one, in units of 32768 bytes, so 1 means 65536 bytes. The 64-bit type
    // is needed because 65535 already gives 2^31.
    const long long block = (static_cast<long long>(blockSize) + 1) * model::kMemoryUnit;
    long long reserved = 0;
    // Rounds the driver up to whole blocks. With blocks of 65536 bytes, 65536 bytes take one block
    // and 65537 take two; a size of 0 still takes one, since the absolute value of -1 divides to
    // 0.
    if (internal <= model::kLargestReservingMemory && block > 0) reserved = (std::llabs(driver - 1) / block + 1) * block;
    // With internal memory 15, blocks of 65536 and a driver of 100000 bytes, two blocks are
    // reserved: (524288 - 131072) / 32768 leaves 12 units.
    const long long units = ((static_cast<long long>(internal) + 1) * model::kMemoryUnit - reserved) / model::kMemoryUnit;
    // A reservation larger than the memory leaves none, rather than wrapping.
    record_->projectMemory = static_cast<BYTE>(std::clamp<long long>(units, 0, 255));
}
