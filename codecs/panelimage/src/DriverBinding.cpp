/*
 * Chooses, loads and calls the driver plug-ins that convert controller addresses between the
 * project's form and the panel's generic form. The functions share one DriverRun, which holds the
 * main plug-in, its bound exports, the host's callbacks and the address form, and which has to be
 * filled before a conversion. A conversion selects the plug-in for the node, binds its address
 * exports, calls them, moves the tag binding with TagIndexStep and gives the plug-in back. The
 * main plug-in stays loaded across conversions until ReleaseMainPlugin.
 */
#include "DriverBinding.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "NetworkFolder.h"
#include "ProjectFields.h"
#include "TagFolder.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace saveget {
namespace {

// A single record for the whole module with no lock around it, so passes have to run one after
// another.
DriverRun currentRun;

template <class Proc>
bool bind(HMODULE module, const char* name, Proc& proc) {
    // The pointer is overwritten even when the export is missing, so a failed optional binding
    // leaves null for the callers to test.
    proc = reinterpret_cast<Proc>(RunExport(module, name));
    return proc != nullptr;
}

uPLCSETUP projectCommRecord(const sPROJECT& project) {
    // Returns a copy, because the loader and the plug-ins get a writable record and must not
    // change the project's own.
    uPLCSETUP record;
    std::memcpy(record.bytes, bytesOf(project) + project::kCommRecord, sizeof record);
    return record;
}

HMODULE loadByProtocol(sPROJECT& project, WORD word, WORD node, uPLCSETUP& setup, WORD protocol) {
    DriverRun& run = currentRun;
    // Without this callback no plug-in but the main one can serve a node: off the network the
    // selection then fails, on the network it falls back to the main plug-in.
    if (!run.loadDriverByProtocol) return nullptr;
    return run.loadDriverByProtocol(word, &project, node, &setup, protocol, run.mainModule);
}

// Optional from end to end: without the setup extension, the proxy record or the export, nothing
// is called and the plug-in is used as it is.
void callProxy(const sPROJECT& project, HMODULE module) {
    const BYTE* extension = win32::resolve(projectDword(project, project::kSetupBlock), 24).data();
    if (!extension) return;
    const BYTE* proxy = win32::resolve(readField<VADDR>(extension, setupext::kProxyRecord), 4).data();
    if (!proxy) return;
    ProxyProc toDll = nullptr;
    if (bind(module, "ProxyToDll", toDll)) toDll(readField<WORD>(proxy, 2));
}

HMODULE selectOffNetwork(sPROJECT& project, WORD word, uPLCSETUP& setup) {
    DriverRun& run = currentRun;
    setup = projectCommRecord(project);
    // Short addresses, and node words with a zero high byte, belong to the main plug-in: 0x0005
    // stays with it, 0x1000 and 0x2000 go on to the loader.
    if (!run.longAddress || (word >> 8) == 0) return run.mainModule;
    if (word == 0x2000) {
        BYTE* second = win32::resolve(projectDword(project, project::kSecondProtocol), secondprotocol::kSize).data();
        if (!second) return nullptr;
        // Word 0x2000 uses the second protocol's block for both the protocol and the communication
        // record, so whatever the loader writes into the scratch record is dropped.
        uPLCSETUP scratch{};
        const HMODULE module =
            loadByProtocol(project, word, 0, scratch, second[secondprotocol::kProtocolBytes]);
        std::memcpy(setup.bytes, second + secondprotocol::kCommRecord, sizeof setup);
        return module;
    }
    uPLCSETUP filled = setup;
    const HMODULE module = loadByProtocol(project, word, 0, filled, projectWord(project, project::kProtocolNumber));
    if (module) callProxy(project, module);
    // Word 0x1000 keeps the project's own communication record; other words take the one the
    // loader was given to fill.
    if (word != 0x1000) setup = filled;
    return module;
}

HMODULE selectOnNetwork(sPROJECT& project, WORD word, uPLCSETUP& setup) {
    const WORD protocol = projectWord(project, project::kProtocolNumber);
    uPLCSETUP filled = projectCommRecord(project);
    // Three tries in order: by node word, then by protocol number with the node beside it, and
    // last the main plug-in.
    if (HMODULE module = loadByProtocol(project, word, word, filled, protocol)) {
        setup = filled;
        return module;
    }
    if (HMODULE module = loadByProtocol(project, protocol, word, filled, protocol)) {
        setup = filled;
        return module;
    }
    // Copied afresh from the project, since both failed tries had the chance to change the working
    // record.
    setup = projectCommRecord(project);
    return currentRun.mainModule;
}

// All three must hold: the flag, a non-zero count and a table handle. Otherwise the record itself
// already is the node's setup.
bool hasParameterSets(const uPLCSETUP& setup) {
    return (setup.bytes[comm::kFlags] & comm::kSetsPresent) && readField<WORD>(setup.bytes, comm::kSetCount) != 0 &&
           readField<HGLOBAL>(setup.bytes, comm::kSetTable) != 0;
}

void selectParameterSet(HMODULE module, const BYTE* generic, WORD slave, uPLCSETUP& setup) {
    // On upload the slave number is still hidden in the generic address, so the plug-in has to
    // extract it. On the way down the caller passes no generic address and its own slave number
    // stands.
    if (generic) {
        SlaveIdProc slaveId = nullptr;
        // A plug-in without this export borrows the main plug-in's; when that is missing too, the
        // caller's slave number is kept.
        if (!bind(module, "ExpGetSlaveIDFromGA", slaveId)) slaveId = currentRun.exports.slaveIdFromGa;
        WORD id = 0;
        if (slaveId) slave = static_cast<WORD>(slaveId(const_cast<BYTE*>(generic), &setup, &id));
    }
    sNETNODEREC chosen{};
    // The setup is replaced only when a matching set is found; otherwise the node's common record
    // stays in force.
    if (ExpGetNetNodeData(reinterpret_cast<const sNETNODEREC*>(setup.bytes), TRUE, slave, &chosen))
        std::memcpy(setup.bytes, &chosen, sizeof setup);
}

}  // namespace

