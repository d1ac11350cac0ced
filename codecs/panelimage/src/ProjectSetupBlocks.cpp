/*
 * Writes two blocks of the panel image: the project information with encoding time and title, and
 * the panel setup, which ends in the plug-in's name text and the protocol parameter sets. Values
 * come from the project record, the pass state, an ini file and the exports of the controller
 * plug-in held in the current run. WritePanelSetup stores the run's address length first, because
 * most later offsets in its block are a constant plus a multiple of that length. The writers
 * return the offset after what they wrote, which is the cursor for whatever follows.
 */
#include "ProjectSetupBlocks.h"

#include <cstring>
#include <ctime>
#include <string>

#include "DriverBinding.h"
#include "IniRangeNumbers.h"
#include "LibVersion.h"
#include "NetworkFolder.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "StringFolder.h"
#include "win32/ini.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32/time.h"

namespace saveget {
namespace {

constexpr DWORD kProjectNameOffset = 30;
constexpr DWORD kMaxProjectName = 254;
constexpr BYTE kPanelTypeK = 0x6B;
constexpr const char* kIniFile = "PAVIMO32.INI";
// Only its address matters: it lies inside this module, so CodecModuleFolder can find the module
// that holds this code.
const int moduleAnchor = 0;

// Without a panel information record every byte reads as 0, so a test for a clear flag then
// succeeds. WriteProjectInfo sets bit 0x02 of its flags in that case.
BYTE panelInfoByte(std::size_t offset) {
    const BYTE* info = CurrentPass().panelInfo;
    return info ? info[offset] : 0;
}

// Local time, not UTC. The C library counts months from 0 and years from 1900, so tm_mon 4 is
// stored as 5 and tm_year 124 as 2024.
void writeEncodingTime(Image& image, DWORD block) {
    const std::time_t now = win32::currentTime();
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return;  // fields stay 0
    image.put8(block + 4, static_cast<BYTE>(local.tm_sec));
    image.put8(block + 5, static_cast<BYTE>(local.tm_min));
    image.put8(block + 6, static_cast<BYTE>(local.tm_hour));
    image.put8(block + 7, static_cast<BYTE>(local.tm_mday));
    image.put8(block + 8, static_cast<BYTE>(local.tm_mon + 1));
    image.put16(block + 9, static_cast<WORD>(local.tm_year + 1900));
}

// Writes a length-prefixed text; the offset after it.
DWORD putString(Image& image, DWORD at, const char* text, std::size_t cap) {
    // The length must fit the one prefix byte, so callers pass a cap of at most 255. No terminator
    // is stored: "ABC" takes 4 bytes, and an empty text takes a single 0 byte.
    const std::size_t length = std::min(std::strlen(text), cap);
    image.put8(at, static_cast<BYTE>(length));
    image.putBytes(at + 1, text, static_cast<DWORD>(length));
    return at + 1 + static_cast<DWORD>(length);
}

std::string codecIniPath() {
    const std::string folder = CodecModuleFolder();
    return folder.empty() ? std::string{} : folder + kIniFile;
}

// Packs independent switches into one byte: bit 0 from bit 5 of the extended options, bit 1 the
// printout switch, bits 2-5 the retry count, bit 6 a panel capability, bit 7 the small setup
// record. If the module folder can't be found, bits 1-5 stay 0.
BYTE debugSwitches(const sPROJECT& project) {
    BYTE value = (projectByte(project, project::kExtendedOptions) >> 5) & 1;
    const std::string ini = codecIniPath();
    if (!ini.empty()) {
        value |= (GetPrivateProfileInt("Pavimo", "ErrorDebugPrintouts", 0, ini.c_str()) & 1) << 1;
        // Just the low four bits of the count survive: 5 becomes 0x14, while 16 becomes 0.
        value |= (GetPrivateProfileInt("Pavimo", "ReadSSFDCBitmapRetryCount", 0, ini.c_str()) & 0x0F) << 2;
    }
    const BYTE* capability = CurrentPass().panelCapability;
    if (capability && (readField<WORD>(capability, 162) & 0x4000)) value |= 0x40;
    // 68 bytes reach just past the 4-byte pointer at offset 64. Either step of this chain may come
    // back null, and bit 7 then stays clear.
    const BYTE* extension = win32::resolve(projectDword(project, project::kSetupBlock), 68).data();
    const BYTE* small = extension ? win32::resolve(readField<VADDR>(extension, setupext::kSmallRecord), 13).data() : nullptr;
    if (small && small[3]) value |= 0x80;
    return value;
}

BYTE setupExtensionByte1(const sPROJECT& project) {
    const BYTE* extension = win32::resolve(projectDword(project, project::kSetupBlock), 68).data();
    const BYTE* small = extension ? win32::resolve(readField<VADDR>(extension, setupext::kSmallRecord), 13).data() : nullptr;
    return small ? small[1] : 0;
}

// The communication record the block describes: the project's own, or on a
// panel network the record of the panel's own node.
uPLCSETUP communicationRecord(const sPROJECT& project) {
    uPLCSETUP record;
    // Starts from a copy, so the replacements below don't change the project. If a lookup fails,
    // the record chosen so far stays in force.
    std::memcpy(record.bytes, bytesOf(project) + project::kCommRecord, sizeof record);
    if (IsNetworkProject(project)) {
        const auto* folder = reinterpret_cast<const sNETNODEREC*>(bytesOf(project) + project::kNetworkRecord);
        const WORD node = projectWord(project, project::kOwnNode);
        sNETNODEREC found{};
        // The node is looked up under its plain number first and then with 0x1000 set. Only the
        // leading bytes of the node record are taken, as many as a communication record holds.
        if (ExpGetNetNodeData(folder, TRUE, node, &found) || ExpGetNetNodeData(folder, TRUE, node | 0x1000, &found))
            std::memcpy(record.bytes, &found, sizeof record);
    }
    // With parameter sets present, the record itself serves as the folder for the lookup, and its
    // entry 0 replaces it. Flag, count and table must all be non-zero before the table is used.
    if ((record.bytes[comm::kFlags] & comm::kSetsPresent) && readField<WORD>(record.bytes, comm::kSetCount) &&
        readField<HGLOBAL>(record.bytes, comm::kSetTable)) {
        sNETNODEREC first{};
        if (ExpGetNetNodeData(reinterpret_cast<const sNETNODEREC*>(record.bytes), FALSE, 0, &first))
            std::memcpy(record.bytes, &first, sizeof record);
    }
    return record;
}

BYTE networkMode(const sPROJECT& project) {
    if (!IsNetworkProject(project)) return 0;
    // Mode 2 needs both the double network byte and bit 0 of the enable byte; any other network
    // project gives 1.
    const bool both = projectByte(project, project::kDoubleNetwork) && (projectByte(project, project::kNetworkEnable) & 1);
    return both ? 2 : 1;
}

void writeArea(sPROJECT& project, Image& image, DWORD at, int area, bool nodeCheck) {
    const DWORD a = CurrentRun().addressLength;
    BYTE reference[32];
    std::memcpy(reference, bytesOf(project) + project::kArea[area], sizeof reference);  // the project stays untouched
    // The room asked for is at least the long address length, even when the run's addresses are
    // shorter. The following area or option bytes are therefore written after this call.
    WriteControllerAddress(project, image.at(at, std::max<DWORD>(a, kLongAddressLength)), reference, nodeCheck);
}

// Only 0xFFFF disables an area; any other word, 0 included, leaves it enabled.
bool areaDisabled(const sPROJECT& project, int area) { return projectWord(project, project::kAreaDisable[area]) == 0xFFFF; }

// Each address written shifts what follows by the address length a. With a = 6, the first address
// fills s+33 to s+38, its cycle is at s+39, the disable mark at s+40, the option at s+41, and the
// second address starts at s+42.
void writeReservedAreas(sPROJECT& project, Image& image, DWORD s) {
    const DWORD a = CurrentRun().addressLength;
    // A cycle of 0 is replaced by 10; only the first two areas use this default.
    auto cycle = [](BYTE value) { return static_cast<BYTE>(value ? value : 10); };
    writeArea(project, image, s + 33, 0, false);
    image.put8(s + 33 + a, cycle(projectByte(project, project::kArea1Cycle)));
    if (areaDisabled(project, 0)) image.put8(s + 34 + a, 0xFF);
    if (BYTE option = projectByte(project, project::kArea1Option)) image.put8(s + 35 + a, option);
    writeArea(project, image, s + 36 + a, 1, false);
    image.put8(s + 36 + 2 * a, cycle(projectByte(project, project::kArea2Cycle)));
    if (areaDisabled(project, 1)) image.put8(s + 37 + 2 * a, 0xFF);
    writeArea(project, image, s + 39 + 2 * a, 2, true);
    image.put8(s + 39 + 3 * a, projectByte(project, project::kArea3Value));
    if (projectByte(project, project::kArea3Kind) == 8) image.put8(s + 41 + 3 * a, 0x80);
    if (areaDisabled(project, 2)) image.put8(s + 42 + 3 * a, 0xFF);
    writeArea(project, image, s + 44 + 3 * a, 3, false);
    image.put8(s + 44 + 4 * a, projectByte(project, project::kArea4Value));
    if (areaDisabled(project, 3)) image.put8(s + 45 + 4 * a, 0xFF);
    const BYTE memoryFlags = panelInfoByte(panelinfo::kMemoryFlags);
    // Bits 3-7 move down to bits 0-4, and bit 2 goes to the free bit 5: flags 0x0C give 0x21.
    image.put8(s + 47 + 4 * a, static_cast<BYTE>((memoryFlags >> 3) | ((memoryFlags & 0x04) ? 0x20 : 0)));
    writeArea(project, image, s + 48 + 4 * a, 4, false);
    image.putBytes(s + 48 + 5 * a, bytesOf(project) + project::kArea5Cycle, 4);
    image.put8(s + 54 + 5 * a, projectByte(project, project::kOptionByte13));
    writeArea(project, image, s + 55 + 5 * a, 5, false);
    image.put8(s + 55 + 6 * a, projectByte(project, project::kArea6Value));
    writeArea(project, image, s + 59 + 6 * a, 6, false);
    writeArea(project, image, s + 59 + 7 * a, 7, false);
    image.put8(s + 59 + 8 * a, projectByte(project, project::kReadCycle));
    image.put8(s + 60 + 8 * a, projectByte(project, project::kWriteCycle));
    image.putBytes(s + 61 + 8 * a, bytesOf(project) + project::kAreaParameters, 20);
}

// The plug-in's own section of PAVIMO32.INI may replace the read and write areas.
void applyPluginOverride(Image& image, DWORD s, HMODULE plugin) {
    char path[1024] = {};
    const DWORD length = GetModuleFileName(plugin, path, sizeof path);
    // A length that fills the buffer means the path was cut, so no section name is taken from it.
    if (length == 0 || length >= sizeof path) return;
    std::string section(path, length);
    // The section is the file name up to its first dot: "/x/abc.1.so" gives "abc". A path without
    // a slash also works, as npos + 1 is 0.
    section = section.substr(section.find_last_of("/\\") + 1);
    section = section.substr(0, section.find('.'));
    char params[256] = {};
    GetPrivateProfileString(section.c_str(), "params", "", params, sizeof params, kIniFile);
    // The "params" key acts as the switch: without it the section's other keys are ignored too.
    if (params[0] == '\0') return;
    const DWORD a = CurrentRun().addressLength;
    // These offsets repeat those of writeReservedAreas for areas 6 and 7, both cycles and the
    // parameters. Change them together.
    const struct {
        const char* key;
        DWORD at;
    } keys[] = {{"GArdPLC", 59 + 6 * a}, {"PLCrdCycle", 59 + 8 * a}, {"GAwrPLC", 59 + 7 * a},
                {"PLCwrCycle", 60 + 8 * a}, {"params", 61 + 8 * a}};
    for (const auto& key : keys) {
        LONG numbers[32] = {};
        if (GetIniRangeNumbers(kIniFile, section.c_str(), key.key, "", numbers, 32) != 0) continue;
        // The values start at index 2, so 30 is the most that 32 slots can hold.
        const LONG count = std::min<LONG>(numbers[1], 30);
        for (LONG i = 0; i < count; ++i) image.put8(s + key.at + i, static_cast<BYTE>(numbers[2 + i]));
    }
}

// Fills 17 bytes: 4 from the project's target setup, then 13 from the communication record. The
// masks for disabled areas must follow the first plug-in call, which supplies the bytes they
// clear: with the second area disabled, 0x2F in byte 1 becomes 0x28.
void writeProtocolParameters(sPROJECT& project, Image& image, DWORD at, uPLCSETUP& record) {
    const DriverExports& e = CurrentRun().exports;
    BYTE* block = image.at(at, 17);
    e.protocParamProject2Plc(block, &project.targetSetup);
    if (areaDisabled(project, 0)) block[0] = 0;
    if (areaDisabled(project, 1)) block[1] &= 0xF8;
    if (areaDisabled(project, 2)) {
        block[3] = 0;
        block[2] &= 0xFC;
    }
    e.localProtocParamProject2Plc(block + 4, &record, bytesOf(project));
}

}  // namespace

// The result keeps its trailing slash, so a file name can be appended directly. It is empty when
// the path is unknown, cut or has no slash.
std::string CodecModuleFolder() {
    char path[1024] = {};
    const DWORD length = GetModuleFileName(win32::moduleOfAddress(&moduleAnchor), path, sizeof path);
    if (length == 0 || length >= sizeof path) return {};
    std::string folder(path, length);
    const auto slash = folder.find_last_of("/\\");
    if (slash == std::string::npos) return {};
    return folder.substr(0, slash + 1);
}

DWORD WriteProjectInfo(sPROJECT& project, Image& image, DWORD cursor) {
    const DWORD block = cursor;
    image.putPageOffset(kHeadProjectInfo, block);
    image.putFarPtr(block, block + kProjectNameOffset);
    writeEncodingTime(image, block);
    // Bits 0 and 1 are inverted: each is set when its source flag is clear.
    BYTE flags = 0xFC;
    if (!(CurrentPass().optionFlagsB & kOptionNotUploadable)) flags |= 0x01;
    if (!(panelInfoByte(panelinfo::kMemoryFlags) & 0x01)) flags |= 0x02;
    image.put8(block + 15, flags);
    for (DWORD i = 16; i < 30; ++i) image.put8(block + i, 0xFF);
    char name[256] = {};
    RemoveString(projectWord(project, project::kTitle), &project, name, sizeof name, FALSE);
    // The title follows the 30-byte head, so a title of 5 characters ends the block at block + 36.
    return putString(image, block + kProjectNameOffset, name, kMaxProjectName);
}

DWORD WriteProtocolParameterSets(Image& image, DWORD cursor, const uPLCSETUP& record) {
    const DriverExports& e = CurrentRun().exports;
    const WORD setCount = readField<WORD>(record.bytes, comm::kSetCount);
    const HGLOBAL setTable = readField<HGLOBAL>(record.bytes, comm::kSetTable);
    const auto sets = win32::resolve(setTable, std::size_t{setCount} * sizeof(uPLCSETUP));
    // A table that can't be reached counts as no extra sets, which keeps the stored count in step
    // with the entries written.
    const DWORD extra = (setCount && !sets.empty()) ? setCount : 0;
    // The count includes the record itself. Two extra sets store 3 and take 3 + 13 * 3 = 42 bytes.
    image.put8(cursor, static_cast<BYTE>(extra + 1));
    image.put8(cursor + 1, record.bytes[comm::kFlags] & comm::kSetsPresent);
    // The plug-in takes a writable pointer, so it gets a copy of the const record.
    uPLCSETUP copy = record;
    e.commParamProject2Plc(image.at(cursor + 2), copy.bytes);
    e.localProtocParamProject2Plc(image.at(cursor + 3, 13), &copy, nullptr);
    for (DWORD i = 0; i < extra; ++i) {
        uPLCSETUP set;
        std::memcpy(set.bytes, sets.data() + i * sizeof set, sizeof set);
        e.localProtocParamProject2Plc(image.at(cursor + 3 + 13 * (i + 1), 13), &set, nullptr);
    }
    return cursor + 3 + 13 * (extra + 1);
}

DWORD WritePanelSetup(sPROJECT& project, Image& image, DWORD cursor) {
    DriverRun& run = CurrentRun();
    PassState& pass = CurrentPass();
    const DWORD s = cursor;
    pass.panelSetupOffset = s;
    image.putPageOffset(kHeadPanelSetup, s);
    // Must come before the area, override and protocol steps, which read this length from the run
    // or receive offsets built from it.
    run.addressLength = run.longAddress ? kLongAddressLength : run.exports.getGaLength();
    const DWORD a = run.addressLength;
    uPLCSETUP record = communicationRecord(project);
    const BYTE type = static_cast<BYTE>(run.exports.getPlcType());

    // The network mode fills the low two bits and 0x40 is always set; a double network with no
    // other option gives 0x42.
    BYTE byte0 = networkMode(project) | 0x40;
    byte0 |= projectByte(project, project::kExtendedOptions) & 0x10;
    if (panelInfoByte(panelinfo::kOptionByte) & 1) byte0 |= 0x20;
    if (projectByte(project, project::kOptionFlag)) byte0 |= 0x80;
    image.put8(s, byte0);
    image.putBytes(s + 1, bytesOf(project) + project::kOptionBytes1To4, 4);
    image.put16(s + 5, projectWord(project, project::kOptionWord1));
    image.put16(s + 7, projectWord(project, project::kOptionWord2));
    image.put8(s + 9, projectByte(project, project::kOptionByte5));
    uPLCSETUP commCopy = record;
    run.exports.commParamProject2Plc(image.at(s + 10), commCopy.bytes);
    image.put8(s + 11, projectByte(project, project::kOptionByte6));
    image.put8(s + 12, projectByte(project, project::kOptionByte7));
    const BYTE memoryCode = projectByte(project, project::kMemoryCode);
    const BYTE extendedCode = projectByte(project, project::kExtendedMemoryCode);
    // An extended code takes precedence and is marked by the top bit: 3 becomes 0x83. Otherwise
    // the memory code is stored less one, so 3 becomes 2, and both 0 and 1 give 0.
    image.put8(s + 13, extendedCode ? static_cast<BYTE>(extendedCode | 0x80)
                                    : static_cast<BYTE>(memoryCode ? memoryCode - 1 : 0));
    image.put16(s + 14, projectWord(project, project::kOptionWord3));
    WORD ownNode = projectByte(project, project::kOwnNode);
    // In 16 bits this subtraction sets the top bit of the node number: 5 becomes 0x8005.
    if (type == kPanelTypeK) ownNode = static_cast<WORD>(ownNode - 0x8000);
    image.put16(s + 16, ownNode);
    image.putBytes(s + 18, bytesOf(project) + project::kOptionBytes8To12, 5);
    image.put8(s + 23, debugSwitches(project));
    image.put8(s + 24, type);
    image.put8(s + 25, static_cast<BYTE>(DecodeLibVersion(run.mainModule)));
    image.put8(s + 26, static_cast<BYTE>(a));
    const BYTE display = projectByte(project, project::kDisplayOptions);
    const BYTE extended = projectByte(project, project::kExtendedOptions);
    // Bit 0 is the inverse of display bit 3. Bits 6 and 7 of the extended options land in bits 1
    // and 2, and display bit 7 in bit 3.
    image.put8(s + 30, static_cast<BYTE>(((display & 0x08) ? 0 : 1) | ((extended >> 5) & 0x02) | ((extended >> 5) & 0x04) |
                                         (display & 0x80 ? 0x08 : 0)));
    image.put8(s + 31, panelInfoByte(panelinfo::kVersionMajor));
    image.put8(s + 32, panelInfoByte(panelinfo::kVersionMinor));
    writeReservedAreas(project, image, s);
    // Runs after writeReservedAreas because it overwrites bytes written there; the other way round
    // the ini values would be lost.
    applyPluginOverride(image, s, run.mainModule);
    writeProtocolParameters(project, image, s + 81 + 8 * a, record);
    image.put8(s + 101 + 8 * a, setupExtensionByte1(project));

    char name[256] = {};
    run.exports.plcStringProject2Plc(name, &project);
    // Ends the text even if the plug-in filled the whole buffer, since putString measures it with
    // strlen.
    name[255] = '\0';
    const DWORD nameAt = s + 104 + 8 * a;
    image.putFarPtr(s + 27, nameAt);
    // The sets start right after the name, so their pointer can be stored only once the name's
    // length is known. With a = 6 the name is at s+152, and a 5-character name puts the sets at
    // s+158.
    const DWORD sets = putString(image, nameAt, name, 255);
    image.putFarPtr(s + 98 + 8 * a, sets);
    return WriteProtocolParameterSets(image, sets, record);
}

}  // namespace saveget
