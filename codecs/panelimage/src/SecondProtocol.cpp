#include "SecondProtocol.h"

#include <cstring>
#include <string>
#include <vector>

#include "DriverBinding.h"
#include "NetworkFolder.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "ProjectSetupBlocks.h"
#include "SettingDecoders.h"
#include "UploadFields.h"
#include "UploadHelpers.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace saveget {
namespace {

constexpr DWORD kSetupSize = 427;  // the panel setup part of the project
constexpr std::size_t kSecondProtocolWord = 12;
constexpr std::size_t kSecondWord14 = 14;
constexpr DWORD kNameAt = 87;
constexpr DWORD kFixedSize = 92;
using InitDefaultsProc = BOOL (*)(sTARGSETUP* target, uPLCSETUP* network, uPLCSETUP* setup, tagFIELDREC* field,
                                  WORD request);

// The second plug-in bound in place of the main one; the main one again when it ends.
class SecondPlugin {
public:
    explicit SecondPlugin(BYTE protocol) : saved_(CurrentRun().exports) {
        DriverRun& run = CurrentRun();
        DriverRequest request{};
        request.kind = 2;
        request.protocol = request.protocolAgain = protocol;
        module_ = run.loadDriver ? run.loadDriver(0, &request) : nullptr;
        bound_ = module_ && BindDriverExports(module_, run.exports);
    }
    ~SecondPlugin() {
        DriverRun& run = CurrentRun();
        if (module_ && run.releaseDriver) run.releaseDriver(module_);
        run.exports = saved_;
    }
    bool bound() const { return bound_; }
    HMODULE module() const { return module_; }

private:
    DriverExports saved_;
    HMODULE module_ = nullptr;
    bool bound_ = false;
};

uPLCSETUP secondCommRecord(const sPROJECT& project, const BYTE* second) {
    uPLCSETUP record;
    std::memcpy(record.bytes, second + secondprotocol::kCommRecord, sizeof record);
    if (IsNetworkProject(project)) {
        const auto* folder = reinterpret_cast<const sNETNODEREC*>(bytesOf(project) + project::kNetworkRecord);
        sNETNODEREC found{};
        if (ExpGetNetNodeData(folder, TRUE, projectByte(project, project::kOwnNode) + 0x2000u, &found))
            std::memcpy(record.bytes, &found, sizeof record);
    }
    return record;
}

void writeLine(Image& image, DWORD at, BYTE communication) {
    image.put16(at + 4, SecondProtocolBaudRate(communication));
    image.put8(at + 6, (communication >> 5) & 3);
    image.put8(at + 7, (communication & 0x10) ? 8 : 7);
    image.put8(at + 8, (communication & 0x80) ? 2 : 1);
}

void writeDefaults(Image& image, DWORD at, HMODULE module, const std::vector<BYTE>& setup) {
    const auto init = reinterpret_cast<InitDefaultsProc>(GetProcAddress(module, "InitPlcDefaults"));
    if (!init) return;  // the area parameters stay 0
    std::vector<BYTE> defaults(setup);
    uPLCSETUP scratchSetup{};
    tagFIELDREC scratchField{};
    init(reinterpret_cast<sTARGSETUP*>(defaults.data()), nullptr, &scratchSetup, &scratchField, 0);
    image.putBytes(at + 47, defaults.data() + project::kAreaParameters, 20);
}

}  // namespace

