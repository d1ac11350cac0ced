/*
 * Turns the project's key macros into their image form and back. For a download, readSet gathers
 * keys and lists as views into project memory, BuildMacroSet lays them out as one byte string, and
 * WriteMacroDirectory places the strings behind a table of far pointers. For an upload,
 * DecodeMacroDirectory follows such pointers and Decoder rebuilds the project records. Field
 * references pass through plug-in exports, and the run's address length sets how wide their
 * addresses are. The upload steps from action to action by ActionParameterSize, so a change to a
 * command's layout in appendAction must be made there and in Decoder too.
 */
#include "MacroSets.h"

#include <algorithm>
#include <memory>
#include <cstring>
#include <string>

#include "CodecSupport.h"
#include "DriverBinding.h"
#include "ImageOffsets.h"
#include "ImageTexts.h"
#include "InternalVariables.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "ProjectPages.h"
#include "SettingDecoders.h"
#include "StringFolder.h"
#include "StringPool.h"
#include "sKEYMACRO.h"
#include "win32/module.h"

namespace saveget {
namespace {

using DisplayFormProc = DWORD (*)(uPLCADR*, sDISPFORMAT*, int, int, BYTE*, BYTE*, BYTE*);
using MaxMinProc = DWORD (*)(BYTE*, sDISPFORMAT*, int, int, int, BYTE*);
using RecDefProc = DWORD (*)(BYTE*, DWORD_PTR, sDISPFORMAT*, BYTE*, int);
using DisplayFormUpProc = DWORD (*)(uPLCADR*, sDISPFORMAT*, BYTE*, BYTE*, int, int, int);
using RecDefUpProc = DWORD (*)(BYTE*, void*, sDISPFORMAT*, BYTE*, int);

constexpr DWORD kListHead = 8;        // u16 size - 2, event, list number, action count
constexpr DWORD kDirectoryHead = 42;  // 14 global far pointers
// Keys with this bit go into the second part of the key directory, where a code takes two bytes
// instead of one.
constexpr WORD kExtendedKeyBit = 0x200;
constexpr BYTE kExtendedMark = 0xFC;
constexpr DWORD kMaxTextCount = 255;
// A code above this is written without parameters and read back with a size of 0.
constexpr WORD kLastCommand = 177;
// Limits the upload alone; the actions of a list that reach it end the decoding of that list.
constexpr DWORD kMaxActionsPerList = 0x4000;
constexpr std::size_t kDecodedTextRoom = 2568;

// Project parameter sizes of the commands the decoder rebuilds.
constexpr DWORD kFieldParams = kFieldRecordSize + 4;      // 65, 74, 91, 121
constexpr DWORD kLimitParams = kFieldRecordSize + 12;     // 96, 122, 123, 143, 144
constexpr DWORD kPairParams = 2 * kFieldRecordSize;       // 176
constexpr DWORD kValueParams = 8;                         // 124, 125
constexpr DWORD kBitmapParams = 27;                       // 134
constexpr DWORD kTextParams = 5;                          // 81 with several languages
constexpr std::size_t kTextNumberAt = 3;                  // 81's string number, after row, column and a zero
constexpr std::size_t kValueAt = kFieldRecordSize;       // a field command's value, after its field record
constexpr std::size_t kConvertedValueRoom = 260;          // a converted constant: up to 255 text bytes and their end

// BuildMacroSet puts these commands between kRunOpen and kRunClose. 143 and 144 hold a field
// reference as well, yet stay outside such a run.
bool isFieldRun(WORD command) {
    switch (command) {
        case 65: case 74: case 91: case 96: case 121: case 122: case 123: case 176: case 177: return true;
        default: return false;
    }
}
// 0xFFFF has the extended bit set too, but is kept with the plain keys, where the directory stores
// its low byte 0xFF.
bool isExtendedKey(WORD code) { return code != 0 && code != 0xFFFF && (code & kExtendedKeyBit) != 0; }
bool severalLanguages(const sPROJECT& project) { return languageCount(project) >= 2; }

// Image sizes without the command code. 124 and 125 take 6 bytes, a zero and five parameters; 134
// takes 7, five bytes and a u16 picture index. Commands whose size depends on their content or on
// the address length are not listed here: ActionParameterSize must catch them first, because the
// default answers 0.
DWORD fixedSize(WORD command) {
    switch (command) {
        case 25: case 78: case 86: case 92: case 93: case 94: case 95: case 98: case 99: case 149: return 1;
        case 77: case 79: case 89: case 109: return 2;
        case 111: case 158: case 173: return 3;
        case 105: case 106: case 118: case 148: case 155: case 161: case 162: case 175: return 4;
        case 90: return 5;
        case 124: case 125: return 6;
        case 134: return 7;
        case 156: return 8;
        default: return 0;
    }
}

// Bytes past the end read as 0, so a record with too few parameters is encoded as if padded with
// zeros.
BYTE paramByte(std::span<const BYTE> p, std::size_t at) { return at < p.size() ? p[at] : 0; }

// ---- the project's macro records -------------------------------------------------------

struct ActionRef {
    // The span points into the project's own list record, so an ActionRef must not outlive that
    // block.
    WORD command;
    std::span<const BYTE> params;
};

struct ListRef {
    BYTE event;
    WORD number;
    std::vector<ActionRef> actions;
};

struct KeyRef {
    WORD code;
    std::vector<ListRef> lists;  // non-null lists in event order
};

// The actions of a list, as far as they lie inside its record.
bool readList(VADDR address, BYTE event, ListRef& out) {
    const auto head = win32::resolve(address, kListHead);
    if (head.empty()) return false;
    // The stored size leaves out its own two bytes. The head is resolved first to learn the size,
    // then the whole record.
    const DWORD size = DWORD{readField<WORD>(head.data(), 0)} + 2;
    // A stored size below the head's 8 bytes must not shorten the view, since the list number and
    // count are read from it.
    const auto bytes = win32::resolve(address, std::max(size, kListHead));
    if (bytes.empty()) return false;
    out.event = event;
    out.number = readField<WORD>(bytes.data(), 4);
    const WORD count = readField<WORD>(bytes.data(), 6);
    DWORD at = kListHead;
    // The test on the size comes before the subtraction below it, which would otherwise wrap
    // around. With size 20, an action at 8 that claims 50 bytes gets min(50, 20 - 8 - 4) = 8.
    for (WORD i = 0; i < count && at + 4 <= size; ++i) {
        const WORD command = readField<WORD>(bytes.data(), at);
        const DWORD length = std::min<DWORD>(readField<WORD>(bytes.data(), at + 2), size - at - 4);
        out.actions.push_back({command, bytes.subspan(at + 4, length)});
        at += 4 + length;
    }
    return true;
}

// Plain keys first, then the extended ones, each with its non-null lists.
std::vector<KeyRef> readSet(VADDR set, DWORD& plainKeys) {
    // Two lists are filled in one pass and then joined, so each group keeps the project's order
    // and plainKeys is the index of the first extended key. BuildMacroSet relies on that split to
    // place the mark between the two parts.
    std::vector<KeyRef> plain, extended;
    const auto record = win32::resolve(set, kMacroSetRecordSize);
    if (record.empty()) return {};
    const WORD keyCount = readField<WORD>(record.data(), 2);
    const auto keys = win32::resolve(readField<VADDR>(record.data(), 6), std::size_t{keyCount} * 4);
    // A key array that does not resolve gives a set without keys.
    for (WORD k = 0; k < keyCount && !keys.empty(); ++k) {
        const auto key = win32::resolve(readField<VADDR>(keys.data(), 4u * k), kMacroKeySize);
        if (key.empty()) continue;
        KeyRef ref{readField<WORD>(key.data(), 0), {}};
        for (DWORD e = 0; e < kMacroEvents; ++e) {
            const VADDR list = readField<VADDR>(key.data(), 2 + 4 * e);
            ListRef l;
            // The event is the slot's index plus one, since 0 ends an event run in the image. A
            // list that cannot be read is left out, and its key stays.
            if (list && readList(list, static_cast<BYTE>(e + 1), l)) ref.lists.push_back(std::move(l));
        }
        (isExtendedKey(ref.code) ? extended : plain).push_back(std::move(ref));
    }
    plainKeys = static_cast<DWORD>(plain.size());
    plain.insert(plain.end(), std::make_move_iterator(extended.begin()), std::make_move_iterator(extended.end()));
    return plain;
}

// ---- field references, download ------------------------------------------------------

// The conversions of the plug-in that serves a field: the system-variable
// plug-in for 143 and 144, else the node's; the main plug-in's exports stand
// in for each one the node's plug-in lacks.
class FieldPlugin {
public:
    // For a download: the plug-in is chosen by the node and slave in the field record. The setup
    // is this object's own copy of the project's communication record, and it must be filled
    // before SelectNodePlugin receives it.
    FieldPlugin(sPROJECT& project, const BYTE* field, bool panelVariables) {
        std::memcpy(setup.bytes, bytesOf(project) + project::kCommRecord, sizeof setup.bytes);
        if (panelVariables) {
            module_ = PanelVariablePlugin();
        } else if (field) {
            module_ = SelectNodePlugin(project, readField<WORD>(field, fieldbyte::kNodeWord), nullptr,
                                       readField<WORD>(field, fieldbyte::kSlave), setup);
        }
    }
    // For an upload, where only the converted address is known. Its node word stands at byte 11,
    // where convertField puts it, and only with long addresses; otherwise the node is 0.
    FieldPlugin(sPROJECT& project, const BYTE* generic) {
        std::memcpy(setup.bytes, bytesOf(project) + project::kCommRecord, sizeof setup.bytes);
        const WORD node = CurrentRun().longAddress ? readField<WORD>(generic, 11) : 0;
        module_ = SelectNodePlugin(project, node, generic, 0, setup);
    }
    // One release for one selection. Copying is deleted because a copy would release the same
    // module a second time.
    ~FieldPlugin() { ReleaseNodePlugin(module_); }
    FieldPlugin(const FieldPlugin&) = delete;
    FieldPlugin& operator=(const FieldPlugin&) = delete;