DriverRun& CurrentRun() { return currentRun; }

void ReleaseMainPlugin() {
    DriverRun& run = currentRun;
    // The panel module was loaded here with LoadLibrary and is freed directly, whereas the main
    // one came from the host and goes back through its callback. Clearing the pointers makes a
    // second call harmless.
    if (run.panelModule) FreeLibrary(run.panelModule);
    run.panelModule = nullptr;
    run.panelAsked = false;
    if (run.mainModule && run.releaseDriver) run.releaseDriver(run.mainModule);
    run.mainModule = nullptr;
    // The cached procedures point into the module just released, so they must go before another
    // one is loaded, possibly at the same address.
    run.mainExports.clear();
    run.exportAtName.clear();
    ++run.releases;
}

HMODULE PanelVariablePlugin() {
    DriverRun& run = currentRun;
    // The flag remembers the attempt and not the result, so a missing library is looked for once
    // and not again until ReleaseMainPlugin resets it.
    if (!run.panelAsked) {
        run.panelModule = LoadLibrary("P32MPANEL.DLL");
        run.panelAsked = true;
    }
    return run.panelModule;
}

bool BindDriverExports(HMODULE module, DriverExports& e) {
    // The chain stops at the first missing export and leaves the later pointers unbound, so the
    // table must not be used after a false result.
    const bool all =
        bind(module, "ExpGetPLCType", e.getPlcType) && bind(module, "ExpPutSpecialFile", e.putSpecialFile) &&
        bind(module, "ExpGetGALength", e.getGaLength) &&
        bind(module, "ExpConvertCommParamProject2PLC", e.commParamProject2Plc) &&
        bind(module, "ExpConvertPLCStringProject2PLC", e.plcStringProject2Plc) &&
        bind(module, "ExpConvertProtocParamProject2PLC", e.protocParamProject2Plc) &&
        bind(module, "ExpConvertAddressProject2PLC", e.addressProject2Plc) &&
        bind(module, "ExpConvertDataFormProject2PLC", e.dataFormProject2Plc) &&
        bind(module, "ExpConvertDisplayFormProject2PLC", e.displayFormProject2Plc) &&
        bind(module, "ExpConvertMaxMinProject2PLC", e.maxMinProject2Plc) &&
        bind(module, "ExpConvertLocalProtocParamProject2PLC", e.localProtocParamProject2Plc) &&
        bind(module, "ExpOptimizationSupported", e.optimizationSupported) &&
        bind(module, "ExpDataItemInDataGram", e.dataItemInDataGram) &&
        bind(module, "ExpMemoryAreasCompatible", e.memoryAreasCompatible) &&
        bind(module, "ExpGetByteOffsetAndLengthForOpt", e.byteOffsetAndLengthForOpt) &&
        bind(module, "ExpNumBytesForOptimization", e.numBytesForOptimization) &&
        bind(module, "ExpCreateNewDataGram", e.createNewDataGram) &&
        bind(module, "ExpPlaceDataItemInDataGram", e.placeDataItemInDataGram) &&
        bind(module, "ExpPlaceDataGramsInProjectFile", e.placeDataGramsInProjectFile) &&
        bind(module, "ExpAlignPointersToDataGrams", e.alignPointersToDataGrams) &&
        bind(module, "ExpSetPLCAddressForOpt", e.setPlcAddressForOpt) &&
        bind(module, "ExpGetSlaveIDFromGA", e.slaveIdFromGa) &&
        bind(module, "ExpGetSetGATagIndex", e.getSetGaTagIndex) &&
        bind(module, "ExpConvertRecDefProject2PLC", e.recDefProject2Plc) &&
        bind(module, "ExpConvertCommParamPLC2Project", e.commParamPlc2Project) &&
        bind(module, "ExpConvertPLCStringPLC2Project", e.plcStringPlc2Project) &&
        bind(module, "ExpConvertProtocParamPLC2Project", e.protocParamPlc2Project) &&
        bind(module, "ExpConvertAddressPLC2Project", e.addressPlc2Project) &&
        bind(module, "ExpConvertDataFormPLC2Project", e.dataFormPlc2Project) &&
        bind(module, "ExpConvertAttributeDataFormPLC2Project", e.attributeDataFormPlc2Project) &&
        bind(module, "ExpConvertDisplayFormPLC2Project", e.displayFormPlc2Project) &&
        bind(module, "ExpConvertMaxMinPLC2Project", e.maxMinPlc2Project) &&
        bind(module, "ExpConvertLocalProtocParamPLC2Project", e.localProtocParamPlc2Project) &&
        bind(module, "ExpConvertRecDefPLC2Project", e.recDefPlc2Project);
    if (!all) return false;
    // These two are optional: their results are ignored, and a missing one leaves a null pointer
    // that callers have to test.
    bind(module, "ExpIsWriteOptimizationSupported", e.isWriteOptimizationSupported);
    bind(module, "ExpNumBytesForWriteOptimization", e.numBytesForWriteOptimization);
    return true;
}

