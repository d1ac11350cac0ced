// What the terminal emulation puts into the panel image: the two option bits
// and the model code of the protocol parameters, the big characters of the
// panel font and the key table read from "VT100.INI".
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "IniRangeNumbers.h"
#include "ProjectRecordOffsets.h"
#include "Vt100.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "win32/ini.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/file.h"

namespace plc::vt100 {
namespace {

constexpr const char* kIniName = "VT100.INI";
constexpr const char* kIdentifier = "VT100";
// Each room counts the closing zero, so a sequence has 43 characters at most. That limit applies
// to the text before decoding: "~1B" uses three of them for one byte.
constexpr std::size_t kIdentifierRoom = 20, kOptionRoom = 20, kSequenceText = 44;
// The project's panel font: the character set's name, else the bitmap font's.
constexpr std::size_t kFontNameRoom = 9, kBitmapFontNameRoom = 8;
// Byte offset of the project's first controller setup; firstSetup reads the option byte through
// it.
constexpr std::size_t kSetupInProject = 17;
constexpr const char* kKeysHead = "Keys-xxyyzz";  // with its zero byte: 12 bytes
constexpr std::size_t kKeysHeadSize = 12;
// 118 is V and N plus 29 entries of four numbers (2 + 4 * 29).
constexpr DWORD kMaxBigNumbers = 118;

// The name is looked up in both the "Pressed" and the "Released" section. The pressed text is the
// default, in the same "~" notation as the file, so both go through DecodeSequence.
struct Key {
    const char* name;
    const char* pressed;
};
// A key's place here is its record number in the image, so "Key1" is record 8 and "?" record 72.
// Inserting or reordering entries shifts the records behind them. The three "Dummy" places share
// one name and so read the same entry of the file.
constexpr std::array<Key, kKeyCount> kKeys = {{
    {"Dummy", ""}, {"LeftArrow", "~1B[D"}, {"RightArrow", "~1B[C"}, {"DownArrow", "~1B[B"}, {"UpArrow", "~1B[A"},
    {"Enter", "~0D"}, {"Dummy", ""}, {"Key0", "0"}, {"Key1", "1"}, {"Key2", "2"}, {"Key3", "3"}, {"Key4", "4"},
    {"Key5", "5"}, {"Key6", "6"}, {"Key7", "7"}, {"Key8", "8"}, {"Key9", "9"}, {"DecimalPoint", "."},
    {"PlusMinus", "-"}, {"Insert", ""}, {"PrintScreen", ""}, {"PrintAlarms", ""}, {"Data", ""}, {"Timer", ""},
    {"Counter", ""}, {"Input", ""}, {"Output", ""}, {"Flag", ""}, {"Enable", ""}, {"Help", ","}, {"Clear", "~08"},
    {"Dummy", ""}, {"F1", "~1BOP"}, {"F2", "~1BOQ"}, {"F3", "~1BOR"}, {"F4", "~1BOS"}, {"F5", "~1BOw"},
    {"F6", "~1BOx"}, {"F7", "~1BOy"}, {"F8", "~1BOm"}, {"F9", "~1BOt"}, {"F10", "~1BOu"}, {"F11", "~1BOv"},
    {"F12", "~1BOl"}, {"F13", "~1BOq"}, {"F14", "~1BOr"}, {"F15", "~1BOs"}, {"F16", "~1BOp"}, {"F17", "~1BOn"},
    {"F18", "~1BOM"}, {"F19", "~0A"}, {"F20", "~08"}, {"F21", "~1BF21"}, {"F22", "~1BF22"}, {"F23", "~1BF23"},
    {"F24", "~1BF24"}, {"F25", "~1BF25"}, {"F26", "~1BF26"}, {"F27", "~1BF27"}, {"F28", "~1BF28"},
    {"F29", "~1BF29"}, {"F30", "~1BF30"}, {"F31", "~1BF31"}, {"F32", "~1BF32"}, {"F33", "~1BF33"},
    {"F34", "~1BF34"}, {"F35", "~1BF35"}, {"F36", "~1BF36"}, {"PgUp", "~1B[25A"}, {"PgDn", "~1B[25B"},
    {"Esc", "~1B"}, {"Home", "~1B[H"}, {"?", "?"},
}};

// The path starts from the plug-in's own module, not from the program that loaded it, so a copy of
// the plug-in in another folder reads the files lying there.
std::string moduleFolderFile(const char* name) {
    char path[MAX_PATH] = {};
    GetModuleFileName(PluginModule(), path, sizeof path);
    return (std::filesystem::path(path).parent_path() / name).string();
}

std::string profileText(const char* section, const char* key, const char* fallback, std::size_t room,
                        const std::string& file) {
    std::string value(room, '\0');
    const DWORD length = GetPrivateProfileString(section, key, fallback, value.data(), static_cast<DWORD>(room), file.c_str());
    // The returned length leaves out the closing zero; cutting to it removes the unused zero
    // bytes, which would otherwise make comparisons with a plain text fail.
    value.resize(std::min<std::size_t>(length, room - 1));
    return value;
}

bool optionSet(const std::string& iniFile, const char* key) {
    const std::string value = profileText(kIdentifier, key, "0", kOptionRoom, iniFile);
    // The first character decides: "yes", "Y" and "1" switch the option on, "No" and a missing key
    // leave it off.
    return !value.empty() && (value[0] == '1' || value[0] == 'Y' || value[0] == 'y');
}

// isxdigit is undefined for negative values, which a plain char above 0x7F can have, hence the
// cast.
bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The 82-byte record of one key; sequences longer than their 40 bytes are cut.
void writeKeyRecord(BYTE* record, const std::string& pressed, const std::string& released) {
    // Record layout: two length bytes, 40 bytes pressed, 40 bytes released (2 + 40 + 40 = 82).
    // Clearing first leaves zeros behind short sequences; the lengths tell how much counts.
    std::memset(record, 0, kKeyRecordSize);
    const std::size_t p = std::min(pressed.size(), kSequenceRoom), r = std::min(released.size(), kSequenceRoom);
    record[0] = static_cast<BYTE>(p);
    record[1] = static_cast<BYTE>(r);
    std::memcpy(record + 2, pressed.data(), p);
    std::memcpy(record + 2 + kSequenceRoom, released.data(), r);
}

std::string fontSection(const sPROJECT& project) {
    const auto* bytes = reinterpret_cast<const char*>(&project);
    const char* set = bytes + projectrecord::kCharacterSetName;
    const char* bitmap = bytes + projectrecord::kPanelFontName;
    // A name may fill its whole field without a closing zero, so the search for the end stops at
    // the field's size. "BIG" gives the section "BIG Font".
    std::string name(set, strnlen(set, kFontNameRoom));
    if (name.empty()) name.assign(bitmap, strnlen(bitmap, kBitmapFontNameRoom));
    return name + " Font";
}

// V, N and the N four-number entries of the font's big characters; none
// when the list is missing, has groups, too few numbers or too many.
std::vector<BYTE> bigCharacters(const sPROJECT& project) {
    // The first two elements receive the number of groups and the count, the values follow from
    // index 2. The two extra places leave room for 118 values.
    std::array<LONG, kMaxBigNumbers + 2> numbers{};
    const std::string file = moduleFolderFile("Displays32.ini");
    const std::string section = fontSection(project);
    if (GetIniRangeNumbers(file.c_str(), section.c_str(), "VT100BigChar", "0", numbers.data(),
                           static_cast<DWORD>(numbers.size())) != 0)
        return {};
    const LONG groups = numbers[0], count = numbers[1];
    if (groups != 1 || count < 2 || count > static_cast<LONG>(kMaxBigNumbers)) return {};
    // N is kept as one byte in the image, so the check and the loop below work with that same
    // byte.
    const DWORD entries = static_cast<BYTE>(numbers[3]);
    // The list "5,2,1,2,3,4,5,6,7,8" has 10 values and N = 2 needs 2 + 8 = 10, so it passes.
    // "5,3,1,2,3,4" needs 14 and has 6, so it is dropped. Surplus values are ignored.
    if (2 + 4 * entries > static_cast<DWORD>(count)) return {};
    std::vector<BYTE> out{static_cast<BYTE>(numbers[2]), static_cast<BYTE>(entries)};
    for (DWORD i = 0; i < 4 * entries; ++i) out.push_back(static_cast<BYTE>(numbers[4 + i]));
    return out;
}

const uPLCSETUP& firstSetup(const sPROJECT& project) {
    return *reinterpret_cast<const uPLCSETUP*>(reinterpret_cast<const BYTE*>(&project) + kSetupInProject);
}

}  // namespace

bool HasValidIdentifier(const std::string& iniFile) {
    // The comparison is exact, case included. The fallback "*" makes a missing file, section or
    // key fail it.
    return profileText(kIdentifier, "Identifier", "*", kIdentifierRoom, iniFile) == kIdentifier;
}

std::string LocateVt100Ini() {
    const std::string beside = moduleFolderFile(kIniName);
    if (HasValidIdentifier(beside)) return beside;
    char windows[MAX_PATH] = {};
    GetWindowsDirectory(windows, sizeof windows);
    // This path is returned without a look at the file, so callers check the identifier again.
    return (std::filesystem::path(windows) / kIniName).string();
}

BYTE HexPairToByte(char high, char low) {
    // Both characters must be hexadecimal digits, which DecodeSequence checks first. '1' and 'B'
    // give 1 * 16 + 11 = 0x1B. Lower case is tested first because it lies above upper case in
    // ASCII.
    const auto digit = [](char c) -> int { return c >= 'a' ? c - 0x57 : c >= 'A' ? c - 0x37 : c - 0x30; };
    return static_cast<BYTE>((digit(high) * 16 + digit(low)) & 0xFF);
}

// A "~" that two hexadecimal digits do not follow stands for itself.
std::string DecodeSequence(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Decoded bytes are not scanned again: "~7E41" becomes the three characters "~41".
        if (text[i] == '~' && i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2])) {
            out += static_cast<char>(HexPairToByte(text[i + 1], text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The image must hold 12 + 73 * 82 = 5998 bytes from the offset; PutVt100SpecialFile checks this
// before the call.
DWORD WriteVt100KeyTable(const sPROJECT& project, BYTE* image, DWORD offset) {
    const std::string file = LocateVt100Ini();
    const bool fromFile = (firstSetup(project).bytes[kOptionsAt] & kUsesFile) != 0;
    // The message only informs. The table is still written, with whatever entries the located file
    // has and the defaults for the rest.
    if (fromFile && !HasValidIdentifier(file))
        MessageBox(nullptr, "No valid VT100.INI file found.", "Error", MB_OK | MB_ICONEXCLAMATION);
    std::memcpy(image + offset, kKeysHead, kKeysHeadSize);
    offset += kKeysHeadSize;
    for (const Key& key : kKeys) {
        // Pressed sequences fall back to the built-in ones, released sequences to nothing.
        const std::string pressed = fromFile ? profileText("Pressed", key.name, key.pressed, kSequenceText, file) : key.pressed;
        const std::string released = fromFile ? profileText("Released", key.name, "", kSequenceText, file) : std::string();
        writeKeyRecord(image + offset, DecodeSequence(pressed), DecodeSequence(released));
        offset += kKeyRecordSize;
    }
    return offset;
}

DWORD PutVt100SpecialFile(const sPROJECT& project, std::span<BYTE> image, DWORD offset) {
    std::vector<BYTE> big = bigCharacters(project);
    // Without big characters the part shrinks to V = 0 and N = 0, and the key table starts two
    // bytes in.
    if (big.empty()) big = {0, 0};
    const std::size_t size = big.size() + kKeysHeadSize + kKeyCount * kKeyRecordSize;
    // The offset is compared first, because the unsigned subtraction would wrap for an offset
    // behind the end. Checking the whole size before the first copy leaves a short image
    // unchanged.
    if (offset > image.size() || image.size() - offset < size) return 0;
    std::memcpy(image.data() + offset, big.data(), big.size());
    return WriteVt100KeyTable(project, image.data(), offset + static_cast<DWORD>(big.size()));
}

}  // namespace plc::vt100

using namespace plc;
using namespace plc::vt100;

namespace {

constexpr std::size_t kRdaCompatibilityAt = 4;
constexpr std::size_t kRecordModel = 10, kRecordNode = 11, kRecordOptions = 5;
// The top bit of the node word says that a node is set; the lower 15 bits carry the node. Node 10
// is stored as 0x800A.
constexpr WORD kRecordNodeSet = 0x8000;

DWORD setupDword(const uPLCSETUP& setup, std::size_t at) {
    DWORD value = 0;
    std::memcpy(&value, setup.bytes + at, sizeof value);
    return value;
}

}  // namespace

// Only the bytes the terminal owns are written; the others keep what they hold.
DWORD ExpConvertLocalProtocParamProject2PLC(BYTE* record, uPLCSETUP* setup, BYTE*) {
    if (record == nullptr || setup == nullptr) return 0;
    // Both bits are cleared before the file is looked at, so they stay off without the option or a
    // valid file.
    record[kRecordOptions] &= static_cast<BYTE>(~0x03);
    if (setup->bytes[kOptionsAt] & kUsesFile) {
        const std::string file = LocateVt100Ini();
        if (HasValidIdentifier(file)) {
            if (optionSet(file, "DisableMenu")) record[kRecordOptions] |= 0x02;
            if (optionSet(file, "DisableAutoRepeat")) record[kRecordOptions] |= 0x01;
        }
    }
    const WORD model = setup->common.model;
    record[kRecordModel] = static_cast<BYTE>(model);
    // Masking keeps a large node ID from passing for the "node set" bit.
    WORD node = setup->common.nodeId & 0x7FFF;
    if (setup->common.flags & kPlcSetupNodeIdSet) node |= kRecordNodeSet;
    std::memcpy(record + kRecordNode, &node, sizeof node);
    record[0] = setupDword(*setup, kRdaCompatibilityAt) != 0 ? 1 : 0;
    // The upper four bits stay as they were; the lower four become 1 for model 2 and 4 for other
    // models. 0x50 with model 2 turns into 0x51.
    record[1] = static_cast<BYTE>((record[1] & 0xF0) | (model == 2 ? 1 : 4));
    return 1;
}

// Takes back model, node and compatibility. The option bits of the record came from the file, so
// the setup's choice to use it is left as it is.
DWORD ExpConvertLocalProtocParamPLC2Project(BYTE* record, uPLCSETUP* setup, void*) {
    if (record == nullptr || setup == nullptr) return 0;
    setup->common.model = record[kRecordModel];
    WORD node = 0;
    std::memcpy(&node, record + kRecordNode, sizeof node);
    setup->common.nodeId = node & 0x7FFF;
    if (node & kRecordNodeSet) setup->common.flags |= kPlcSetupNodeIdSet;
    else setup->common.flags &= static_cast<BYTE>(~kPlcSetupNodeIdSet);
    const DWORD compatibility = record[0] ? 1 : 0;
    std::memcpy(setup->bytes + kRdaCompatibilityAt, &compatibility, sizeof compatibility);
    return 1;
}

// The special file goes only where the image block holds all of it.
DWORD ExpPutSpecialFile(void* projectRecord, void* image, DWORD offset) {
    const auto* project = static_cast<const sPROJECT*>(projectRecord);
    if (project == nullptr || image == nullptr) return 0;
    // The caller passes a bare pointer; resolving it gives the span whose size the room check
    // needs.
    return PutVt100SpecialFile(*project, win32::resolve(win32::addressOf(image)), offset);
}