    // Null when neither module has the export, so callers test the result and skip that step or
    // fall back to raw bytes.
    template <class Proc>
    Proc find(const char* name) const {
        FARPROC proc = module_ ? RunExport(module_, name) : nullptr;
        if (!proc && CurrentRun().mainModule) proc = RunExport(CurrentRun().mainModule, name);
        return reinterpret_cast<Proc>(proc);
    }
    uPLCSETUP setup{};

private:
    HMODULE module_ = nullptr;
};

sDISPFORMAT* displayOf(BYTE* field) { return reinterpret_cast<sDISPFORMAT*>(field + fieldbyte::kDisplayKind); }
uPLCADR* addressOf(BYTE* field) { return reinterpret_cast<uPLCADR*>(field + fieldbyte::kAddress); }

// How many bytes a constant takes in the image. A text takes the field's own length, so type 4
// with length 12 gives 12; types not named here take 4.
BYTE countForType(BYTE type, BYTE length) {
    switch (type) {
        case 0: case 1: return 1;
        case 2: return 2;
        case 4: return length;
        default: return 4;
    }
}

// What the conversion of one field reference gave.
struct Converted {
    BYTE form[2] = {};     // data form: type in the low 6 bits, then a length
    BYTE display[3] = {};  // display form code and its two size bytes
    BYTE generic[kGenericAddressRoom] = {};
    BYTE type() const { return form[0] & 0x3F; }
};

// The address goes first because it also yields the bit number that the data form takes. An export
// that is not found leaves its part of the result at zero.
void convertField(sPROJECT& project, BYTE* field, const FieldPlugin& plugin, Converted& c) {
    BYTE bit = 0;
    // The export takes the setup through a non-const pointer, while callers hold the plug-in as
    // const.
    FieldPlugin& p = const_cast<FieldPlugin&>(plugin);
    if (auto address = plugin.find<AddressProject2PlcProc>("ExpConvertAddressProject2PLC"))
        address(c.generic, addressOf(field), &p.setup, &bit, 0, field[fieldbyte::kSize1]);
    if (auto tagIndex = plugin.find<TagIndexProc>("ExpGetSetGATagIndex"))
        TagIndexStep(project, field + fieldbyte::kAddress, c.generic, 1, tagIndex);
    // The node word fills bytes 11 and 12, so the address must be at least 13 bytes long for it to
    // reach the image.
    if (CurrentRun().longAddress && CurrentRun().addressLength >= 13) {
        // The mask 0x7E clears bits 0 and 7, then bit 0 takes the node kind. With a byte 0x83 and
        // kind 0 the result is 0x02.
        c.generic[10] = static_cast<BYTE>((c.generic[10] & 0x7E) | (field[fieldbyte::kNodeKind] & 1));
        writeField<WORD>(c.generic, 11, readField<WORD>(field, fieldbyte::kNodeWord) & 0x7FFF);
    }
    if (auto form = plugin.find<DataFormProject2PlcProc>("ExpConvertDataFormProject2PLC"))
        form(addressOf(field), (field[fieldbyte::kFormat] >> 2) & 1, bit, field[fieldbyte::kSize1], c.form);
    if (auto display = plugin.find<DisplayFormProc>("ExpConvertDisplayFormProject2PLC"))
        display(addressOf(field), displayOf(field), field[fieldbyte::kSize1], field[fieldbyte::kSize2], &c.display[0],
                &c.display[1], &c.display[2]);
}

void put16(std::vector<BYTE>& out, WORD value) {
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
}
void put32(std::vector<BYTE>& out, DWORD value) {
    put16(out, static_cast<WORD>(value));
    put16(out, static_cast<WORD>(value >> 16));
}

// A copy of a project field record, zero-padded when the parameters end early.
struct FieldCopy {
    BYTE bytes[kFieldRecordSize] = {};
    explicit FieldCopy(std::span<const BYTE> params, std::size_t at = 0) {
        if (at < params.size()) std::memcpy(bytes, params.data() + at, std::min<std::size_t>(kFieldRecordSize, params.size() - at));
    }
};

DWORD paramDword(std::span<const BYTE> p, std::size_t at) {
    DWORD value = 0;
    for (int i = 0; i < 4; ++i) value |= DWORD{paramByte(p, at + i)} << (8 * i);
    return value;
}
WORD paramWord(std::span<const BYTE> p, std::size_t at) {
    return static_cast<WORD>(paramByte(p, at) | (paramByte(p, at + 1) << 8));
}

WORD displayTextString(std::span<const BYTE> params) { return paramWord(params, kTextNumberAt); }

// The constant of a 65/74/91 or the two values of a 96 in `count` bytes.
void appendValue(sPROJECT& project, std::vector<BYTE>& out, const FieldPlugin& plugin, BYTE* field,
                 const Converted& c, BYTE count, DWORD value, WORD textNumber) {
    // The bytes are appended as zeros before they are filled, so exactly `count` bytes are added
    // whatever the conversion gives. The caller has already written the count.
    const std::size_t at = out.size();
    out.resize(at + count, 0);
    auto convert = plugin.find<RecDefProc>("ExpConvertRecDefProject2PLC");
    BYTE pair[2] = {c.form[0], c.form[1]};
    if (c.type() == 4) {
        // A text constant: the project string, cut or padded to the field's length.
        std::vector<char> text = CappedProjectText(project, textNumber, count);
        // Ends at the first null byte, then is filled with blanks: "AB" in a field of 5 becomes
        // "AB" and three blanks. Decoder::value strips trailing blanks again.
        std::string padded(text.data());
        padded.resize(count, ' ');
        std::memcpy(out.data() + at, padded.data(), count);
        return;
    }
    // Eight bytes of room for a converted number; a larger count keeps zeros behind them.
    BYTE room[8] = {};
    if (convert) convert(room, value, displayOf(field), pair, pair[1]);
    else std::memcpy(room, &value, 4);
    std::memcpy(out.data() + at, room, std::min<std::size_t>(count, sizeof room));
}

// The byte between the header and the address. For 121 and 176 it is the plain length; otherwise
// type 0 gives the length with the top bit set (length 1 gives 0x81), and the other types give
// 0x90.
BYTE valueMarker(WORD command, const Converted& c) {
    if (command == 121 || command == 176) return c.form[1];
    return c.type() != 0 ? 0x90 : static_cast<BYTE>(c.form[1] | 0x80);
}

// The panel variable an address names (its area): 12 is an internal variable.
constexpr BYTE kInternalVariableArea = 12;

// A variable text of 143 and 144: an internal variable's number (1-based, as
// the panel counts its variables), or its name and element count.
void appendVariableText(sPROJECT& project, std::vector<BYTE>& out, BYTE* field) {
    const auto text = win32::resolve(readField<VADDR>(field, fieldbyte::kText));
    if (text.empty()) {
        out.push_back(1);  // an empty value part: its own length byte alone
        return;
    }
    std::string name(reinterpret_cast<const char*>(text.data()), strnlen(reinterpret_cast<const char*>(text.data()), text.size()));
    // The field's own address says which variable it is; the converted one
    // is the panel's form of it.
    if (readField<WORD>(field, fieldbyte::kType) == 2 && field[fieldbyte::kAddress + 3] == kInternalVariableArea) {
        // Four bytes in all: this length, the mark 0x40 and the two bytes of the number. The
        // length counts itself, as ActionParameterSize expects.
        out.push_back(4);
        out.push_back(0x40);
        put16(out, InternalVariableNumber(project, name));
        return;
    }
    // The count is written in smaller units for element types 4 and 6, and readVariableText
    // divides it back. "ABC" with count 3 and type 4 becomes "ABC,6", with 5 + 2 = 7 as its length
    // byte.
    DWORD count = readField<WORD>(field, fieldbyte::kElementCount);
    if (field[fieldbyte::kElementType] == 4) count *= 2;
    if (field[fieldbyte::kElementType] == 6) count *= 4;
    std::string formatted = count ? name + "," + std::to_string(count) : name;
    // The length byte covers itself, the mark and the text: 253 + 2 = 255 is the most it can hold.
    if (formatted.size() > 253) formatted.resize(253);
    out.push_back(static_cast<BYTE>(formatted.size() + 2));
    out.push_back(0x30);
    out.insert(out.end(), formatted.begin(), formatted.end());
}

// One field reference in the image form; `second` for the second of a 176.
void appendFieldReference(sPROJECT& project, std::vector<BYTE>& out, WORD command, std::span<const BYTE> params,
                          std::size_t fieldAt, bool second) {
    // Works on a copy because the exports take the field by non-const pointer and the parameters
    // belong to the project.
    FieldCopy copy(params, fieldAt);
    BYTE* field = copy.bytes;
    const bool panelVariables = command == 143 || command == 144;
    const FieldPlugin plugin(project, field, panelVariables);
    Converted c;
    convertField(project, field, plugin, c);
    const DWORD a = CurrentRun().addressLength;
    const auto address = [&] { out.insert(out.end(), c.generic, c.generic + std::min<DWORD>(a, sizeof c.generic)); };
    // The second reference has no header of its own: one length byte and the address. Decoder
    // takes the rest of its form from the first one.
    if (second) {
        out.push_back(c.form[1]);
        address();
        return;
    }
    // The header size, which is also written as the first byte. The 7 of command 65 matters beyond
    // the layout: after 65 has been written as 91, restoredCode knows it again by a header above
    // 6.
    const BYTE h = command == 65 ? 7 : command == 176 ? 12 : 6;
    out.push_back(h);
    out.insert(out.end(), {c.form[0], c.form[1], 0, 0, c.display[0], c.display[1]});
    out.resize(out.size() + (h - 6), 0);  // 65 leaves byte 7 at 0; the first of 176 reserves up to 12
    // With h = 6 this form takes 1 + 6 bytes of header, 2 + 4 + 1 + 4 bytes of limits and the
    // address: 18 plus the address length. For 143 and 144 the variable text follows.
    if (command == 122 || command == 123 || panelVariables) {
        out.insert(out.end(), {c.form[0], c.form[1]});
        put32(out, paramDword(params, 111));
        out.push_back(paramByte(params, 115));
        put32(out, paramDword(params, 119));
        address();
        if (panelVariables) appendVariableText(project, out, field);
        return;
    }
    out.push_back(valueMarker(command, c));
    address();
    if (command == 65 || command == 74 || command == 91) {
        const BYTE count = countForType(c.type(), c.form[1]);
        out.push_back(count);
        // A send command's string index stands where the others keep their constant.
        appendValue(project, out, plugin, field, c, count, paramDword(params, kValueAt), paramWord(params, kValueAt));
    } else if (command == 96) {
        // The count is written once and holds for the values after it, so their total is the
        // number of values times the count, as ActionParameterSize works it out.
        const BYTE count = countForType(c.type(), c.form[1]);
        out.push_back(count);
        const BYTE values = paramByte(params, 113);
        for (BYTE v = 0; v < values; ++v) appendValue(project, out, plugin, field, c, count, v < 2 ? v : 0, 0);
    }
}

// The width in bytes of a 177's value by its data type: 1, 2 or 4 for types 0 to 2, and 8 for the
// others.
DWORD valueWidth(BYTE type) { return type == 0 ? 1 : type == 1 ? 2 : type == 2 ? 4 : 8; }

void appendValueWrite(sPROJECT& project, std::vector<BYTE>& out, std::span<const BYTE> params) {
    FieldCopy copy(params);
    BYTE* field = copy.bytes;
    const FieldPlugin plugin(project, field, false);
    Converted c;
    convertField(project, field, plugin, c);
    const DWORD a = CurrentRun().addressLength;
    const DWORD v = valueWidth(c.type());
    out.insert(out.end(), {1, static_cast<BYTE>(a + 10 + v), c.form[0], c.form[1], c.display[0], c.display[1],
                           static_cast<BYTE>(field[fieldbyte::kNodeKind] & 1), c.display[2]});
    out.insert(out.end(), c.generic, c.generic + std::min<DWORD>(a, sizeof c.generic));
    BYTE room[16] = {};
    if (auto maxMin = plugin.find<MaxMinProc>("ExpConvertMaxMinProject2PLC"))
        maxMin(room, displayOf(field), c.type(), 0, 0, c.form);
    out.insert(out.end(), room, room + v);
}

void appendCopy(std::vector<BYTE>& out, std::span<const BYTE> params, DWORD size) {
    for (DWORD i = 0; i < size; ++i) out.push_back(paramByte(params, i));
}

// One action's image form (code, then parameters) into `out`.
void appendAction(sPROJECT& project, std::vector<BYTE>& out, const ActionRef& action) {
    const WORD command = action.command;
    const auto params = action.params;
    // 65, 74 and 91 share one code in the image. The upload tells them apart in restoredCode by
    // the header size and the display kind.
    put16(out, command == 65 || command == 74 ? 91 : command);
    if (command > kLastCommand) return;
    switch (command) {
        case 65: case 74: case 91: case 96: case 121: case 122: case 123: case 143: case 144:
            // A 96 has three bytes in front of its field reference, the third being the number of
            // values. Its header therefore starts at byte 3, not 0.
            if (command == 96) {
                appendCopy(out, params.subspan(std::min<std::size_t>(111, params.size())), 2);
                out.push_back(paramByte(params, 113));
            }
            appendFieldReference(project, out, command, params, 0, false);
            return;
        case 176:
            appendFieldReference(project, out, command, params, 0, false);
            appendFieldReference(project, out, command, params, kFieldRecordSize, true);
            return;
        case 177: appendValueWrite(project, out, params); return;
        case 124: case 125:
            // A leading zero, which the upload steps over when it reads the five bytes back.
            out.push_back(0);
            appendCopy(out, params, 5);
            return;
        case 81:
            // With several languages the action holds a pointer to the shared text, 3 + 3 = 6
            // bytes. With one language the text stands in the action itself, and its length is the
            // third byte: length 5 gives 3 + 5 = 8 bytes.
            if (severalLanguages(project)) {
                appendCopy(out, params, 3);
                // The text in the pass's shared strings; absent when no writer placed it there.
                const LONG at = StringPoolOffset(displayTextString(params));
                BYTE far[3] = {};
                // A negative offset leaves the three bytes at 0, which a reader takes as an absent
                // pointer.
                if (at >= 0) WriteImageFarPtr(far, 0, static_cast<DWORD>(at));
                out.insert(out.end(), far, far + 3);
            } else {
                appendCopy(out, params, 3u + paramByte(params, 2));
            }
            return;
        case 134: {
            // The image keeps these project bytes in the order 21, 11, 19, 9; Decoder::action puts
            // them back in the same places.
            out.insert(out.end(), {0, paramByte(params, 21), paramByte(params, 11), paramByte(params, 19), paramByte(params, 9)});
            // Eight name bytes and a ninth for the null end, since a project name may fill all
            // eight. An empty name is written as index 0.
            char name[9] = {};
            for (int i = 0; i < 8; ++i) name[i] = static_cast<char>(paramByte(params, i));
            put16(out, name[0] ? FindPictureIndex(project, 0, name) : 0);
            return;
        }
        default: appendCopy(out, params, fixedSize(command)); return;
    }
}

}  // namespace

// Numbers from 1 on become slots from 0 on. Number 0 and numbers above the last global set give
// -1, and WriteMacroDirectory skips them.
int GlobalSetIndex(WORD setNumber) {
    return setNumber >= 1 && setNumber <= kGlobalMacroSets ? setNumber - 1 : -1;
}

// `p` starts right after the command code, and the size leaves that code out. Bytes missing from
// `p` count as 0, so the answer can be larger than `p`; the caller has to check that many bytes
// are there.
DWORD ActionParameterSize(const sPROJECT& project, WORD command, std::span<const BYTE> p) {
    const DWORD a = CurrentRun().addressLength;
    switch (command) {
        case 81: return severalLanguages(project) ? 6 : 3u + paramByte(p, 2);
        case 121: return a + 8;
        case 122: case 123: return a + 18;
        // The variable text's length byte counts itself, and an empty text is that byte alone, so
        // at least 1 is added.
        case 143: case 144: return p.empty() ? 48 : 18 + a + std::max<BYTE>(1, paramByte(p, 18 + a));
        case 176: return 2 * a + 15;
        case 177: return paramByte(p, 1);
        // The count byte follows the header, the marker and the address. With h = 6, an address of
        // 6 bytes and a count of 2, it stands at index 14 and the size is 6 + 6 + 3 + 2 = 17.
        case 91: case 65: case 74: {
            const DWORD h = paramByte(p, 0);
            return h + a + 3 + paramByte(p, h + a + 2);
        }
        // As for 91, moved on by the three leading bytes. Two values of 2 bytes with h = 6 and an
        // address of 6 give 3 + 6 + 6 + 3 + 4 = 22.
        case 96: {
            const DWORD h = paramByte(p, 3);
            return 3 + h + a + 3 + DWORD{paramByte(p, 2)} * paramByte(p, 3 + h + a + 2);
        }
        default: return fixedSize(command);
    }
}

// The layout is list count, offset of the list table, key directory, event runs, list table, then
// the action lists. Offsets count from the start of the page, not of the set, so `inPage` must be
// where the set will really stand, and the set must not cross into another page.
std::vector<BYTE> BuildMacroSet(sPROJECT& project, VADDR set, DWORD inPage) {
    DWORD plainKeys = 0;
    const std::vector<KeyRef> keys = readSet(set, plainKeys);
    DWORD lists = 0, eventBytes = 0;
    for (const KeyRef& key : keys) {
        // A code of 0 would read as the end of the key directory, so the pass is told about it.
        if (key.code == 0) CurrentPass().wrongData = true;
        lists += static_cast<DWORD>(key.lists.size());
        // Three bytes for each list, its event and its u16 number, and one 0 to end the key's run.
        eventBytes += 3 * static_cast<DWORD>(key.lists.size()) + 1;
    }
    // Keys without a single list give no set at all, which callers see as size 0.
    if (lists == 0 || eventBytes == 0) return {};
    const DWORD extended = static_cast<DWORD>(keys.size()) - plainKeys;
    // A plain key takes 3 bytes and an extended one 4. Without extended keys one 0 ends the
    // directory; with them there are a 0, the mark and a closing u16 0. Two plain keys give 7
    // bytes, and one extended key more gives 6 + 4 + 4 = 14.
    const DWORD directory = extended ? 3 * plainKeys + 4 + 4 * extended : 3 * plainKeys + 1;
    const DWORD listTable = 4 + directory + eventBytes;
    std::vector<BYTE> out;
    put16(out, static_cast<WORD>(lists));
    put16(out, static_cast<WORD>(inPage + listTable));
    // Key directory, then the event lists.
    std::vector<BYTE> events;
    for (DWORD k = 0; k < keys.size(); ++k) {
        // The size of the directory is known beforehand, so an event run's place is fixed before
        // the directory is complete.
        const WORD eventsAt = static_cast<WORD>(inPage + 4 + directory + events.size());
        // The 0 ends the plain part and the mark tells a reader that more keys follow. Both are
        // written even when there are no plain keys.
        if (k == plainKeys && extended) {
            out.push_back(0);
            out.push_back(kExtendedMark);
        }
        if (k < plainKeys) out.push_back(static_cast<BYTE>(keys[k].code));
        else put16(out, keys[k].code);
        put16(out, eventsAt);
        for (const ListRef& l : keys[k].lists) {
            events.push_back(l.event);
            put16(events, l.number);
        }
        events.push_back(0);
    }
    if (extended) put16(out, 0);
    else out.push_back(0);
    out.insert(out.end(), events.begin(), events.end());
    const std::size_t tableAt = out.size();
    // The table is reserved now and filled as the lists are written, because the length of a list
    // is known only once its actions are converted.
    out.resize(tableAt + 2 * lists, 0);
    for (const KeyRef& key : keys) {
        for (const ListRef& l : key.lists) {
            // A list number outside 1..A has no table entry: the panel cannot reach that list.
            if (l.number >= 1 && l.number <= lists)
                writeField<WORD>(out.data(), tableAt + 2 * (l.number - 1u), static_cast<WORD>(inPage + out.size()));
            // A mark is written whenever the list changes between field commands and others. 91,
            // 91, 25 becomes open, 91, 91, close, 25, 0. The close after the loop ends a run that
            // lasts to the end of the list.
            bool inRun = false;
            for (const ActionRef& action : l.actions) {
                const bool field = isFieldRun(action.command);
                if (field != inRun) put16(out, field ? kRunOpen : kRunClose);
                inRun = field;
                appendAction(project, out, action);
            }
            if (inRun) put16(out, kRunClose);
            put16(out, 0);
            if (l.event == 8 && !l.actions.empty()) CurrentPass().event8 = true;
        }
    }
    return out;
}

// Builds the whole set and keeps just its length. Building at offset 0 gives the right size
// because offsets take two bytes whatever their value. The two flags are put back afterwards, so
// measuring leaves no trace in them.
DWORD MacroSetSize(sPROJECT& project, VADDR set) {
    const bool wrong = CurrentPass().wrongData;
    const bool event8 = CurrentPass().event8;
    const DWORD size = static_cast<DWORD>(BuildMacroSet(project, set, 0).size());
    CurrentPass().wrongData = wrong;  // the writing itself reports
    CurrentPass().event8 = event8;
    return size;
}

// Answers 0 and writes nothing for a set without lists.
int EncodeMacroSet(Image& image, DWORD at, VADDR set, sPROJECT& project) {
    const std::vector<BYTE> bytes = BuildMacroSet(project, set, at % kImagePageSize);
    if (bytes.empty()) return 0;
    image.putBytes(at, bytes.data(), static_cast<DWORD>(bytes.size()));
    return 1;
}

// Moves an element that would cross a page end to the next page and fills the gap with 0xFF. With
// P as a page boundary, start P - 10 and end P + 20 become P and P + 30. It must run before the
// element is written, since it changes the offsets and does not move bytes.
void KeepMacroElementInPage(Image& image, DWORD& start, DWORD& end, bool prefixForm) {
    // A prefix counts as part of the element here, though `end` does not include it.
    const DWORD reach = end + (prefixForm ? kPrefixSize : 0);
    // The last byte is compared, not the offset after it, so an element that ends exactly at the
    // page end stays. An empty one stays too.
    if (end <= start || ImagePageOf(start) == ImagePageOf(reach - 1)) return;
    const DWORD next = ImageNextPageStart(start);
    std::memset(image.at(start, next - start), 0xFF, next - start);
    // The new end is worked out while `start` still holds the old offset; the other order would
    // lose the length.
    end = next + (end - start);
    start = next;
}

// String numbers come in table order and may repeat. They have a meaning only for a project with
// several languages: with one, appendAction copies the same bytes as part of the text.
std::vector<WORD> DisplayTextStrings(const sPROJECT& project) {
    std::vector<WORD> numbers;
    const WORD count = projectWord(project, project::kKeyMacroCount);
    const auto table = win32::resolve(projectDword(project, project::kKeyMacros), 2 + std::size_t{count} * 4);
    for (WORD i = 0; i < count && !table.empty(); ++i) {
        DWORD plainKeys = 0;
        for (const KeyRef& key : readSet(readField<VADDR>(table.data(), 2 + 4u * i), plainKeys))
            for (const ListRef& list : key.lists)
                for (const ActionRef& action : list.actions)
                    if (action.command == 81) numbers.push_back(displayTextString(action.params));
    }
    return numbers;
}

DWORD WriteMacroDirectory(sPROJECT& project, Image& image, DWORD cursor) {
    const WORD count = projectWord(project, project::kKeyMacroCount);
    const HGLOBAL tableHandle = projectDword(project, project::kKeyMacros);
    if (count == 0 || !tableHandle) return cursor;
    const auto table = win32::resolve(tableHandle, 2 + std::size_t{count} * 4);
    if (table.empty()) return cursor;  // the element is absent; the project keeps its table
    const WORD pages = project.pageCount;
    // The directory has a slot for each page, with or without a set, because a reader finds a
    // page's pointer by its position.
    DWORD start = cursor, end = cursor + kDirectoryHead + 3u * pages;
    KeepMacroElementInPage(image, start, end, CurrentPass().prefixForm);
    // A slot of zeros reads as an absent pointer, so sets skipped below need no further step.
    std::memset(image.at(start, end - start), 0, end - start);
    // Noted after the possible move to another page, so it is the real start and may differ from
    // the cursor passed in.
    CurrentPass().elementStart = start;
    for (WORD i = 0; i < count; ++i) {
        const VADDR set = readField<VADDR>(table.data(), 2 + 4u * i);
        const auto record = win32::resolve(set, kMacroSetRecordSize);
        if (record.empty()) continue;
        const WORD number = readField<WORD>(record.data(), 0);
        DWORD slot;
        if (number & kPageSetFlag) {
            const WORD page = number & 0x7FFF;
            if (page == 0 || page > pages) continue;
            // Page numbers start at 1: page 1 gets slot 42, the first after the global ones, and
            // page 2 gets 45.
            slot = start + 39 + 3u * page;
        } else {
            const int index = GlobalSetIndex(number);
            if (index < 0) continue;
            slot = start + 3u * static_cast<DWORD>(index);
        }
        // The size is needed first, because it decides whether the set moves to the next page. The
        // set is then built again by EncodeMacroSet with its final place in the page.
        const DWORD size = MacroSetSize(project, set);
        if (size == 0) continue;
        DWORD at = end, setEnd = end + size;
        KeepMacroElementInPage(image, at, setEnd, CurrentPass().prefixForm);
        // Checked for the end after the move and before the bytes are written.
        image.CheckImageLimit(setEnd);
        EncodeMacroSet(image, at, set, project);
        // When two sets have the same number, both are written and the later one takes the slot.
        image.putFarPtr(slot, at);
        end = setEnd;
    }
    return end;
}

// ---- upload -------------------------------------------------------------------------------

namespace {

// Rebuilds project records from one image. It holds references to the project and the view, so
// both must outlive it, and one object must serve the whole directory because `room` counts down
// over all its sets.
struct Decoder {
    sPROJECT& project;
    const ImageView& image;
    DWORD a = CurrentRun().addressLength;
    // What is left of the image for the sets still to decode. The encoder
    // writes every set, key directory, event run and action list once, so an
    // image whose pages share a set, whose keys share an event run or whose
    // events share a list gets no more keys, events and actions in all than
    // the image could hold; the first to name the shared bytes gets them whole.
    DWORD room = 0;