bool IsNetworkProject(const sPROJECT& project) { return projectByte(project, project::kPanelNetwork) != 0; }

// One sign is enough, and the cheap flags in the project come before the blocks that need
// resolving. A block that does not resolve counts as "not used". The double-protocol flag tested
// here is the one whose element makes an upload switch to long addresses.
bool UsesLongAddresses(const sPROJECT& project) {
    if (IsNetworkProject(project)) return true;
    if (projectByte(project, project::kTransferOptions) & 0x06) return true;
    if (projectByte(project, project::kDoubleProtocol) != 0) return true;
    if (const BYTE* info = win32::resolve(projectDword(project, project::kPanelInfo), panelinfo::kNetworkWord + 4).data())
        if (readField<DWORD>(info, panelinfo::kNetworkWord) != 0) return true;
    if (const BYTE* second = win32::resolve(projectDword(project, project::kSecondProtocol), secondprotocol::kSize).data())
        if (second[secondprotocol::kEnabledByte] != 0) return true;
    return false;
}

FARPROC RunExport(HMODULE module, const char* name) {
    DriverRun& run = currentRun;
    // GetProcAddress also takes an ordinal in place of a name, as a value below 0x10000. Such a
    // value is no string and must not reach the comparisons below, so it goes straight through, as
    // do lookups in modules other than the main one.
    const bool byOrdinal = reinterpret_cast<std::uintptr_t>(name) < 0x10000;
    if (!module || module != run.mainModule || byOrdinal) return GetProcAddress(module, name);
    // The same pointer mostly comes back; the name itself decides, as a
    // caller's buffer may hold another name next time.
    const std::string_view wanted(name);
    if (auto at = run.exportAtName.find(name); at != run.exportAtName.end()) {
        const DriverRun::KnownExport& known = run.mainExports[at->second];
        if (known.module == module && known.name == wanted) return known.proc;
    }
    // The same name can arrive from another address, for instance from a second literal; it is
    // then found by its text, and the new pointer is remembered for the quick path.
    for (std::size_t i = 0; i < run.mainExports.size(); ++i) {
        const DriverRun::KnownExport& known = run.mainExports[i];
        if (known.module == module && known.name == wanted) {
            run.exportAtName[name] = i;
            return known.proc;
        }
    }
    const FARPROC proc = GetProcAddress(module, name);
    // The index is taken before the entry is appended, so it is that of the new entry. A null
    // result is stored as well, so a missing export is not searched for again.
    run.exportAtName[name] = run.mainExports.size();
    run.mainExports.push_back({module, name, proc});
    return proc;
}

