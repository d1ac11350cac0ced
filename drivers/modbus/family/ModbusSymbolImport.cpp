// The import of a controller's own symbol list into Modbus tags. The
// controller's memory segments map onto Modbus references by the ranges that
// the plug-in's INI file ("<plug-in>.ini", found like every INI file of the
// suite) gives per controller model:
//   [Models]       Model1=<name>, Model2=... (the list stops at the first gap)
//   [<name>]       POURef<n>=<segment 0-4>, Source<n>=<start>,<end>,
//                  Destination<n>=<first reference>,<last reference>,
//                  CoDeSysType=NO for a Schneider variable list
// A CoDeSys symbol line is "name:type:<segment> <address>:<flag>"; a
// Schneider line is "name<TAB>address<TAB>type<TAB>comment" with a %MW or %M
// address.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileFind.h"
#include "ModbusFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/PluginModule.h"
#include "plcframework/TagImport.h"
#include "win32/ini.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace plc::modbus {
namespace {

constexpr int kModelDialog = 101, kByteOrderDialog = 102, kLongNameDialog = 103;
constexpr int kModelList = 1002, kIntelButton = 1004, kMotorolaButton = 1005;
constexpr std::size_t kMaxModels = 256, kMaxRanges = 256, kLongestName = 255, kTextSize = 256;
// Also the last index of kSegmentGroups; the two must change together.
constexpr BYTE kHighestSegment = 4;
constexpr const char* kSegmentGroups[] = {"Memory", "Input", "Output", "Retain", "Parameters"};
constexpr const char* kSchneiderGroup = "Global Variables";
// Inverted forms of the double word and the float.
constexpr WORD kDwordInverted = 10, kFloatInverted = 12;
constexpr WORD kLastFormat = 14;

// Both ends of a range are inclusive. The destination is a pair of reference numbers; the source
// is compared in the unit that mapAddress works out for the format.
struct Range {
    BYTE segment;
    DWORD sourceStart, sourceEnd, destinationStart, destinationEnd;
};

// What a run of the import was told, and the once-only messages.
struct Import {
    // `block` is the current address of the tag block and changes whenever the block grows, while
    // `count` refers to the caller's own counter.
    const uPLCSETUP* setup;
    bool motorola = false;
    std::vector<Range> ranges;
    sP32TAG* block;
    LONG& count;
};
bool g_toldMissingIni = false, g_toldNoModels = false;

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// Only the text is folded to upper case, so `head` must be given in capitals or it can't match.
bool startsWithNoCase(std::string_view text, std::string_view head) {
    if (text.size() < head.size()) return false;
    for (std::size_t i = 0; i < head.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != head[i]) return false;
    return true;
}

// A missing key and an empty value both come back as an empty string, which is how the numbered
// lists find their end. Values are cut at 255 characters.
std::string profile(const std::string& file, const std::string& section, const std::string& key) {
    char value[kTextSize] = {};
    GetPrivateProfileString(section.c_str(), key.c_str(), "", value, sizeof value, file.c_str());
    return value;
}

// A whole decimal number of 32 bits; nullopt for any other text.
std::optional<DWORD> number(std::string_view text) {
    const std::string digits = trimmed(text);
    // Ten digits are enough for 4294967295 and too few to overflow strtoull, so the comparison
    // below sees the true value. Signs and hexadecimal forms fail the digit test.
    if (digits.empty() || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, 10);
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<DWORD>(value);
}

// "start,end" with end not below start.
bool readPair(const std::string& text, DWORD& start, DWORD& end) {
    const std::size_t comma = text.find(',');
    // Everything after the first comma must be one number, so "1,2,3" fails on "2,3". Blanks
    // around the numbers are accepted, and the outputs change only on success.
    if (comma == std::string::npos) return false;
    const auto first = number(std::string_view(text).substr(0, comma));
    const auto second = number(std::string_view(text).substr(comma + 1));
    if (!first || !second || *second < *first) return false;
    start = *first;
    end = *second;
    return true;
}

// The model's ranges sorted by destination; nullopt for a damaged set.
std::optional<std::vector<Range>> readRanges(const std::string& file, const std::string& model) {
    std::vector<Range> ranges;
    for (std::size_t n = 1; n <= kMaxRanges; ++n) {
        const std::string index = std::to_string(n);
        const std::string reference = profile(file, model, "POURef" + index);
        // The list ends at the first missing index: with POURef1 and POURef3 only the first is
        // read.
        if (reference.empty()) break;
        const auto segment = number(reference);
        Range range{};
        // One bad entry rejects the model's whole set, so that no symbols are imported with half a
        // mapping.
        if (!segment || *segment > kHighestSegment) return std::nullopt;
        range.segment = static_cast<BYTE>(*segment);
        if (!readPair(profile(file, model, "Source" + index), range.sourceStart, range.sourceEnd) ||
            !readPair(profile(file, model, "Destination" + index), range.destinationStart, range.destinationEnd))
            return std::nullopt;
        ranges.push_back(range);
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const Range& a, const Range& b) { return a.destinationEnd < b.destinationEnd; });
    // Each range has its start no higher than its end, so after the sort it is enough to compare
    // neighbours. Ends are inclusive: 400001-400100 followed by 400100-400200 shares one reference
    // and is refused.
    for (std::size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i - 1].destinationEnd >= ranges[i].destinationStart) return std::nullopt;
    return ranges;
}