    // A request that does not fit also uses up what is left, so decoding winds down instead of
    // going on with smaller pieces. With room 5, take(6) fails, and a take(3) after it fails too.
    bool take(DWORD bytes) {
        if (bytes > room) {
            room = 0;
            return false;
        }
        room -= bytes;
        return true;
    }

    // The field reference at `at`; its record into `field`, `h` its header size.
    // The plug-in that converted it is kept for the value part.
    std::unique_ptr<FieldPlugin> fieldReference(WORD command, DWORD at, BYTE* field, bool second, DWORD& valueAt,
                                                BYTE form[2]) {
        const BYTE h = second ? 0 : image.u8(at);
        const bool limits = command == 122 || command == 123 || command == 143 || command == 144;
        // The address follows the header and what its form puts between: with h = 6 it is at + 8
        // for the short form and at + 18 for the one with limits. A second reference has just its
        // length byte in front.
        const DWORD addressAt = second ? at + 1 : limits ? at + h + 12 : at + h + 2;
        // For a second reference `form` is input: the caller passes the form of the first.
        if (!second) {
            form[0] = image.u8(at + 1);
            form[1] = image.u8(at + 2);
        }
        BYTE generic[kGenericAddressRoom] = {};
        for (DWORD i = 0; i < std::min<DWORD>(a, sizeof generic); ++i) generic[i] = image.u8(addressAt + i);
        std::memset(field, 0, kFieldRecordSize);
        const bool panelVariables = command == 143 || command == 144;
        std::unique_ptr<FieldPlugin> plugin =
            panelVariables ? std::make_unique<FieldPlugin>(project, nullptr, true) : std::make_unique<FieldPlugin>(project, generic);
        // The data form comes before the address here, the reverse of convertField. Each call
        // works on the record as the one before left it, so the order matters.
        if (auto dataForm = plugin->find<DataFormPlc2ProjectProc>("ExpConvertDataFormPLC2Project"))
            dataForm(addressOf(field), displayOf(field), form, form[1]);
        if (auto address = plugin->find<AddressPlc2ProjectProc>("ExpConvertAddressPLC2Project"))
            address(addressOf(field), generic, &plugin->setup, form, 1, static_cast<int>(a));
        if (auto tagIndex = plugin->find<TagIndexProc>("ExpGetSetGATagIndex"))
            TagIndexStep(project, field + fieldbyte::kAddress, generic, 0, tagIndex);
        // A second reference has no header and so no display bytes to read.
        if (!second)
            if (auto display = plugin->find<DisplayFormUpProc>("ExpConvertDisplayFormPLC2Project"))
                display(addressOf(field), displayOf(field), field + fieldbyte::kSize1, field + fieldbyte::kSize2,
                        image.u8(at + 5), image.u8(at + 6), 0);
        // The reference holds no scaling, so the field gets 1/1 and offset 0. This comes after the
        // exports, so it replaces whatever they put there.
        writeField<LONG>(field, fieldbyte::kNumerator, 1);
        writeField<LONG>(field, fieldbyte::kDenominator, 1);
        writeField<LONG>(field, fieldbyte::kOffset, 0);
        field[fieldbyte::kFormat] &= static_cast<BYTE>(~0x20);
        valueAt = addressAt + a;
        if (panelVariables) readVariableText(field, valueAt);
        return plugin;
    }