// Gives the plug-in for a node and the communication record to call it with. The caller owes a
// ReleaseNodePlugin for the result, and must not rely on the record when the result is null.
HMODULE SelectNodePlugin(sPROJECT& project, WORD nodeWord, const BYTE* generic, WORD slave, uPLCSETUP& setup) {
    uPLCSETUP record{};
    const HMODULE module =
        IsNetworkProject(project) ? selectOnNetwork(project, nodeWord, record) : selectOffNetwork(project, nodeWord, record);
    if (module && hasParameterSets(record)) selectParameterSet(module, generic, slave, record);
    setup = record;
    return module;
}

void ReleaseNodePlugin(HMODULE module) {
    DriverRun& run = currentRun;
    // The main and panel modules live until ReleaseMainPlugin, so they are passed over here.
    // Callers can therefore release whatever they were given, null included.
    if (module && module != run.mainModule && module != run.panelModule && run.releaseDriver) run.releaseDriver(module);
}

void TagIndexStep(sPROJECT& project, BYTE* reference, BYTE* generic, int direction, TagIndexProc tagIndex) {
    const DWORD length = currentRun.addressLength;
    const auto* folder = reinterpret_cast<const sTAGFOLDER*>(bytesOf(project) + project::kTagHead);
    // A plug-in without the tag export has no tag binding to move: nothing
    // goes down, and an uploaded address comes back unbound.
    if (direction == 1) {
        if (!tagIndex) return;
        const bool bound = reference[reference::kAddressFlags] & reference::kBoundToTag;
        const WORD tag = bound ? readField<WORD>(reference, reference::kTagNumber) : 0;
        WORD position = 0;
        const bool found = tag != 0 && GetTagElement(folder, &project, tag, nullptr, nullptr, nullptr, nullptr, 0,
                                                     &position) != 0;
        // The generic address carries the tag's position plus one, because 0 means no tag: a tag
        // at position 4 is sent as 5. An unbound reference and a tag missing from the folder both
        // send 0, which also clears what was there.
        tagIndex(generic, 1, found ? DWORD{position} + 1 : 0, length);
        return;
    }
    // Coming up, the index is stored as the tag number itself, so 5 becomes tag 5, but only when
    // the folder already has tags. In all other cases the number and the flag are both cleared, so
    // the two never disagree.
    const DWORD index = tagIndex ? tagIndex(generic, 0, 0, length) : 0;
    if (index != 0 && folder->tagCount != 0 && folder->records != 0) {
        writeField<WORD>(reference, reference::kTagNumber, static_cast<WORD>(index));
        reference[reference::kAddressFlags] |= reference::kBoundToTag;
    } else {
        writeField<WORD>(reference, reference::kTagNumber, 0);
        reference[reference::kAddressFlags] &= static_cast<BYTE>(~reference::kBoundToTag);
    }
}