void tellOnce(bool& told, const std::string& text) {
    if (told) return;
    // Set before the box opens, so a call arriving while it is still on the screen shows no second
    // one.
    told = true;
    MessageBox(nullptr, text.c_str(), "Error", MB_OK | MB_ICONERROR);
}

// --- dialogs -----------------------------------------------------------------

std::vector<std::string> g_models;  // the model dialog's list while it runs

INT_PTR modelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        // The selected index is used directly as an index into the model list, so the combo box
        // must keep insertion order; with a sorting style in the template the wrong model would be
        // picked.
        for (const std::string& model : g_models)
            SendDlgItemMessage(dialog, kModelList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(model.c_str()));
        SendDlgItemMessage(dialog, kModelList, CB_SETCURSEL, 0, 0);
        SendDlgItemMessage(dialog, kModelList, CB_SHOWDROPDOWN, TRUE, 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // Ends with the index of the model. Without a selection CB_GETCURSEL gives CB_ERR,
            // which is -1, the same as cancelling.
            EndDialog(dialog, SendDlgItemMessage(dialog, kModelList, CB_GETCURSEL, 0, 0));
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, -1);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR byteOrderProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    // A high word of 0 is a button click; other notifications of the controls are ignored.
    if (message == WM_COMMAND && HIWORD(wParam) == 0) {
        const int id = LOWORD(wParam);
        if (id == kIntelButton || id == kMotorolaButton || id == IDCANCEL) {
            EndDialog(dialog, id);
            return TRUE;
        }
    }
    return FALSE;
}

// The chosen model's name; nullopt when the user cancels.
std::optional<std::string> chooseModel(const std::vector<std::string>& models) {
    // The dialog procedure takes its list from this global, as no parameter is passed to it. It
    // must be filled before the call, which returns only when the dialog has closed.
    g_models = models;
    const INT_PTR chosen = DialogBoxParam(PluginModule(), MAKEINTRESOURCE(kModelDialog), nullptr, modelProc, 0);
    g_models.clear();
    // A dialog that could not be created also returns -1 and is treated like a cancel.
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= models.size()) return std::nullopt;
    return models[static_cast<std::size_t>(chosen)];
}

bool askMotorola() {
    // Every other result, including cancel and a dialog that failed to open, means Intel order;
    // cancelling here does not stop the import.
    return DialogBoxParam(PluginModule(), MAKEINTRESOURCE(kByteOrderDialog), nullptr, byteOrderProc, 0) ==
           kMotorolaButton;
}

// --- mapping -----------------------------------------------------------------

// The data format of a type text: the first rule whose head matches.
WORD formatOfType(std::string_view type, bool motorola) {
    const WORD dword = motorola ? kDwordInverted : WORD{kDword};
    const WORD real = motorola ? kFloatInverted : WORD{kFloat};
    const struct { const char* head; WORD format; } rules[] = {
        {"BOOL", kBit}, {"BYTE", kByte}, {"SINT", kByte}, {"INT", kWord}, {"WORD", kWord}, {"UINT", kWord},
        {"USINT", kByte}, {"DWORD", dword}, {"DINT", dword}, {"POINTER", dword}, {"DATE", dword}, {"DT", dword},
        {"TOD", dword}, {"UDINT", dword}, {"FLOAT", real}, {"REAL", real}, {"STRING", kAscii}, {"TIME", dword},
    };
    // Only the head is compared, and in capitals: "STRING(80)" matches STRING, and DATE_AND_TIME
    // matches DATE. At present no head is the beginning of another; a shorter one added later
    // would make the order count.
    for (const auto& rule : rules)
        if (type.starts_with(rule.head)) return rule.format;
    // An unknown type is still imported, as a byte.
    return kByte;
}