    void readVariableText(BYTE* field, DWORD at) {
        const BYTE length = image.u8(at);
        // The length counts itself and the mark, so the text has length - 2 characters. Only the
        // 0x30 form, which holds a name, is taken; for others the field keeps its state.
        if (length < 2 || image.u8(at + 1) != 0x30 || !image.has(at + 2, length - 2u)) return;
        std::string text(reinterpret_cast<const char*>(image.at(at + 2, length - 2u)), length - 2u);
        const auto comma = text.find(',');
        if (comma != std::string::npos) {
            // Undoes the factor of appendVariableText: "ABC,6" with element type 4 gives the name
            // "ABC" and count 3. The element type must already be in the field, so this runs after
            // the plug-in's conversions.
            DWORD count = static_cast<DWORD>(std::strtoul(text.c_str() + comma + 1, nullptr, 10));
            if (field[fieldbyte::kElementType] == 4) count /= 2;
            if (field[fieldbyte::kElementType] == 6) count /= 4;
            writeField<WORD>(field, fieldbyte::kElementCount, static_cast<WORD>(count));
            text.resize(comma);
        }
        writeField<VADDR>(field, fieldbyte::kText, CopyForApplication(text.c_str()));
    }

    // The constant after the count byte at `at`, back in the project's form
    // through the plug-in that wrote it (a controller may keep its words high
    // byte first); a text goes back into the string pool as the encoder took it.
    DWORD value(const FieldPlugin& plugin, BYTE* field, const BYTE form[2], DWORD at, BYTE count) {
        if ((form[0] & 0x3F) == 4) {
            std::string text(count, '\0');
            for (BYTE i = 0; i < count; ++i) text[i] = static_cast<char>(image.u8(at + 1 + i));
            text.resize(strnlen(text.c_str(), text.size()));
            while (!text.empty() && text.back() == ' ') text.pop_back();
            // A text of nothing but blanks comes back as string number 0 and is not entered.
            return text.empty() ? 0 : CheckStringIn(text.c_str(), &project);
        }
        // Room on both sides for whatever the plug-in takes the form for, a text included.
        BYTE room[kConvertedValueRoom] = {}, back[kConvertedValueRoom] = {};
        // Both buffers start with the image's bytes, so without the export the value is taken as
        // it stands, matching the raw copy appendValue makes in that case.
        for (BYTE i = 0; i < std::min<BYTE>(count, 8); ++i) room[i] = back[i] = image.u8(at + 1 + i);
        BYTE pair[2] = {form[0], form[1]};
        if (auto convert = plugin.find<RecDefUpProc>("ExpConvertRecDefPLC2Project"))
            convert(room, back, displayOf(field), pair, pair[1]);
        return readField<DWORD>(back, 0);
    }