namespace {

struct AddressExports {
    AddressProject2PlcProc address = nullptr;
    DataFormProject2PlcProc dataForm = nullptr;
    TagIndexProc tagIndex = nullptr;
};

bool bindAddressExports(HMODULE module, AddressExports& e, bool withDataForm) {
    const DriverRun& run = currentRun;
    if (module == run.mainModule) {
        // The main plug-in's exports were bound when it was loaded, so the pointers are copied;
        // other plug-ins are looked up by name for each conversion.
        e = {run.exports.addressProject2Plc, run.exports.dataFormProject2Plc, run.exports.getSetGaTagIndex};
    } else {
        bind(module, "ExpConvertAddressProject2PLC", e.address);
        bind(module, "ExpGetSetGATagIndex", e.tagIndex);
        if (withDataForm) bind(module, "ExpConvertDataFormProject2PLC", e.dataForm);
    }
    // The data form export counts only when the caller asked for it, so an address without a
    // descriptor can use a plug-in that lacks it.
    return e.address && e.tagIndex && (!withDataForm || e.dataForm);
}

}  // namespace

// Returns 1 for success and 0 for failure, the opposite of DecodeFieldAddress. The two type bytes
// are set only on success.
int ConvertFieldAddressProject2PLC(sPROJECT& project, BYTE& type0, BYTE& type1, tagFIELDREC& field, BYTE* generic) {
    BYTE* record = reinterpret_cast<BYTE*>(&field);
    uPLCSETUP setup{};
    const HMODULE module = SelectNodePlugin(project, readField<WORD>(record, field::kNodeNumber), nullptr,
                                            readField<WORD>(record, field::kSlaveNumber), setup);
    if (!module) return 0;
    AddressExports e;
    if (!bindAddressExports(module, e, true)) {
        ReleaseNodePlugin(module);
        return 0;
    }
    // In the long form byte 10 takes the low seven flag bits, bytes 11 and 12 the node, and byte
    // 13 zero: flags 0x83 and node 0x0105 give 03 05 01 00. The buffer thus needs at least 14
    // bytes.
    if (currentRun.longAddress) {
        generic[13] = 0;
        generic[10] = record[field::kAddressFlags] & 0x7F;
        writeField<WORD>(generic, 11, readField<WORD>(record, field::kNodeNumber));
    }
    BYTE scratch[4] = {};
    // Has to run before the data form call, which takes the first scratch byte this call is given
    // to fill.
    e.address(generic, &field.address, &setup, scratch, 0, 1);
    TagIndexStep(project, record + field::kReference, generic, 1, e.tagIndex);
    BYTE pair[2] = {};
    e.dataForm(&field.address, (record[field::kOptionByte] >> 2) & 1, scratch[0], 1, pair);
    type0 = pair[0];
    type1 = pair[1];
    ReleaseNodePlugin(module);
    return 1;
}

namespace {

// The plug-in that serves a 32-byte reference, with its address exports
// bound; given back when it goes.
struct ReferencePlugin {
    // The setup is filled while selecting and has to stay alive as long as the conversion uses it,
    // so it is kept beside the module. Users must test the bound flag, which is false both without
    // a plug-in and without its exports.
    ReferencePlugin(sPROJECT& project, const BYTE* reference, bool withDataForm)
        : node(readField<WORD>(reference, reference::kNodeNumber)) {
        module = SelectNodePlugin(project, node, nullptr, readField<WORD>(reference, reference::kSlaveNumber), setup);
        bound = module && bindAddressExports(module, e, withDataForm);
    }
    ~ReferencePlugin() { ReleaseNodePlugin(module); }
    // A copy would hand the same plug-in back twice.
    ReferencePlugin(const ReferencePlugin&) = delete;
    ReferencePlugin& operator=(const ReferencePlugin&) = delete;

    WORD node;
    uPLCSETUP setup{};
    HMODULE module = nullptr;
    AddressExports e;
    bool bound = false;
};

}  // namespace

