#include "SettingDecoders.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CodecSupport.h"
#include "DriverBinding.h"
#include "ImageTexts.h"
#include "NetworkFolder.h"
#include "ProjectFields.h"
#include "StringFolder.h"
#include "StringFolderEntry.h"
#include "UploadHelpers.h"
#include "win32/memory.h"

namespace saveget {
namespace {

UploadState currentUpload;

constexpr DWORD kPanelInfoSize = 131;
constexpr std::size_t kExtraByte = 57;
constexpr BYTE kExtraBytePresent = 0x08;
constexpr DWORD kSmallRecordSize = 13;

void putByte(sPROJECT& p, std::size_t offset, BYTE value) { bytesOf(p)[offset] = value; }
void putWord(sPROJECT& p, std::size_t offset, WORD value) { writeField<WORD>(&p, offset, value); }
void putDword(sPROJECT& p, std::size_t offset, DWORD value) { writeField<DWORD>(&p, offset, value); }
void setBit(BYTE& byte, BYTE bit, bool on) { byte = static_cast<BYTE>(on ? (byte | bit) : (byte & ~bit)); }

// A plain length-prefixed text of the image into the string pool; 0 when absent.
WORD plainText(sPROJECT& project, const ImageView& image, DWORD at) {
    std::string text;
    if (!image.text(at, text) || text.empty()) return 0;
    return CheckStringIn(text.c_str(), &project);
}

}  // namespace

WORD PlainTextAt(sPROJECT& project, const ImageView& image, DWORD farPosition) {
    DWORD at = 0;
    return image.farPtr(farPosition, at) ? plainText(project, image, at) : 0;
}

namespace {

void remember(VADDR block) {
    if (block) currentUpload.blocks.emplace_back(block, win32::blockSerial(block));
}

}  // namespace

void RememberForProject(VADDR block) { remember(block); }

namespace {

// A zeroed movable block holding `count` bytes copied from `source`.
HGLOBAL globalCopy(const BYTE* source, DWORD count, DWORD size) {
    const HGLOBAL block = AllocateGlobalForProject(size);
    if (!block) return 0;
    if (count) std::memcpy(win32::resolve(block, size).data(), source, count);
    return block;
}

BYTE* commRecord(sPROJECT& project) { return bytesOf(project) + project::kCommRecord; }

void convertProtocols(sPROJECT& project, const ImageView& image, DWORD s, BYTE* setup) {
    const DWORD a = currentUpload.addressLength;
    const DriverExports& e = CurrentRun().exports;
    BYTE comm = setup[10];
    if (e.commParamPlc2Project) ExportAs<CommPlc2ProjectProc>(e.commParamPlc2Project)(&comm, commRecord(project));
    BYTE protocol[17];
    std::memcpy(protocol, setup + 81 + 8 * a, sizeof protocol);
    if (e.protocParamPlc2Project)
        ExportAs<DWORD (*)(BYTE*, sTARGSETUP*)>(e.protocParamPlc2Project)(protocol, &project.targetSetup);
    std::memcpy(protocol, setup + 81 + 8 * a, sizeof protocol);
    if (e.localProtocParamPlc2Project)
        e.localProtocParamPlc2Project(protocol + 4, reinterpret_cast<uPLCSETUP*>(commRecord(project)), &project);
    DWORD name = 0;
    std::string text;
    if (image.farPtr(s + 27, name) && image.text(name, text) && e.plcStringPlc2Project)
        ExportAs<const char* (*)(const char*, sPROJECT*)>(e.plcStringPlc2Project)(text.c_str(), &project);
}

void readMainParameterSets(sPROJECT& project, const ImageView& image, DWORD s) {
    const DriverExports& e = CurrentRun().exports;
    DWORD sets = 0;
    const bool present = image.farPtr(s + 98 + 8 * currentUpload.addressLength, sets);
    ReadProtocolParameterSets(image, present ? &sets : nullptr, commRecord(project),
                              e.localProtocParamPlc2Project,
                              ExportAs<CommPlc2ProjectProc>(e.commParamPlc2Project));
}

void attachSmallRecord(sPROJECT& project, const BYTE* setup) {
    BYTE* extension = win32::resolve(projectDword(project, project::kSetupBlock), setupext::kSize).data();
    if (!extension) return;
    const VADDR record = AllocateForProject(kSmallRecordSize);
    if (!record) return;
    BYTE* bytes = win32::resolve(record, kSmallRecordSize).data();
    writeField<WORD>(bytes, 1, setup[101 + 8 * currentUpload.addressLength]);
    bytes[3] = (setup[23] >> 7) & 1;
    writeField<VADDR>(extension, setupext::kSmallRecord, record);
}

sNETNODEREC* folderOf(sPROJECT& project) {
    return reinterpret_cast<sNETNODEREC*>(bytesOf(project) + project::kNetworkRecord);
}

bool folderHolds(sPROJECT& project, DWORD node, sNETNODEREC& found) {
    return ExpGetNetNodeData(folderOf(project), TRUE, node, &found) != FALSE;
}

// The second protocol's setup from the folder's entry of node + 0x2000.
void takeSecondProtocolNode(sPROJECT& project, WORD node) {
    sNETNODEREC found{};
    if (!folderHolds(project, (node & 0xFF) + 0x2000u, found)) return;
    BYTE* second = win32::resolve(projectDword(project, project::kSecondProtocol), secondprotocol::kSize).data();
    if (!second) return;
    auto* setup = reinterpret_cast<sNETNODEREC*>(second + secondprotocol::kCommRecord);
    ExpDeleteNetworkFolder(setup);
    ExpDuplicateNetworkFolder(setup, &found);
}

// On a panel network the main protocol setup is the own node's entry of the folder.
void takeOwnNode(sPROJECT& project) {
    auto* setup = reinterpret_cast<sNETNODEREC*>(commRecord(project));
    if (setup->childCount || setup->children) ExpDeleteNetworkFolder(setup);
    const WORD own = projectWord(project, project::kOwnNode);
    sNETNODEREC found{};
    if (folderHolds(project, own, found) || folderHolds(project, own | 0x1000u, found))
        ExpDuplicateNetworkFolder(setup, &found);
    WORD n = setup->nodeId;
    putWord(project, project::kOwnNode, n);
    bool second = (n & 0x1000) != 0;
    if (!folderHolds(project, n, found) && folderHolds(project, (n & 0xFF) + 0x1000u, found)) {
        n = static_cast<WORD>((n & 0xFF) + 0x1000);
        putWord(project, project::kOwnNode, n);
        setup->nodeId = n;
        second = true;
    }
    if (second) takeSecondProtocolNode(project, n);
}


}  // namespace

UploadState& CurrentUpload() { return currentUpload; }

DWORD AddressBytesRead(DWORD a) {
    // Bytes 10-13 (node and tag index) exist only in the 14-byte form.
    return a == kLongAddressLength ? kLongAddressLength : std::min<DWORD>(a, 10);
}

VADDR AllocateForProject(DWORD size) {
    const APPFMALLOCPROC allocator = CodecAllocator();
    if (!allocator || size == 0) return 0;
    const VADDR block = allocator(size);
    auto bytes = win32::resolve(block, size);
    if (bytes.empty()) return 0;
    std::memset(bytes.data(), 0, size);
    remember(block);
    return block;
}

VADDR CopyForProject(const BYTE* source, DWORD size) {
    const VADDR block = AllocateForProject(size);
    if (block && source) std::memcpy(win32::resolve(block, size).data(), source, size);
    return block;
}

HGLOBAL AllocateGlobalForProject(SIZE_T size) {
    const HGLOBAL block = GlobalAlloc(GHND, size);
    remember(block);
    return block;
}

void FreeDecodedProject(HGLOBAL project) {
    // A block the pass already gave back, or whose address a newer block
    // took, is not the pass's to free.
    for (const auto& [block, serial] : currentUpload.blocks)
        if (win32::blockSerial(block) == serial && !win32::heapFree(block)) GlobalFree(block);
    currentUpload.blocks.clear();
    if (auto* record = win32::resolveAs<sPROJECT>(project)) {
        const auto entries = win32::resolve(record->strings);
        for (std::size_t i = 0; i + sizeof(sSTRINGFOLDERENTRY) <= entries.size(); i += sizeof(sSTRINGFOLDERENTRY))
            win32::heapFree(readField<VADDR>(entries.data() + i, offsetof(sSTRINGFOLDERENTRY, text)));
        if (record->strings) GlobalFree(record->strings);
    }
    GlobalFree(project);
}

void DecodeTitle(sPROJECT& project, const ImageView& image, DWORD block) {
    putWord(project, project::kTitle, PlainTextAt(project, image, block));
}

void DecodePanelSetupFirstHalf(sPROJECT& project, const ImageView& image, DWORD s) {
    const DWORD a = currentUpload.addressLength;
    const BYTE* bytes = image.at(s, 104 + 8 * a);
    if (!bytes) return;
    // A copy the plug-in's conversions may write into.
    std::vector<BYTE> copy(bytes, bytes + 104 + 8 * a);
    BYTE* setup = copy.data();
    const BYTE mode = setup[0] & 3;
    putByte(project, project::kNetworkMode, mode);
    if (mode == 2) putByte(project, project::kDoubleNetwork, 1);
    putByte(project, project::kOptionFlag, (setup[0] & 0x80) ? 1 : 0);
    BYTE& extended = bytesOf(project)[project::kExtendedOptions];
    BYTE& display = bytesOf(project)[project::kDisplayOptions];
    setBit(extended, 0x10, setup[0] & 0x10);
    setBit(extended, 0x20, setup[23] & 0x01);
    setBit(display, 0x08, !(setup[30] & 0x01));
    setBit(extended, 0x40, setup[30] & 0x02);
    setBit(extended, 0x80, setup[30] & 0x04);
    setBit(display, 0x80, setup[30] & 0x08);
    std::memcpy(bytesOf(project) + project::kOptionBytes1To4, setup + 1, 4);
    putWord(project, project::kOptionWord1, readField<WORD>(setup, 5));
    putWord(project, project::kOptionWord2, readField<WORD>(setup, 7));
    putByte(project, project::kOptionByte5, setup[9]);
    putByte(project, project::kOptionByte6, setup[11]);
    putByte(project, project::kOptionByte7, setup[12]);
    putByte(project, project::kMemoryCode, static_cast<BYTE>(setup[13] + 1));
    if (setup[13] & 0x80) putByte(project, project::kExtendedMemoryCode, setup[13] & 0x7F);
    putWord(project, project::kOptionWord3, readField<WORD>(setup, 14));
    putWord(project, project::kOwnNode, readField<WORD>(setup, 16));
    std::memcpy(bytesOf(project) + project::kOptionBytes8To12, setup + 18, 5);
    putByte(project, project::kProtocolByte, setup[24]);
    putByte(project, project::kProtocolVersion, static_cast<BYTE>((setup[25] << 4) | (setup[25] >> 4)));
    currentUpload.firmwareVersion = static_cast<WORD>(setup[31] * 100 + setup[32]);
    const DriverExports& e = CurrentRun().exports;
    putWord(project, project::kProtocolNumber,
            e.getPlcType ? static_cast<WORD>(e.getPlcType()) : WORD{setup[24]});
    convertProtocols(project, image, s, setup);
    BYTE* record = commRecord(project);
    if (setup[0] & 0x40) {
        record[kExtraByte] = setup[25];
        record[comm::kFlags] |= kExtraBytePresent;
    } else {
        const UploadCallbacks* callbacks = currentUpload.callbacks;
        record[kExtraByte] = callbacks ? callbacks->defaultCommByte : 0;
        setBit(record[comm::kFlags], kExtraBytePresent, callbacks && (callbacks->uploadFlags & 1));
    }
    readMainParameterSets(project, image, s);
    if (mode != 0) takeOwnNode(project);
    putByte(project, project::kUploadMark, 2);
    attachSmallRecord(project, setup);
}

void DecodePanelSetupSecondHalf(sPROJECT& project, const ImageView& image, DWORD s) {
    const DWORD a = currentUpload.addressLength;
    const BYTE* bytes = image.at(s, 81 + 8 * a);
    if (!bytes) return;
    const DWORD addresses[8] = {33, a + 36, 2 * a + 39, 3 * a + 44, 4 * a + 48, 5 * a + 55, 6 * a + 59, 7 * a + 59};
    for (int area = 0; area < 8; ++area) {
        BYTE generic[kGenericAddressRoom] = {};
        std::memcpy(generic, bytes + addresses[area], AddressBytesRead(a));
        DecodeSetupAddress(project, generic, bytesOf(project) + project::kArea[area]);
    }
    auto cycle = [](BYTE value) { return static_cast<BYTE>(value ? value : 10); };
    putByte(project, project::kArea1Cycle, cycle(bytes[a + 33]));
    putByte(project, project::kArea2Cycle, cycle(bytes[2 * a + 36]));
    const DWORD disabled[4] = {a + 34, 2 * a + 37, 3 * a + 42, 4 * a + 45};
    for (int area = 0; area < 4; ++area)
        putWord(project, project::kAreaDisable[area], bytes[disabled[area]] == 0xFF ? 0xFFFF : 0);
    if (const BYTE option = bytes[a + 35] & 0x0F) putByte(project, project::kArea1Option, option);
    putByte(project, project::kArea3Value, bytes[3 * a + 39]);
    putByte(project, project::kArea4Value, bytes[4 * a + 44]);
    // The alarm display option travels in the panel setup block whether or
    // not the project has alarms; the alarm decoder alone left it 0 without them.
    putByte(project, project::kOptionByte13, bytes[5 * a + 54]);
    putByte(project, project::kArea6Value, bytes[6 * a + 55]);
    putByte(project, project::kReadCycle, bytes[8 * a + 59]);
    putByte(project, project::kWriteCycle, bytes[8 * a + 60]);
    if (bytes[3 * a + 41] & 0x80) putByte(project, project::kArea3Kind, 8);
    std::memcpy(bytesOf(project) + project::kArea5Cycle, bytes + 5 * a + 48, 4);
    std::memcpy(bytesOf(project) + project::kAreaParameters, bytes + 8 * a + 61, 20);
}

void DecodeNetworkBlock(sPROJECT& project, const ImageView& image, const DWORD* element) {
    BYTE& options = bytesOf(project)[project::kExtendedOptions];
    const BYTE* head = element ? image.at(*element, 6) : nullptr;
    if (!head) {
        options &= 0xF0;
        std::memset(bytesOf(project) + project::kNetworkBytes, 0, 3);
        return;
    }
    options = static_cast<BYTE>((options & 0xF0) | (head[3] & 0x03) | (~head[3] & 0x0C));
    putByte(project, project::kNetworkBytes, head[4]);
    const DWORD page = ImagePageStart(*element);
    for (DWORD i = 0; i < head[5]; ++i) {
        const DWORD record = page + image.u16(*element + 6 + 2 * i);
        const BYTE* bytes = image.at(record, 6);
        if (!image.has(*element + 6 + 2 * i, 2) || !bytes) break;
        if (bytes[1] != 2) continue;
        putByte(project, project::kNetworkBytes + 1, bytes[4]);
        putByte(project, project::kNetworkBytes + 2, bytes[5]);
    }
}

void DecodeTransferSetup(sPROJECT& project, const ImageView& image, DWORD element) {
    const BYTE* head = image.at(element, 6);
    if (!head) return;
    DriverRun& run = CurrentRun();
    if (!run.longAddress) {
        BYTE& options = bytesOf(project)[project::kTransferOptions];
        options = static_cast<BYTE>((options & ~0x06) | ((head[1] & 3) << 1));
        if (head[1] & 3) run.longAddress = true;
    }
    const WORD leading = readField<WORD>(head, 4);
    if (head[0] != 2 || leading == 0) return;
    const DWORD count = std::min<DWORD>(readField<WORD>(head, 2), leading);
    const BYTE* source = image.at(element + 4, count);
    BYTE* extension = win32::resolve(projectDword(project, project::kSetupBlock), setupext::kSize).data();
    if (!source || !extension) return;
    const VADDR record = AllocateForProject(count);
    if (!record) return;
    std::memcpy(win32::resolve(record, count).data(), source, count);
    writeField<VADDR>(extension, setupext::kProxyRecord, record);
}

void DecodePanelInfo(sPROJECT& project, const ImageView& image, const DWORD* element) {
    const VADDR record = AllocateForProject(kPanelInfoSize);
    if (!record) return;
    BYTE* info = win32::resolve(record, kPanelInfoSize).data();
    if (element && image.has(*element, 4)) {
        const DWORD length = std::min<DWORD>({image.u32(*element), kPanelInfoSize, image.size() - *element});
        std::memcpy(info, image.at(*element, length), length);
        if (currentUpload.firmwareVersion == 0) {
            info[120] = (info[113] & 0x02) ? 4 : 1;
            writeField<WORD>(info, 112, readField<WORD>(info, 112) & ~0x3000);
        }
        if (readField<DWORD>(info, panelinfo::kNetworkWord)) CurrentRun().longAddress = true;
    }
    writeField<DWORD>(info, 0, kPanelInfoSize);
    putDword(project, project::kPanelInfo, record);
}

void DecodePasswordTable(sPROJECT& project, const ImageView& image, DWORD element) {
    const BYTE n = image.u8(element);
    const BYTE* entries = image.at(element + 1, n * kPasswordEntrySize);
    if (n == 0 || !entries) return;
    const HGLOBAL block = AllocateGlobalForProject(n * kPasswordRecordSize);
    BYTE* records = block ? win32::resolve(block, n * kPasswordRecordSize).data() : nullptr;
    if (!records) return;
    for (DWORD i = 0; i < n; ++i) {
        const BYTE* entry = entries + i * kPasswordEntrySize;
        BYTE* record = records + i * kPasswordRecordSize;
        std::memcpy(record, entry, 4);
        record[5] = entry[6] & 0xDF;
        writeField<WORD>(record, 6, readField<WORD>(entry, 7));
        writeField<WORD>(record, 8, readField<WORD>(entry, 9));
    }
    putByte(project, project::kPasswordCount, n);
    putDword(project, project::kPasswords, block);
}

void DecodePasswordTimeout(sPROJECT& project, const ImageView& image, DWORD element) {
    if (!image.has(element, 2)) return;
    const WORD v = image.u16(element);
    BYTE& unit = bytesOf(project)[project::kPasswordTimeoutUnit];
    setBit(unit, 0x01, v & 0x8000);
    // Without the unit bit the encoder wrote ten times the project's value:
    // it comes back divided, so a timeout survives any number of round trips.
    putWord(project, project::kPasswordTimeout, (v & 0x8000) ? static_cast<WORD>(v & 0x7FFF) : static_cast<WORD>(v / 10));
}

void DecodeCharacterDefinitions(sPROJECT& project, const ImageView& image, DWORD element) {
    const BYTE* head = image.at(element, 13);
    if (!head || head[9] == 0) return;
    const DWORD c = head[0];
    const DWORD s = head[9];
    const bool full = head[11] != 0;
    const DWORD k = full ? 256 : c;
    const DWORD tail = full ? 257 : 0;
    const BYTE* characters = image.at(element + 13, k * s + tail);
    if (!characters) return;
    const DWORD entry = s + 1;
    const HGLOBAL block = AllocateGlobalForProject(k * entry + tail);
    BYTE* data = block ? win32::resolve(block, k * entry + tail).data() : nullptr;
    if (!data) return;
    for (DWORD i = 0; i < k; ++i) {
        data[i * entry] = characters[i * s];
        std::memcpy(data + i * entry + 2, characters + i * s + 1, s - 1);
    }
    if (tail) std::memcpy(data + k * entry, characters + k * s, tail);
    putWord(project, project::kUserCharCount, static_cast<WORD>(c));
    std::memcpy(bytesOf(project) + project::kCharacterSetName, head + 1, 8);
    putWord(project, project::kCharacterWidth, static_cast<WORD>(s - 1));
    if (full) {
        putByte(project, project::kCharacterExtra, head[10]);
        putByte(project, project::kCharacterFullTable, head[11]);
    }
    putDword(project, project::kCharData, block);
}

void DecodeByteStrings(sPROJECT& project, const ImageView& image, DWORD element) {
    const BYTE* lengths = image.at(element, 2);
    if (!lengths) return;
    DWORD at = element + 2;
    for (int i = 0; i < 2; ++i) {
        const DWORD length = lengths[i];
        const DWORD stored = length ? length - 1 : 0;
        const BYTE* bytes = image.at(at, stored);
        if (!bytes) return;
        if (length) {
            const HGLOBAL block = globalCopy(bytes, stored, length);
            if (!block) continue;
            putDword(project, project::kByteBlockA + 4 * i, block);
            putByte(project, project::kByteBlockALength + i, static_cast<BYTE>(length));
        }
        at += stored;
    }
}

void DecodeTextList(sPROJECT& project, const ImageView& image, DWORD element) {
    const WORD n = image.u16(element);
    if (n == 0 || !image.has(element + 2, 2 * DWORD{n})) return;
    const HGLOBAL block = AllocateGlobalForProject(n * kTextListRecordSize);
    BYTE* records = block ? win32::resolve(block, n * kTextListRecordSize).data() : nullptr;
    if (!records) return;
    const DWORD page = ImagePageStart(element);
    WORD kept = 0;
    for (DWORD i = 0; i < n; ++i) {
        const DWORD at = page + image.u16(element + 2 + 2 * i);
        const BYTE* bytes = image.at(at, 3);
        if (!bytes) break;
        BYTE* record = records + kept * kTextListRecordSize;
        record[0] = bytes[0];
        record[1] = bytes[1];
        writeField<WORD>(record, 2, plainText(project, image, at + 2));
        ++kept;
    }
    putWord(project, project::kTextListCount, kept);
    putDword(project, project::kTextList, block);
}

void DecodeLanguageTable(sPROJECT& project, const ImageView& image, const DWORD* element) {
    putByte(project, project::kLanguageCount, 1);
    putByte(project, project::kCurrentLanguage, 0);
    putDword(project, project::kLanguages, 0);
    const BYTE* head = element ? image.at(*element, 6) : nullptr;
    if (!head || head[4] == 0) return;
    const DWORD count = head[4];
    const BYTE* codes = image.at(*element + 6 + 3 * count, count);
    if (!codes) return;
    putByte(project, project::kLanguageCount, static_cast<BYTE>(count));
    // The encoder writes the current language plus 1; 0 or a language past
    // the count names none: the first is taken.
    const BYTE current = head[5];
    putByte(project, project::kCurrentLanguage, current == 0 || current > count ? 0 : static_cast<BYTE>(current - 1));
    const VADDR table = AllocateForProject(count * kLanguageRecordSize);
    if (!table) return;
    BYTE* entries = win32::resolve(table, count * kLanguageRecordSize).data();
    putDword(project, project::kLanguages, table);
    for (DWORD i = 0; i < count; ++i) {
        BYTE* entry = entries + i * kLanguageRecordSize;
        entry[2] = codes[i];
        DWORD name = 0;
        if (!image.farPtr(*element + 6 + 3 * i, name)) continue;
        char text[1024] = {};
        if (!DecodeImageText(project, text, image.bytes().subspan(name))) continue;
        if (currentUpload.translationActive) TranslateText(text, currentUpload.translation, 0);
        if (text[0]) writeField<WORD>(entry, 0, CheckStringIn(text, &project));
    }
}

void DecodeModemStrings(sPROJECT& project, const ImageView& image, DWORD element) {
    const BYTE* fixed = image.at(element, 45);
    if (!fixed) return;
    BYTE* settings = bytesOf(project) + project::kModemSettings;
    settings[0] = fixed[9];
    std::memcpy(settings + 1, fixed + 10, 2);
    std::memcpy(settings + 3, fixed + 12, 4);
    std::memcpy(settings + 7, fixed + 25, 2);
    constexpr DWORD kStrings[9] = {16, 19, 22, 30, 27, 36, 33, 42, 39};
    for (int i = 0; i < 9; ++i)
        putWord(project, project::kModemStrings + 2 * i, PlainTextAt(project, image, element + kStrings[i]));
}

}  // namespace saveget