    // The project parameters of one image action; false when nothing fits.
    void action(WORD command, DWORD at, DWORD size, std::vector<BYTE>& out) {
        BYTE form[2] = {};
        DWORD valueAt = 0;
        switch (command) {
            case 91: case 121: {
                out.assign(kFieldParams, 0);
                const auto plugin = fieldReference(command, at, out.data(), false, valueAt, form);
                if (command == 91)
                    writeField<DWORD>(out.data(), kValueAt, value(*plugin, out.data(), form, valueAt, image.u8(valueAt)));
                return;
            }
            case 96: case 122: case 123: case 143: case 144: {
                out.assign(kLimitParams, 0);
                const DWORD ref = command == 96 ? at + 3 : at;
                fieldReference(command, ref, out.data(), false, valueAt, form);
                if (command == 96) {
                    out[111] = image.u8(at);
                    out[112] = image.u8(at + 1);
                    out[113] = image.u8(at + 2);
                } else {
                    // After the header stand two form bytes, so the limits begin at h + 3: a u32,
                    // a byte at h + 7 and a u32 at h + 8, right before the address at h + 12.
                    const DWORD h = image.u8(at);
                    writeField<DWORD>(out.data(), 111, image.u32(at + h + 3));
                    out[115] = image.u8(at + h + 7);
                    writeField<DWORD>(out.data(), 119, image.u32(at + h + 8));
                }
                return;
            }
            case 176: {
                out.assign(kPairParams, 0);
                fieldReference(command, at, out.data(), false, valueAt, form);
                // The first reference takes 1 + 12 + 1 bytes and the address, hence the second at
                // a + 14. It has no data form of its own and starts from the first one's.
                BYTE second[2] = {form[0], form[1]};
                DWORD unused = 0;
                fieldReference(command, at + a + 14, out.data() + kFieldRecordSize, true, unused, second);
                return;
            }
            case 177: {
                out.assign(kFieldRecordSize, 0);
                BYTE* field = out.data();
                BYTE f[2] = {image.u8(at + 2), image.u8(at + 3)};
                BYTE generic[kGenericAddressRoom] = {};
                for (DWORD i = 0; i < std::min<DWORD>(a, sizeof generic); ++i) generic[i] = image.u8(at + 8 + i);
                FieldPlugin plugin(project, generic);
                if (auto dataForm = plugin.find<DataFormPlc2ProjectProc>("ExpConvertDataFormPLC2Project"))
                    dataForm(addressOf(field), displayOf(field), f, f[1]);
                if (auto address = plugin.find<AddressPlc2ProjectProc>("ExpConvertAddressPLC2Project"))
                    address(addressOf(field), generic, &plugin.setup, f, 1, static_cast<int>(a));
                if (auto tagIndex = plugin.find<TagIndexProc>("ExpGetSetGATagIndex"))
                    TagIndexStep(project, field + fieldbyte::kAddress, generic, 0, tagIndex);
                if (auto display = plugin.find<DisplayFormUpProc>("ExpConvertDisplayFormPLC2Project"))
                    display(addressOf(field), displayOf(field), field + fieldbyte::kSize1, field + fieldbyte::kSize2,
                            image.u8(at + 4), image.u8(at + 5), image.u8(at + 7));
                field[fieldbyte::kNodeKind] = image.u8(at + 6) & 1;
                BYTE room[16] = {};
                const DWORD v = valueWidth(f[0] & 0x3F);
                for (DWORD i = 0; i < v; ++i) room[i] = image.u8(at + a + 10 + i);
                if (auto maxMin = plugin.find<MaxMinProc>("ExpConvertMaxMinPLC2Project"))
                    maxMin(room, displayOf(field), f[0] & 0x3F, 0, 0, f);
                writeField<LONG>(field, fieldbyte::kNumerator, 1);
                writeField<LONG>(field, fieldbyte::kDenominator, 1);
                writeField<LONG>(field, fieldbyte::kOffset, 0);
                return;
            }
            case 124: case 125:
                out.assign(kValueParams, 0);
                for (DWORD i = 0; i < 5; ++i) out[i] = image.u8(at + 1 + i);
                return;
            case 134:
                out.assign(kBitmapParams, 0);
                out[21] = image.u8(at + 1);
                out[11] = image.u8(at + 2);
                out[19] = image.u8(at + 3);
                out[9] = image.u8(at + 4);
                // An index without an entry leaves the name empty and keeps the other bytes.
                if (const BYTE* entry = PictureEntryByIndex(project, image.u16(at + 5))) std::memcpy(out.data(), entry, 8);
                return;
            case 81:
                if (severalLanguages(project)) {
                    out.assign(kTextParams, 0);
                    for (DWORD i = 0; i < 3; ++i) out[i] = image.u8(at + i);
                    DWORD text = 0;
                    std::vector<char> buffer(kDecodedTextRoom, '\0');
                    // A pointer that is absent, a text that runs past the image or an empty text
                    // leaves string number 0; the three leading bytes are kept.
                    if (image.farPtr(at + 3, text) && text != 0 &&
                        DecodeImageText(project, buffer, image.bytes().subspan(text)) && buffer[0]) {
                        const UploadState& state = CurrentUpload();
                        // Translated before it is entered, so the string folder receives the
                        // project's characters.
                        if (state.translationActive) TranslateText(buffer.data(), state.translation, 0);
                        writeField<WORD>(out.data(), 3, CheckStringIn(buffer.data(), &project));
                    }
                    return;
                }
                [[fallthrough]];
            default:
                // For these commands the image and the project have the same parameters, so the
                // bytes are copied as they are.
                out.assign(size, 0);
                for (DWORD i = 0; i < size; ++i) out[i] = image.u8(at + i);
                return;
        }
    }