WORD SecondProtocolBaudRate(BYTE communication) {
    static constexpr WORD kRates[9] = {150, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
    const BYTE code = communication & 0x0F;
    return code <= 8 ? kRates[code] : 9600;
}

DWORD WriteSecondProtocol(sPROJECT& project, Image& image, DWORD cursor) {
    const BYTE* second = win32::resolve(projectDword(project, project::kSecondProtocol), secondprotocol::kSize).data();
    if (!second || !second[secondprotocol::kEnabledByte]) return cursor;
    const WORD protocol = readField<WORD>(second, kSecondProtocolWord);
    SecondPlugin plugin(static_cast<BYTE>(protocol));
    if (!plugin.bound()) return cursor;
    const DriverExports& e = CurrentRun().exports;
    uPLCSETUP record = secondCommRecord(project, second);
    // The project's setup as the second controller sees it, the live project untouched.
    std::vector<BYTE> setup(bytesOf(project), bytesOf(project) + kSetupSize);
    writeField<WORD>(setup.data(), project::kProtocolNumber, protocol);
    std::memcpy(setup.data() + project::kCommRecord, second + secondprotocol::kCommRecord, kCommRecordSize);
    auto* temporary = reinterpret_cast<sPROJECT*>(setup.data());

    char name[256] = {};
    e.plcStringProject2Plc(name, temporary);
    name[255] = '\0';
    const DWORD length = static_cast<DWORD>(std::strlen(name));
    for (DWORD i = 0; i < kFixedSize + length; ++i) image.put8(cursor + i, 0);
    writeLine(image, cursor, record.bytes[0]);
    image.put8(cursor + 9, static_cast<BYTE>(e.getPlcType()));
    writeDefaults(image, cursor, plugin.module(), setup);
    e.protocParamProject2Plc(image.at(cursor + 67, 4), &temporary->targetSetup);
    uPLCSETUP local = record;
    e.localProtocParamProject2Plc(image.at(cursor + 71, 13), &local, setup.data());
    image.put8(cursor + kNameAt, static_cast<BYTE>(length));
    image.putBytes(cursor + kNameAt + 1, name, length);
    const DWORD trailer = cursor + kNameAt + 1 + length;
    image.put8(trailer, 1);
    image.put16(trailer + 1, readField<WORD>(second, kSecondWord14));
    image.put8(trailer + 3, second[secondprotocol::kProtocolBytes]);
    const DWORD sets = trailer + 4;
    DWORD end = WriteProtocolParameterSets(image, sets, record);
    DWORD start = cursor;
    const WORD shift = image.KeepInPage(start, end);
    image.putFarPtr(start + 11, kNameAt + start);
    image.putFarPtr(start + 14, trailer + shift);
    image.putFarPtr(start + 84, sets + shift);
    CurrentPass().elementStart = start;
    return end;
}

void DecodeSecondProtocol(sPROJECT& project, const ImageView& image, DWORD element) {
    BYTE* block = win32::resolve(projectDword(project, project::kSecondProtocol), secondprotocol::kSize).data();
    const BYTE* head = image.at(element, kFixedSize);
    if (!block || !head) return;
    std::memset(block, 0, secondprotocol::kSize);
    block[secondprotocol::kEnabledByte] = 1;
    DWORD trailer = 0;
    if (image.farPtr(element + 14, trailer) && image.has(trailer, 4)) {
        block[secondprotocol::kProtocolBytes] = image.u8(trailer + 3);
        writeField<WORD>(block, kSecondWord14, image.u16(trailer + 1));
    }
    block[kSecondProtocolWord] = head[9];
    SecondPlugin plugin(head[9]);
    if (plugin.bound()) {
        const DriverExports& e = CurrentRun().exports;
        std::vector<BYTE> scratch(kSetupSize);
        writeField<WORD>(scratch.data(), project::kProtocolNumber, head[9]);
        BYTE protocolBytes[17] = {};
        std::memcpy(protocolBytes, head + 67, 17);
        if (e.protocParamPlc2Project)
            ExportAs<DWORD (*)(BYTE*, sTARGSETUP*)>(e.protocParamPlc2Project)(
                protocolBytes, reinterpret_cast<sTARGSETUP*>(scratch.data()));
        BYTE record[kCommRecordSize] = {};
        std::memcpy(protocolBytes, head + 71, 13);
        if (e.localProtocParamPlc2Project)
            e.localProtocParamPlc2Project(protocolBytes, reinterpret_cast<uPLCSETUP*>(record), scratch.data());
        DWORD sets = 0;
        const bool present = image.farPtr(element + 84, sets);
        ReadProtocolParameterSets(image, present ? &sets : nullptr, record,
                                  e.localProtocParamPlc2Project,
                                  ExportAs<CommPlc2ProjectProc>(e.commParamPlc2Project));
        std::memcpy(block + secondprotocol::kCommRecord, record, kCommRecordSize);
    }
    CurrentRun().longAddress = true;
}

}  // namespace saveget