bool isWordFormat(WORD f) { return f == kWord || f == kWordBcd || f == 13 || f == 14; }
bool isByteFormat(WORD f) { return f == kByte || f == kByteBcd; }
bool isDoubleFormat(WORD f) { return f == kDword || f == kDwordBcd || (f >= kFloat && f <= 12); }

// The bit field counts from 1 to 16 and is 0 for formats other than the bit; the byte index is 0
// or 1 and is set for byte formats only.
struct Mapped {
    DWORD reference;
    WORD bitField;
    BYTE byteIndex;
};

// The Modbus reference of a segment address in the unit of the format; none
// when no range holds it.
std::optional<Mapped> mapAddress(const Import& import, BYTE segment, DWORD address, DWORD flag, WORD format) {
    Mapped mapped{0, 0, 0};
    DWORD unit = address;
    if (format == kBit) {
        // Flag 0 means that the address counts bits: 35 is word 2, bit field 4 (35 % 16 + 1). With
        // any other flag it counts bytes, so 35 becomes word 17 with bit field 1.
        mapped.bitField = flag == 0 ? static_cast<WORD>(address % 16 + 1) : WORD{1};
        unit = flag == 0 ? address / 16 : address / 2;
    } else if (isWordFormat(format)) {
        unit = address / 2;
    } else if (isByteFormat(format)) {
        // The two bytes of a register swap places under Motorola order: address 7 has byte index 1
        // for Intel and 0 for Motorola.
        mapped.byteIndex = static_cast<BYTE>(import.motorola ? 1 - address % 2 : address % 2);
        // The unit remains a byte number, rounded down to the start of its register; the halving
        // to registers follows once the range is found.
        unit = address & ~1u;
    } else if (format >= 1 && format <= kLastFormat && format != kAscii) {
        unit = address / 4;
    }
    // The first matching range wins. They are sorted by destination, so where two source ranges
    // overlap, the one with the lower references is used.
    for (const Range& range : import.ranges) {
        if (range.segment != segment || unit < range.sourceStart || unit > range.sourceEnd) continue;
        // Computed in 64 bits so that the sum can't wrap before it is checked.
        std::uint64_t d = unit - range.sourceStart;
        if (isByteFormat(format)) d /= 2;
        // A double value takes two registers: address 8 is unit 2, and from a source start of 0 it
        // lies 4 registers behind the destination start.
        if (isDoubleFormat(format)) d *= 2;
        // Example for a word at byte address 10, with source 0,100 and destination starting at
        // 400001: unit 5, distance 5, reference 400006.
        const std::uint64_t reference = std::uint64_t{range.destinationStart} + d;
        if (reference > 0xFFFFFFFFull) return std::nullopt;
        mapped.reference = static_cast<DWORD>(reference);
        return mapped;
    }
    return std::nullopt;
}

// Adds the tag unless its reference lies outside its area (a text the
// address parser would refuse); false when the block cannot grow.
bool addTag(Import& import, const std::string& group, const std::string& name, WORD area, WORD format,
            const Mapped& mapped) {
    const WORD model = ModelOfSetup(import.setup);
    const std::int64_t stored = ShiftReferenceNumber(model, area, 1, mapped.reference);
    // The offset is valid only if clipping leaves it unchanged; step 2 asks for no stepping.
    // Returning true skips this symbol and lets the import go on with the next line.
    if (stored < 0 || ClipAreaOffset(model, stored, format, area, 0, 0x02, 2) != stored) return true;
    uPLCADR address{};
    SetAddressAreaFormat(address, area, format);
    SetStoredOffset(address, static_cast<DWORD>(stored));
    SetAddressBitField(address, mapped.bitField);
    SetAddressByteIndex(address, mapped.byteIndex);
    // The symbol list names no slave, so every imported tag gets node 1, both in the address and
    // in the node word.
    SetAddressNode(address, 1);
    SetNodeWord(address, 1);
    // The block may move when it grows, so the returned pointer must replace the old one. On
    // failure import.block keeps its previous value, and false ends the line loop.
    sP32TAG* grown = AppendTagRecord(import.block, import.count, address, import.setup, group.c_str(), name.c_str());
    if (grown == nullptr) return false;
    import.block = grown;
    return true;
}