    // The code a 91 goes back to.
    static WORD restoredCode(WORD command, BYTE header, const std::vector<BYTE>& params) {
        // A header above 6 means 65. Display kind 2 means 74, read from the record that
        // fieldReference has filled, so this must run after action().
        if (command != 91) return command;
        if (header > 6) return 65;
        if (params.size() > fieldbyte::kDisplayKind && params[fieldbyte::kDisplayKind] == 2) return 74;
        return 91;
    }

    // The action list at `at` as a new project list; 0 when it has no action.
    VADDR list(DWORD at, BYTE event, WORD number) {
        struct Decoded {
            WORD code;
            std::vector<BYTE> params;
        };
        std::vector<Decoded> actions;
        DWORD total = 0;
        while (actions.size() < kMaxActionsPerList && image.has(at, 2) && take(2)) {
            const WORD command = image.u16(at);
            at += 2;
            if (command == 0) break;
            // The run marks exist in the image alone; BuildMacroSet sets them anew from the
            // command codes.
            if (command == kRunOpen || command == kRunClose) continue;
            const DWORD params = command > kLastCommand ? 0 : at;
            const DWORD size = command > kLastCommand ? 0 : ActionParameterSize(project, command, image.bytes().subspan(std::min<DWORD>(at, image.size())));
            if (!image.has(params, size)) break;  // an action that runs past the image ends the list
            // Parameters are paid for before they are converted, so a list named again and again
            // cannot cause unlimited work.
            if (!take(size)) break;
            Decoded d{command, {}};
            action(command, at, size, d.params);
            // Reads the header byte, so it must come before `at` moves on.
            d.code = restoredCode(command, image.u8(at), d.params);
            at += size;
            total += 4 + static_cast<DWORD>(d.params.size());
            actions.push_back(std::move(d));
        }
        // The record's size and the parameter sizes are u16. A list too large for that is dropped
        // whole rather than cut.
        if (actions.empty() || total + kListHead > 0xFFFF) return 0;
        const VADDR block = AllocateForProject(total + kListHead);
        if (!block) return 0;
        BYTE* bytes = win32::resolve(block, total + kListHead).data();
        // The size leaves out its own two bytes, which readList adds again.
        writeField<WORD>(bytes, 0, static_cast<WORD>(total + kListHead - 2));
        writeField<WORD>(bytes, 2, event);
        writeField<WORD>(bytes, 4, number);
        writeField<WORD>(bytes, 6, static_cast<WORD>(actions.size()));
        DWORD w = kListHead;
        for (const Decoded& d : actions) {
            writeField<WORD>(bytes, w, d.code);
            writeField<WORD>(bytes, w + 2, static_cast<WORD>(d.params.size()));
            if (!d.params.empty()) std::memcpy(bytes + w + 4, d.params.data(), d.params.size());
            w += 4 + static_cast<DWORD>(d.params.size());
        }
        if (event == 8) CurrentUpload().event8 = true;
        return block;
    }

