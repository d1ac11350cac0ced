// The controller plug-in of an encoding run: its exports bound by name, the
// caller's load and release functions, and the choice of the plug-in that
// serves one controller reference.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "P32SAVEGET.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

namespace saveget {

inline constexpr DWORD kLongAddressLength = 14;
// Room for any generic address a plug-in writes.
inline constexpr DWORD kGenericAddressRoom = 32;

using ExportProc = DWORD (*)();
using GetLengthProc = DWORD (*)();
using PutSpecialFileProc = DWORD (*)(void* project, void* image, DWORD offset);
using CommParamProc = DWORD (*)(BYTE* out, BYTE* in);
using PlcStringProc = DWORD (*)(char* text, sPROJECT* project);
using ProtocParamProc = DWORD (*)(BYTE* block, sTARGSETUP* target);
using LocalProtocParamProc = DWORD (*)(BYTE* record, uPLCSETUP* setup, BYTE* context);
using LocalProtocParamPlc2ProjectProc = DWORD (*)(BYTE* record, uPLCSETUP* setup, void* unused);
using AddressProject2PlcProc = DWORD (*)(BYTE* generic, uPLCADR* address, uPLCSETUP* setup, BYTE* scratch, int a,
                                         int b);
using AddressPlc2ProjectProc = DWORD (*)(uPLCADR* address, BYTE* generic, uPLCSETUP* setup, BYTE* type, int a,
                                         int b);
using DataFormProject2PlcProc = DWORD (*)(uPLCADR* address, int option, int scratch, int length, BYTE* pair);
using DataFormPlc2ProjectProc = DWORD (*)(uPLCADR* address, sDISPFORMAT* display, BYTE* pair, int code);
using TagIndexProc = DWORD (*)(BYTE* generic, int set, DWORD value, DWORD length);
using SlaveIdProc = DWORD (*)(BYTE* generic, uPLCSETUP* setup, WORD* id);
using ProxyProc = DWORD (*)(WORD value);

// The exports the pass binds, in the order it looks them up.
struct DriverExports {
    GetLengthProc getPlcType = nullptr;
    PutSpecialFileProc putSpecialFile = nullptr;
    GetLengthProc getGaLength = nullptr;
    CommParamProc commParamProject2Plc = nullptr;
    PlcStringProc plcStringProject2Plc = nullptr;
    ProtocParamProc protocParamProject2Plc = nullptr;
    AddressProject2PlcProc addressProject2Plc = nullptr;
    DataFormProject2PlcProc dataFormProject2Plc = nullptr;
    ExportProc displayFormProject2Plc = nullptr;
    ExportProc maxMinProject2Plc = nullptr;
    LocalProtocParamProc localProtocParamProject2Plc = nullptr;
    ExportProc optimizationSupported = nullptr;
    ExportProc dataItemInDataGram = nullptr;
    ExportProc memoryAreasCompatible = nullptr;
    ExportProc byteOffsetAndLengthForOpt = nullptr;
    ExportProc numBytesForOptimization = nullptr;
    ExportProc createNewDataGram = nullptr;
    ExportProc placeDataItemInDataGram = nullptr;
    ExportProc placeDataGramsInProjectFile = nullptr;
    ExportProc alignPointersToDataGrams = nullptr;
    ExportProc setPlcAddressForOpt = nullptr;
    SlaveIdProc slaveIdFromGa = nullptr;
    TagIndexProc getSetGaTagIndex = nullptr;
    ExportProc recDefProject2Plc = nullptr;
    ExportProc commParamPlc2Project = nullptr;
    ExportProc plcStringPlc2Project = nullptr;
    ExportProc protocParamPlc2Project = nullptr;
    AddressPlc2ProjectProc addressPlc2Project = nullptr;
    DataFormPlc2ProjectProc dataFormPlc2Project = nullptr;
    ExportProc attributeDataFormPlc2Project = nullptr;
    ExportProc displayFormPlc2Project = nullptr;
    ExportProc maxMinPlc2Project = nullptr;
    LocalProtocParamPlc2ProjectProc localProtocParamPlc2Project = nullptr;
    ExportProc recDefPlc2Project = nullptr;
    // Optional.
    ExportProc isWriteOptimizationSupported = nullptr;
    ExportProc numBytesForWriteOptimization = nullptr;
};

// What the binding and the address conversions of one run know.
struct DriverRun {
    sPROJECT* project = nullptr;
    HMODULE mainModule = nullptr;
    DriverExports exports;
    LOADDRIVERPROC loadDriver = nullptr;
    RELEASEDRIVERPROC releaseDriver = nullptr;
    LOADDRIVERBYPROTOCOLPROC loadDriverByProtocol = nullptr;
    bool longAddress = false;
    DWORD addressLength = 0;
    // The main plug-in's exports as RunExport found them (null: missing).
    struct KnownExport {
        HMODULE module;
        std::string name;
        FARPROC proc;
    };
    std::vector<KnownExport> mainExports;
    // Where in mainExports the name a caller passed was found last: callers
    // name exports with literals, so one probe answers most lookups.
    std::unordered_map<const char*, std::size_t> exportAtName;
    // Counts the main plug-in's releases: what was bound from it before is
    // forgotten, as a module loaded again may keep its handle but not its
    // addresses.
    unsigned releases = 0;
    // The system-variable plug-in, loaded on its first use in the run and
    // given back with the main plug-in: loading a module again for every
    // panel variable's record cost more than the record itself.
    HMODULE panelModule = nullptr;
    bool panelAsked = false;
};

// The run of this process (one at a time).
DriverRun& CurrentRun();

// Gives the run's main plug-in and its system-variable plug-in back and
// forgets the main plug-in's exports.
void ReleaseMainPlugin();

// The system-variable plug-in that converts panel variables, kept for the
// rest of the run (null when it cannot be loaded); ReleaseNodePlugin leaves it
// loaded.
HMODULE PanelVariablePlugin();

// An export of a plug-in by name. The main plug-in stays loaded for the
// whole run, so its answers are kept and each name is looked up once; any
// other module may be released and another loaded in its place, so it is
// asked every time.
FARPROC RunExport(HMODULE module, const char* name);

// A set of exports (a struct whose bind(module) looks them up, false when
// one is missing) from `module`; null when one is missing. The main
// plug-in's set is bound once a run, as fields ask for it record by record;
// another module's is bound at every call, into `scratch`.
template <class Exports>
const Exports* BoundExports(HMODULE module, Exports& scratch) {
    const DriverRun& run = CurrentRun();
    if (!module || module != run.mainModule) return scratch.bind(module) ? &scratch : nullptr;
    struct Kept {
        unsigned releases = ~0u;
        HMODULE module = nullptr;
        bool bound = false;
        Exports exports;
    };
    static Kept kept;
    if (kept.releases != run.releases || kept.module != module) {
        kept = {run.releases, module, false, {}};
        kept.bound = kept.exports.bind(module);
    }
    return kept.bound ? &kept.exports : nullptr;
}

// Looks the exports up by name; false at the first required one missing.
bool BindDriverExports(HMODULE module, DriverExports& exports);

// True when the project's panel network is enabled.
bool IsNetworkProject(const sPROJECT& project);
// True when the pass writes 14-byte controller addresses.
bool UsesLongAddresses(const sPROJECT& project);

// The plug-in that serves the node (and its communication record into
// `setup`); null when none does.
HMODULE SelectNodePlugin(sPROJECT& project, WORD nodeWord, const BYTE* generic, WORD slave, uPLCSETUP& setup);
// Gives a module that SelectNodePlugin returned back, unless it is one the
// run keeps (the main plug-in, the system-variable plug-in).
void ReleaseNodePlugin(HMODULE module);

// Moves the tag binding between a 32-byte reference block and a generic
// address: direction 1 download, 0 upload. A null `tagIndex` (plug-in
// without the export) leaves the generic address alone and unbinds the
// reference on upload.
void TagIndexStep(sPROJECT& project, BYTE* reference, BYTE* generic, int direction, TagIndexProc tagIndex);

// The field's controller reference as a generic address and its data-type
// code; 1 done, 0 failed (the generic address keeps its bytes).
int ConvertFieldAddressProject2PLC(sPROJECT& project, BYTE& type0, BYTE& type1, tagFIELDREC& field,
                                   BYTE* generic);

// Upload: the field's controller reference rebuilt from a generic address
// and its data-type code; 0 done, 1 failed (the field keeps its address).
int DecodeFieldAddress(sPROJECT& project, tagFIELDREC& field, BYTE* generic, BYTE type0, BYTE type1);
// Upload: one address of the panel setup block into a 32-byte reference
// block; false when no plug-in serves its node or it lacks a conversion.
// `nodeSetup` (may be null) receives the node's communication record.
bool DecodeSetupAddress(sPROJECT& project, BYTE* generic, BYTE* reference, uPLCSETUP* nodeSetup = nullptr);

// A 32-byte controller reference as a generic address at `generic` with its
// data descriptor (two bytes at `descriptor`) and the conversion's scratch
// byte; false when no plug-in serves its node or it lacks a conversion or
// the tag export. In long-address form bytes 11-12 carry the node and byte
// 10 what `longForm` says.
enum class LongForm {
    FlagBits56,  // bits 5-6 of the reference's address flags
    FlagsLow7,   // the address flags with bit 7 cleared
    NodeBit,     // the node bit of the reserved areas' form
};
bool ConvertReferenceProject2PLC(sPROJECT& project, BYTE* reference, BYTE* generic, BYTE* descriptor, BYTE& scratch,
                                 LongForm longForm = LongForm::FlagBits56);
// Upload: the reference rebuilt from a generic address and its data
// descriptor; false as above.
bool DecodeReferenceAddress(sPROJECT& project, BYTE* generic, const BYTE* descriptor, BYTE* reference);

// One reserved-area style reference (a 32-byte block) in the image form at
// `destination` (address length bytes); false when no plug-in serves its
// node or it lacks a conversion.
bool WriteControllerAddress(sPROJECT& project, BYTE* destination, BYTE* reference, bool nodeCheck);

}  // namespace saveget