bool ConvertReferenceProject2PLC(sPROJECT& project, BYTE* reference, BYTE* generic, BYTE* descriptor, BYTE& scratch,
                                 LongForm longForm) {
    ReferencePlugin plugin(project, reference, true);
    if (!plugin.bound) return false;
    if (currentRun.longAddress) {
        generic[13] = 0;
        const BYTE flags = reference[reference::kAddressFlags];
        // The caller chooses how byte 10 is made up. Flags of 0xE5 give 0x80 for NodeBit whatever
        // the flags say, 0x65 for FlagsLow7 and 0x60 for the remaining form.
        generic[10] = longForm == LongForm::NodeBit     ? BYTE{0x80}
                      : longForm == LongForm::FlagsLow7 ? static_cast<BYTE>(flags & 0x7F)
                                                        : static_cast<BYTE>(flags & 0x60);
        writeField<WORD>(generic, 11, plugin.node);
    }
    BYTE bytes[4] = {};
    auto* address = reinterpret_cast<uPLCADR*>(reference);
    plugin.e.address(generic, address, &plugin.setup, bytes, 0, 1);
    TagIndexStep(project, reference, generic, 1, plugin.e.tagIndex);
    plugin.e.dataForm(address, 0, bytes[0], 1, descriptor);
    // Hands the first scratch byte on to the caller. It is set, like the descriptor, only when the
    // result is true.
    scratch = bytes[0];
    return true;
}

bool WriteControllerAddress(sPROJECT& project, BYTE* destination, BYTE* reference, bool nodeCheck) {
    ReferencePlugin plugin(project, reference, false);
    if (!plugin.bound) return false;
    if (currentRun.longAddress) {
        const WORD node = plugin.node;
        // The bit is added to what the destination already holds, so the caller must have set up
        // byte 10 beforehand; the node word in bytes 11 and 12 is simply overwritten.
        destination[10] |= 0x80;
        writeField<WORD>(destination, 11, node);
        const WORD protocolWord = readField<WORD>(plugin.setup.bytes, comm::kProtocolWord);
        // Takes the top bit away again when the caller asks for the check, the node is not the
        // project's own and the plug-in's record names one of these two protocol words. All three
        // must hold.
        if (nodeCheck && node != projectWord(project, project::kOwnNode) && (protocolWord == 25 || protocolWord == 62))
            destination[10] &= 0x7F;
    }
    BYTE scratch[4] = {};
    plugin.e.address(destination, reinterpret_cast<uPLCADR*>(reference), &plugin.setup, scratch, 1, 0);
    TagIndexStep(project, reference, destination, 1, plugin.e.tagIndex);
    return true;
}

namespace {

struct UploadExports {
    AddressPlc2ProjectProc address = nullptr;
    DataFormPlc2ProjectProc dataForm = nullptr;
    TagIndexProc tagIndex = nullptr;
};

// The upload counterpart of bindAddressExports, with the same split between the main plug-in's
// ready table and a lookup by name.
bool bindUploadExports(HMODULE module, UploadExports& e, bool withDataForm) {
    const DriverRun& run = currentRun;
    if (module == run.mainModule) {
        e = {run.exports.addressPlc2Project, run.exports.dataFormPlc2Project, run.exports.getSetGaTagIndex};
    } else {
        bind(module, "ExpConvertAddressPLC2Project", e.address);
        bind(module, "ExpGetSetGATagIndex", e.tagIndex);
        if (withDataForm) bind(module, "ExpConvertDataFormPLC2Project", e.dataForm);
    }
    return e.address && e.tagIndex && (!withDataForm || e.dataForm);
}

}  // namespace