    // The set at `start` with its keys; 0 when nothing can be allocated.
    VADDR set(WORD number, DWORD start) {
        if (!take(4)) return 0;
        // Offsets inside a set count from its page, so they are added to the page start and not to
        // the set's own start.
        const DWORD page = start - start % kImagePageSize;
        const WORD lists = image.u16(start);
        const DWORD table = page + image.u16(start + 2);
        struct Key {
            WORD code;
            DWORD events;
        };
        std::vector<Key> keys;
        DWORD at = start + 4;
        // A plain key takes three bytes: its code and the u16 offset of its event run. A code of 0
        // ends this part.
        while (image.has(at, 1) && image.u8(at) != 0 && keys.size() < 0x10000 && take(3)) {
            keys.push_back({image.u8(at), page + image.u16(at + 1)});
            at += 3;
        }
        // `at` still stands on the closing 0, so the mark is the byte after it. Without the mark
        // there are no extended keys.
        if (image.u8(at + 1) == kExtendedMark && take(2)) {
            at += 2;
            while (image.has(at, 2) && image.u16(at) != 0 && keys.size() < 0x10000 && take(4)) {
                keys.push_back({image.u16(at), page + image.u16(at + 2)});
                at += 4;
            }
        }
        const VADDR record = AllocateForProject(kMacroSetRecordSize);
        const VADDR keyArray = keys.empty() ? 0 : AllocateForProject(4 * static_cast<DWORD>(keys.size()));
        if (!record || (!keys.empty() && !keyArray)) return 0;
        BYTE* r = win32::resolve(record, kMacroSetRecordSize).data();
        writeField<WORD>(r, 0, number);
        writeField<WORD>(r, 2, static_cast<WORD>(keys.size()));
        writeField<VADDR>(r, 6, keyArray);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const VADDR key = AllocateForProject(kMacroKeySize);
            if (!key) return 0;
            BYTE* kb = win32::resolve(key, kMacroKeySize).data();
            writeField<WORD>(kb, 0, keys[k].code);
            writeField<VADDR>(win32::resolve(keyArray).data(), 4 * k, key);
            for (DWORD e = keys[k].events; image.has(e, 1) && image.u8(e) != 0 && take(3); e += 3) {
                const BYTE event = image.u8(e);
                const WORD n = image.u16(e + 1);
                // An unknown event or a list number outside the table skips this entry alone; the
                // loop still moves on by three bytes.
                if (event < 1 || event > kMacroEvents || n < 1 || n > lists) continue;
                // List numbers start at 1: list 3 has its offset at table + 4.
                const DWORD listAt = page + image.u16(table + 2u * (n - 1));
                // When a run names an event twice, the first list stays and the second is not
                // decoded.
                if (readField<VADDR>(kb, 2 + 4u * (event - 1))) continue;  // one list per event
                writeField<VADDR>(kb, 2 + 4u * (event - 1), list(listAt, event, n));
            }
        }
        return record;
    }
};

}  // namespace