WORD areaOfReference(DWORD reference) {
    // References are taken in their six-digit form: 400006 is a holding register and 100000 an
    // input. A five-digit 40001 would count as a coil.
    return reference < 100000 ? WORD{kCoils} : reference < 300000 ? WORD{kInputs}
                                           : reference < 400000 ? WORD{kInputRegisters}
                                                                : WORD{kHolding};
}

// Calls `take` with each line of the text: lines end at CR or LF.
template <typename Take>
void forEachLine(const char* text, std::size_t length, Take take) {
    std::size_t start = 0;
    // Running up to and including `length` delivers a last line that has no line end; text[length]
    // itself is not read, so the text needs no terminator.
    for (std::size_t i = 0; i <= length; ++i) {
        if (i < length && text[i] != '\r' && text[i] != '\n' && text[i] != '\0') continue;
        // Empty lines are passed over, which also absorbs the gap between CR and LF. A false from
        // `take` ends the whole run.
        if (i > start && !take(std::string_view(text + start, i - start))) return;
        start = i + 1;
    }
}

// Example: "Motor:BOOL:1 35:0" is a bit in segment 1, group "Input"; its address 35 counts bits
// because the flag is 0. Lines that don't fit the pattern are skipped without a message.
void readCoDeSys(Import& import, const char* text, std::size_t length) {
    int unnamed = 0, skippedLong = 0;
    bool skipAll = false, aborted = false;
    forEachLine(text, length, [&](std::string_view line) {
        if (line.starts_with(";")) return true;
        const std::size_t nameEnd = line.find(':');
        if (nameEnd == std::string_view::npos) return true;
        std::string name(line.substr(0, nameEnd));
        const std::size_t typeEnd = line.find(':', nameEnd + 1);
        if (typeEnd == std::string_view::npos) return true;
        const std::string type = trimmed(line.substr(nameEnd + 1, typeEnd - nameEnd - 1));
        // The segment digit, the address two characters later, the flag after the next ":".
        const std::size_t segmentAt = typeEnd + 1, addressAt = segmentAt + 2;
        // The length is tested first, since reading the segment digit of a shorter line would run
        // past its end.
        if (addressAt >= line.size() || !std::isdigit(static_cast<unsigned char>(line[segmentAt]))) return true;
        const std::size_t flagColon = line.find(':', addressAt);
        const auto address = number(line.substr(addressAt, flagColon == std::string_view::npos
                                                               ? std::string_view::npos
                                                               : flagColon - addressAt));
        // A line without a second colon behind the address has flag 0, but a colon followed by
        // nothing makes the flag invalid and skips the line.
        const auto flag = flagColon == std::string_view::npos ? std::optional<DWORD>{0}
                                                                : number(line.substr(flagColon + 1));
        if (!address || !flag || type.starts_with("ARRAY") || type.starts_with("DATA")) return true;
        if (name.size() > kLongestName) {
            // Counted before the skip-all test, so the closing message includes the names passed
            // over without a question.
            ++skippedLong;
            if (skipAll) return true;
            const int answer = AskImportQuestion(nullptr, kLongNameDialog, "\"" + name + "\"");
            if (answer == kImportSkipAll) skipAll = true;
            if (answer == kImportAbort) {
                aborted = true;
                // Stops the reading, but tags added up to here remain in the block; the closing
                // message is then omitted.
                return false;
            }
            return true;
        }
        if (name.empty()) name = "Unspecified Tag Name " + std::to_string(++unnamed);
        const BYTE segment = static_cast<BYTE>(line[segmentAt] - '0');
        const WORD format = formatOfType(type, import.motorola);
        const auto mapped = mapAddress(import, segment, *address, *flag, format);
        // The digit test above lets 5 to 9 through, so this check must come before the segment
        // indexes kSegmentGroups.
        if (!mapped || segment > kHighestSegment) return true;
        return addTag(import, kSegmentGroups[segment], name, areaOfReference(mapped->reference), format, *mapped);
    });
    if (skippedLong > 0 && !aborted) {
        const std::string message = std::to_string(skippedLong) + " Tags not imported due to long name";
        MessageBox(nullptr, message.c_str(), "Tag Names to long", MB_OK | MB_ICONWARNING);
    }
}