// Returns 0 for success and 1 for failure. The kind word is written before the plug-in is chosen,
// so it is set even when the decode fails.
int DecodeFieldAddress(sPROJECT& project, tagFIELDREC& field, BYTE* generic, BYTE type0, BYTE type1) {
    const DriverRun& run = currentRun;
    BYTE* record = reinterpret_cast<BYTE*>(&field);
    writeField<WORD>(record, field::kKindWord, 2);
    uPLCSETUP setup{};
    // The node is read from bytes 11 and 12 in either address form, so the caller must supply a
    // buffer that reaches that far. The slave number passed is only a placeholder: with a generic
    // address at hand, selectParameterSet asks the plug-in for it.
    const HMODULE module = SelectNodePlugin(project, readField<WORD>(generic, 11), generic, 0, setup);
    if (!module) return 1;
    UploadExports e;
    if (!bindUploadExports(module, e, true)) {
        ReleaseNodePlugin(module);
        return 1;
    }
    BYTE pair[2] = {type0, type1};
    // The reverse of the way down: the data form is converted first, and the address call then
    // receives the same pair.
    e.dataForm(&field.address, &field.display, pair, 3);
    e.address(&field.address, generic, &setup, pair, 1, static_cast<int>(run.addressLength));
    if (IsNetworkProject(project) || run.longAddress) {
        record[field::kFlagByte] = 0;
        // Only bit 0 comes from the image and the other flag bits keep their value: flags 0x60
        // with a byte 10 of 0x81 become 0x61.
        record[field::kAddressFlags] = static_cast<BYTE>((record[field::kAddressFlags] & ~1) | (generic[10] & 1));
        writeField<WORD>(record, field::kNodeNumber, readField<WORD>(generic, 11));
    }
    TagIndexStep(project, record + field::kReference, generic, 0, e.tagIndex);
    ReleaseNodePlugin(module);
    return 0;
}

bool DecodeReferenceAddress(sPROJECT& project, BYTE* generic, const BYTE* descriptor, BYTE* reference) {
    const DriverRun& run = currentRun;
    uPLCSETUP setup{};
    const HMODULE module = SelectNodePlugin(project, readField<WORD>(generic, 11), generic, 0, setup);
    if (!module) return false;
    UploadExports e;
    const bool bound = bindUploadExports(module, e, true);
    // The release below serves both outcomes, so a plug-in that lacks an export is given back too
    // and the reference stays untouched.
    if (bound) {
        auto* address = reinterpret_cast<uPLCADR*>(reference);
        BYTE pair[2] = {descriptor[0], descriptor[1]};
        // The export needs somewhere to put a display format; a bare reference has no field for
        // one, so the result is dropped.
        sDISPFORMAT display{};
        e.dataForm(address, &display, pair, 3);
        e.address(address, generic, &setup, pair, 1, static_cast<int>(run.addressLength));
        if (run.longAddress) {
            writeField<WORD>(reference, reference::kNodeNumber, readField<WORD>(generic, 11));
            // Moves the top bit of byte 10 into a flag of 0 or 1, so the 0x80 that
            // ConvertReferenceProject2PLC writes for NodeBit comes back as 1.
            reference[reference::kFlagByte] = generic[10] >> 7;
        }
        TagIndexStep(project, reference, generic, 0, e.tagIndex);
    }
    ReleaseNodePlugin(module);
    return bound;
}

bool DecodeSetupAddress(sPROJECT& project, BYTE* generic, BYTE* reference, uPLCSETUP* nodeSetup) {
    const DriverRun& run = currentRun;
    uPLCSETUP setup{};
    const HMODULE module = SelectNodePlugin(project, readField<WORD>(generic, 11), generic, 0, setup);
    if (!module) return false;
    // Handed over before the exports are bound, so the caller gets the node's setup even when the
    // function then returns false.
    if (nodeSetup) *nodeSetup = setup;
    UploadExports e;
    const bool bound = bindUploadExports(module, e, false);
    if (bound) {
        // Node and flag are written ahead of the address call here, whereas DecodeReferenceAddress
        // writes them after it.
        if (run.longAddress) {
            writeField<WORD>(reference, reference::kNodeNumber, readField<WORD>(generic, 11));
            reference[reference::kFlagByte] = generic[10] >> 7;
        }
        // A reserved area carries no data form: the plug-in keeps the node
        // the image names and selects no bit.
        e.address(reinterpret_cast<uPLCADR*>(reference), generic, &setup, nullptr, 0,
                  static_cast<int>(run.addressLength));
        TagIndexStep(project, reference, generic, 0, e.tagIndex);
    }
    ReleaseNodePlugin(module);
    return bound;
}

}  // namespace saveget