// Reads the pointers from the places WriteMacroDirectory uses, the global slots first and then one
// for each page, and collects the decoded sets in a new project table.
int DecodeMacroDirectory(sPROJECT& project, const ImageView& image, DWORD element) {
    const WORD pages = project.pageCount;
    // Room for every set the directory can name: the global ones and one per page.
    const DWORD capacity = kGlobalMacroSets + pages;
    const HGLOBAL table = AllocateGlobalForProject(2 + 4 * capacity);
    if (!table) return 0;
    BYTE* t = win32::resolve(table, 2 + 4 * capacity).data();
    writeField<WORD>(t, 0, kMacroTableMarker);
    Decoder decoder{project, image};
    // The budget is the image's own size and is set once for all sets together.
    decoder.room = image.size();
    WORD stored = 0;
    const auto take = [&](DWORD entry, WORD number) {
        DWORD at = 0;
        if (!image.farPtr(entry, at) || at == 0) return;
        // The position moves on only when a set was built, so the table has no gaps and `stored`
        // is also its count.
        if (const VADDR set = decoder.set(number, at)) writeField<VADDR>(t, 2 + 4u * stored++, set);
    };
    for (DWORD j = 0; j < kGlobalMacroSets; ++j) take(element + 3 * j, DecodeGlobalSetNumber(static_cast<int>(j)));
    // Slot p, counted from 0, belongs to page p + 1: the pointer at 42 stands for page 1, whose
    // number is the page flag plus 1.
    for (WORD p = 0; p < pages; ++p) take(element + kDirectoryHead + 3u * p, static_cast<WORD>(kPageSetFlag + p + 1));
    // The table and its count are entered at the end and together; when the table cannot be
    // allocated, both project fields stay as they were.
    writeField<HGLOBAL>(&project, project::kKeyMacros, table);
    writeField<WORD>(&project, project::kKeyMacroCount, stored);
    return 1;
}

}  // namespace saveget