void readSchneider(Import& import, const char* text, std::size_t length) {
    forEachLine(text, length, [&](std::string_view line) {
        std::vector<std::string_view> fields;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        // Name, address and type are required; the comment column may be absent and is not used.
        if (fields.size() < 3) return true;
        const std::string name = trimmed(fields[0]), type = trimmed(fields[2]);
        const std::string_view place = fields[1];
        // "%MW" is searched first because "%M" would find it too. After that match `at` is already
        // behind the prefix; after a plain "%M" it still points at the percent sign, and the
        // comparison below moves it on.
        std::size_t at = place.find("%MW");
        at = at != std::string_view::npos ? at + 3 : place.find("%M");
        if (at == std::string_view::npos) return true;
        if (place.compare(at, 2, "%M") == 0) at += 2;
        std::size_t end = at;
        while (end < place.size() && std::isdigit(static_cast<unsigned char>(place[end]))) ++end;
        // Digits end at the first other character, so "%MW100.3" gives 100. An address such as
        // "%MD5" has none right after "%M" and is skipped.
        const auto n = number(place.substr(at, end - at));
        // Keeps the doubling below within 32 bits: 0x7FFFFFFF * 2 is 0xFFFFFFFE.
        if (!n || *n > 0x7FFFFFFFu) return true;
        const bool bit = type == "EBOOL";
        const WORD mappedFormat = bit ? WORD{kBit} : WORD{kWord};
        // mapAddress expects byte addresses and halves them, so the number is doubled first:
        // %MW100 goes in as 200 and is compared as 100. The flag 2 selects the same halving for
        // bits, giving %M20 unit 20 and bit field 1.
        const auto mapped = mapAddress(import, bit ? 0 : 4, *n * 2, 2, mappedFormat);
        if (!mapped) return true;
        // Double words and floats are mapped as words, since %MW already counts registers; mapping
        // them in their own format would divide by four. The real format is set only afterwards.
        WORD format = mappedFormat;
        if (type == "DINT" || type == "DWORD") format = import.motorola ? kDwordInverted : WORD{kDword};
        if (type == "REAL") format = import.motorola ? kFloatInverted : WORD{kFloat};
        return addTag(import, kSchneiderGroup, name, bit ? WORD{kCoils} : WORD{kHolding}, format, *mapped);
    });
}

}  // namespace

sP32TAG* ImportSymbolFile(const char* text, std::size_t length, const uPLCSETUP* setup, sP32TAG* block, LONG& count,
                          BYTE) {
    Import import{setup, false, {}, block, count};
    import.motorola = askMotorola();
    char file[kTextSize] = {};
    if (!GetIniFileName(PluginModule(), file, sizeof file)) {
        char name[kTextSize] = {};
        GetModuleFileName(PluginModule(), name, sizeof name);
        std::string searched = name;
        // Without any separator find_last_of gives npos, and npos + 1 is 0, so the whole name is
        // kept.
        searched = searched.substr(searched.find_last_of("/\\") + 1);
        searched = searched.substr(0, searched.rfind('.')) + ".ini";
        tellOnce(g_toldMissingIni,
                 "INI file \"" + searched + "\" not found in Pavimo directory.\nInvalid project parameters can appear.");
        return block;
    }
    std::vector<std::string> models;
    for (std::size_t n = 1; n <= kMaxModels; ++n) {
        const std::string model = profile(file, "Models", "Model" + std::to_string(n));
        if (model.empty()) break;
        models.push_back(model);
    }
    if (models.empty()) {
        tellOnce(g_toldNoModels, std::string("No PLC models in INI file ") + file);
        return block;
    }
    const auto model = chooseModel(models);
    if (!model) return block;
    auto ranges = readRanges(file, *model);
    // A damaged set ends the import without a message. An empty set is not damaged: the import
    // runs, but no address finds a range and no tag is added.
    if (!ranges) return block;
    import.ranges = std::move(*ranges);
    char kind[16] = {};
    GetPrivateProfileString(model->c_str(), "CoDeSysType", "", kind, sizeof kind, file);
    // The size test keeps words such as "NONE" from counting as NO. With any other value, or
    // without the key, the text is read as a CoDeSys list.
    if (startsWithNoCase(trimmed(kind), "NO") && trimmed(kind).size() == 2) {
        if (*model == "SCHNEIDER") readSchneider(import, text, length);
    } else {
        readCoDeSys(import, text, length);
    }
    // The caller must go on with this pointer and drop the one it passed in, as the block may have
    // moved.
    return import.block;
}

}  // namespace plc::modbus

BOOL ExpUseCustomTagValidation() { return plc::modbus::ThisMember().customTagValidation ? TRUE : FALSE; }
