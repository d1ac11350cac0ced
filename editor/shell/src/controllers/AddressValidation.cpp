/*
 * Brings the controller addresses of a project into line with its protocols and network, and lets
 * the driver plug-in that serves each address judge it. ValidateAllAddresses is the full pass: it
 * picks a default word, rebases the document's addresses, validates the project's own and rebuilds
 * the node folders. ValidatePlcAddress is the step for one address. Modules come from a
 * replaceable resolver, and a caller must free those marked as owned. Text conversion, the field
 * definition dialog and the bridge menu entry rely on the plug-ins too.
 */
#include "shell/controllers/AddressValidation.h"

#include <algorithm>
#include <cstring>

#include "NetworkFolder.h"
#include "controllers/KeptProtocolModule.h"
#include "model/panel/SecProtocolData.h"
#include "model/fields/FieldDefaults.h"
#include "model/fields/FieldDialogs.h"
#include "modelservices/FieldKindHost.h"
#include "modelservices/TouchHost.h"
#include "model/touch/TrendBufferVector.h"
#include "mec/MECPlcDriver.h"
#include "mec/PlcInterface.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/resource.h"
#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/project/ProjectData.h"
#include "shell/project/ProjectDataFile.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/module.h"
#include "win32ui/controls.h"
#include "win32ui/window.h"

// A controller setup carries its network folder where a node record does.
static_assert(offsetof(sPLCSETUPCOMMON, nodeCount) == offsetof(sNETNODEREC, childCount));
static_assert(offsetof(sPLCSETUPCOMMON, nodeList) == offsetof(sNETNODEREC, children));
static_assert(offsetof(sPLCSETUPCOMMON, flags) == offsetof(sNETNODEREC, flags));

namespace {

// Root record bytes.
constexpr std::size_t kOwnProtocol = 15;
constexpr std::size_t kFirstSetup = 17;
constexpr std::size_t kNetworkRoles = 405;
constexpr std::size_t kOwnNode = 409;
constexpr std::size_t kNetworkSwitch = 411;
constexpr std::size_t kProjectFolder = 630;
// Node record bytes beyond the common head.
constexpr std::size_t kNodeCurrentNumber = 36;
constexpr std::size_t kNodeProtocol = 50;
constexpr std::size_t kNodeSpecial = 62;
// The panel model block's word that allows addresses of the fourth kind.
constexpr std::size_t kPanelModelExtension = 127;

constexpr WORD kNoProtocol = 2;
constexpr WORD kInternalProtocolA = 107;
constexpr WORD kInternalProtocolB = 214;
constexpr WORD kDefaultsRequestInconsistent = 5;
constexpr UINT kBridgeSetupCommand = 32861;
constexpr UINT kDataTransferCommand = 32772;
constexpr UINT kConfigureControllerCommand = 32789;
constexpr DWORD kBridgeCapability = 0x02;
// Addresses the project manager validates: the reserved areas of the panel
// setup, the block whose handle is at byte 466 (its address at byte 8), and
// the image's 118-byte alarm entries (their address at byte 12).
constexpr std::size_t kReservedAreas[] = {83, 116, 151, 187, 221, 264, 307, 341};
constexpr std::size_t kAddressBlock = 466;
constexpr std::size_t kAddressBlockAddress = 8;
constexpr std::size_t kAlarmEntrySize = 118;
constexpr std::size_t kAlarmEntryAddress = 12;
// Special pages with key macros: the commands of screens 1 to 9.
constexpr int kFirstSpecialPageCommand = 32812;
constexpr int kLastSpecialPageCommand = 32820;
// A field defined from the default record: an ordinary field whose display
// format starts cleared; the sheet's result covers the first 110 bytes.
constexpr WORD kOrdinaryFieldClass = 2;
constexpr std::size_t kDisplayFirstByte = 6;
constexpr std::size_t kFieldDefinitionCopyBytes = 110;

BYTE* bytesOf(sPROJECT* project) { return reinterpret_cast<BYTE*>(project); }

// Copies bytes instead of casting the pointer, because root offsets such as 17 and 405 are odd and
// a direct access would be unaligned.
template <typename T>
T read(const BYTE* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T>
void write(BYTE* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

// Only flags, childCount and children are known to line up, through the asserts above. Other node
// members must not be read through this pointer.
sNETNODEREC* folderOf(uPLCSETUP* setup) { return reinterpret_cast<sNETNODEREC*>(setup); }
const sNETNODEREC* folderOf(const uPLCSETUP* setup) { return reinterpret_cast<const sNETNODEREC*>(setup); }

WORD nodeProtocol(const sNETNODEREC& node) { return read<WORD>(reinterpret_cast<const BYTE*>(&node) + kNodeProtocol); }
BYTE nodeSpecial(const sNETNODEREC& node) { return reinterpret_cast<const BYTE*>(&node)[kNodeSpecial]; }
WORD nodeCurrentNumber(const sNETNODEREC& node) {
    return read<WORD>(reinterpret_cast<const BYTE*>(&node) + kNodeCurrentNumber);
}
bool isSpecial(const sNETNODEREC& node) {
    // A node is special by its own byte or by either of the two internal protocols, so testing the
    // byte alone would miss some.
    const WORD protocol = nodeProtocol(node);
    return nodeSpecial(node) != 0 || protocol == kInternalProtocolB || protocol == kInternalProtocolA;
}

bool findNode(const sNETNODEREC* folder, WORD key, sNETNODEREC& node) {
    // TRUE looks the node up by key. The loops over a folder pass FALSE and a position instead.
    return folder != nullptr && ExpGetNetNodeData(folder, TRUE, key, &node) != FALSE;
}

bool folderValid(const sNETNODEREC* folder) { return folder != nullptr && (folder->flags & 0x01) != 0; }

HMODULE loadDriverNumber(WORD driver) {
    sDRIVERREQUEST request{};
    request.kind = DRIVER_REQUEST_BY_NUMBER;
    request.driver = static_cast<BYTE>(driver);
    return LoadDriverLibrary(nullptr, 0, request);
}

// The open document's second-protocol chunk when `project` is that
// document's project: it holds the switch and setup as the user last set
// them, which the image receives only at the next commit.
CSecProtocolData* documentSecondProtocol(const sPROJECT& project) {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    // The pointer comparison matters: another project's image must not be judged by the open
    // document's settings.
    if (document == nullptr || document->GetProject() != &project) return nullptr;
    return model::CurrentSecProtocol();
}

// The second protocol's driver number: the document's when it has one,
// else the image record's; 0 without either.
WORD secondProtocolDriver(const sPROJECT& project) {
    // When the chunk exists its value decides, even if it is 0; the image record is then not
    // asked.
    if (const CSecProtocolData* chunk = documentSecondProtocol(project)) return chunk->controllerType;
    const auto* record = win32::resolveAs<sSECPROTOCOL>(project.secondProtocol);
    return record != nullptr ? record->controllerType : 0;
}

// Picks the module in three steps: the second protocol's driver for words 0x2000 to 0x2FFF, the
// node's driver in a networked project when the low byte is nonzero, and the kept first-protocol
// module otherwise. The first two are loaded for this call, so `owned` obliges the caller to free
// them; the kept one must stay loaded.
HMODULE defaultResolver(const sPROJECT& project, WORD word, WORD, bool& owned) {
    owned = false;
    auto* root = bytesOf(const_cast<sPROJECT*>(&project));
    if ((word & 0xF000) == 0x2000) {
        const WORD driver = secondProtocolDriver(project);
        // There is no fallback to the first protocol here: an address of a second protocol without
        // a driver gets no module, and its validation fails.
        if (driver == 0) return nullptr;
        // Set even if the load then fails, so callers test the module for null before they look at
        // `owned`.
        owned = true;
        return loadDriverNumber(driver);
    }
    if ((word & 0x00FF) != 0 && root[kNetworkSwitch] != 0) {
        sNETNODEREC node{};
        // The top nibble is dropped for the lookup: 0x8005 searches for node 5. If no node is
        // found, the kept module serves.
        if (findNode(reinterpret_cast<const sNETNODEREC*>(root + kProjectFolder), word & 0x0FFF, node)) {
            owned = true;
            return loadDriverNumber(nodeProtocol(node));
        }
    }
    return controllers::KeptFirstProtocolModule().Get();
}

AddressDriverResolver& resolver() {
    // Created at first use and shared by every lookup here; SetAddressDriverResolver replaces this
    // one object.
    static AddressDriverResolver current = defaultResolver;
    return current;
}

// The word an address takes when no node of the network matches it.
WORD rebasedWord(WORD word, WORD base) {
    if ((word >> 8) == 0xA0) word = static_cast<WORD>((base & 0x00FF) | 0xA000);
    if ((word >> 8) == 0x80) return static_cast<WORD>(base | 0x8000);
    // The kind nibble stays and the node comes from the base: with base 0x0005, 0x1012 becomes
    // 0x1005. The second-protocol case takes just the low byte, so base 0x1005 gives 0x2005 and
    // not 0x3005.
    switch (word >> 12) {
        case 0x1: return static_cast<WORD>(base | 0x1000);
        case 0x2: return static_cast<WORD>((base & 0x00FF) | 0x2000);
        case 0x4: return static_cast<WORD>(base | 0x4000);
        default: return base;
    }
}

// Works on a copy of the word: the address may sit unaligned in a packed record.
void normaliseNetworked(const sNETNODEREC* folder, sPLCADRRECORD& address, WORD base, BYTE flagValue) {
    WORD word = address.protocolCode;
    const WORD nibble = word >> 12;
    // Nibbles 4 and 8 are marks above the node number and are not part of the key: 0x8005 is
    // looked up as 0x0005, while 0x1005 is looked up whole.
    const WORD key = nibble == 4 || nibble == 8 ? static_cast<WORD>(word & 0x0FFF) : word;
    sNETNODEREC node{};
    if (findNode(folder, key, node)) {
        // The 8 mark survives only on a special node. For an ordinary node 5, 0x8005 becomes
        // 0x0005; other words that match a node stay unchanged.
        if (nibble == 8 && !isSpecial(node)) address.protocolCode = static_cast<WORD>(word & 0x0FFF);
        return;
    }
    const WORD low = word & 0x00FF;
    // Second attempt, by the low byte alone and then with 0x1000 added: 0x3007 tries 0x0007 and
    // then 0x1007. The first node found ends the search, even if the word is left as it was.
    for (const WORD candidate : {low, static_cast<WORD>(low + 0x1000)}) {
        if (!findNode(folder, candidate, node)) continue;
        if (!((word & 0x8000) != 0 && (nodeSpecial(node) & 0x01) != 0)) address.protocolCode = candidate;
        return;
    }
    // No node matched, so the address moves to the default node. This is the one place where
    // flagValue is stored; an address that finds a node, or one in a project without a network,
    // keeps its element flag.
    address.linkFlags = 0;
    address.protocolCode = rebasedWord(word, base);
    address.elementFlag = flagValue;
}

// Returns the setup that serves the address.
uPLCSETUP* normaliseLocal(sPROJECT* project, sPLCADRRECORD& address, WORD base, const AddressContext& context) {
    BYTE* root = bytesOf(project);
    auto* working = reinterpret_cast<uPLCSETUP*>(root + kFirstSetup);
    const WORD word = address.protocolCode;
    // With two protocols running, the word shrinks to its protocol bit: 0x1005 becomes 0x1000 and
    // 0x2005 becomes 0x2000. The 0x1000 bit is tested first, so a word with both bits goes to the
    // first protocol. A word with neither falls through to the rules below.
    if (context.panelAllowsTwoProtocols && context.secondProtocolOn) {
        if (word & 0x1000) {
            address.protocolCode = 0x1000;
            return working;
        }
        if (word & 0x2000) {
            address.protocolCode = 0x2000;
            return context.secondSetup != nullptr ? context.secondSetup : working;
        }
    }
    // The requested size covers offset 127 and the four bytes read from there, so a nonempty
    // result is the condition for that read.
    const auto model = win32::resolve(project->panelModel, kPanelModelExtension + 4);
    // Each kind keeps its mark only where the project supports it: 0x8 with one of the two network
    // role bits, 0xA000 with Forth, 0x4 with the panel model's word. For example, 0x8005 becomes
    // 0x8000 with a role bit set. Everything else takes the base.
    if ((root[kNetworkRoles] & 0x06) != 0 && (word >> 12) == 0x8) address.protocolCode = 0x8000;
    else if (context.forthOn && word == 0xA000) return working;
    else if (!model.empty() && read<DWORD>(model.data() + kPanelModelExtension) != 0 && (word >> 12) == 0x4)
        address.protocolCode = 0x4000;
    else address.protocolCode = base;
    return working;
}

}  // namespace

AddressContext CurrentAddressContext(const sPROJECT& project) {
    AddressContext context;
    context.panelAllowsTwoProtocols = (PanelWindow().display.capabilities & DISPLAY_CAP_DOUBLE_PROTOCOL) != 0;
    if (CSecProtocolData* chunk = documentSecondProtocol(project)) {
        context.secondProtocolOn = chunk->used == 1;
        // Points into the chunk itself, as the other branch points into the image record. The
        // context is therefore usable only while that owner exists.
        context.secondSetup = &chunk->setup;
    } else if (auto* record = win32::resolveAs<sSECPROTOCOL>(project.secondProtocol)) {
        // A project without a document (a plug-in's call on an image):
        // the image's record serves.
        context.secondProtocolOn = record->used == 1;
        context.secondSetup = &record->setup;
    }
    context.forthOn = g_pProjectMgr != nullptr && g_pProjectMgr->IsForthEnabled();
    return context;
}

AddressDriverResolver SetAddressDriverResolver(AddressDriverResolver replacement) {
    AddressDriverResolver previous = resolver();
    // An empty replacement brings the default resolver back, so the resolver is callable at all
    // times. The returned previous one lets a caller restore it later.
    resolver() = replacement ? std::move(replacement) : AddressDriverResolver(defaultResolver);
    return previous;
}

// Normalises the word, then sets the node key, then asks the plug-in. The first two steps change
// the address even if the verdict is FALSE. FALSE can also mean a null argument, no module or a
// missing export, not just a rejected address.
BOOL ValidatePlcAddress(sPROJECT* project, uPLCADR* address, WORD base, BYTE flagValue, BOOL network,
                        const AddressContext& context) {
    if (project == nullptr || address == nullptr) return FALSE;
    BYTE* root = bytesOf(project);
    sPLCADRRECORD& record = address->record;
    uPLCSETUP* working = reinterpret_cast<uPLCSETUP*>(root + kFirstSetup);
    if (network) normaliseNetworked(reinterpret_cast<const sNETNODEREC*>(root + kProjectFolder), record, base, flagValue);
    else working = normaliseLocal(project, record, base, context);

    sNETNODEREC node{};
    const sNETNODEREC* folder = folderOf(working);
    // An unknown key falls back to the node at position 0. Either way the key becomes that node's
    // current number; 0 is stored when the folder is not valid or has no node.
    if (folderValid(folder) && (findNode(folder, record.nodeKey, node) || ExpGetNetNodeData(folder, FALSE, 0, &node)))
        record.nodeKey = nodeCurrentNumber(node);
    else
        record.nodeKey = 0;

    bool owned = false;
    // Must follow the normalising, because the driver is chosen by the final word and not by the
    // one that was stored.
    const HMODULE module = resolver()(*project, record.protocolCode, record.nodeKey, owned);
    if (module == nullptr) return FALSE;
    auto validate = reinterpret_cast<mec::exports::ExpValidatePLCAddress>(GetProcAddress(module, "ExpValidatePLCAddress"));
    const BOOL verdict = validate != nullptr ? validate(address, working, project, 0) : FALSE;
    // The export lives in the module, so the module may go only after the call has returned.
    if (owned) FreeLibrary(module);
    return verdict;
}

// Returns the word for the first node that has a protocol, or 0 if there is none. Internal
// protocol A adds the 0x8000 mark: node 3 is then returned as 0x8003.
WORD FindProtocolNetNode(const uPLCSETUP* setup) {
    const sNETNODEREC* folder = folderOf(setup);
    if (!folderValid(folder)) return 0;
    sNETNODEREC node{};
    for (WORD index = 0; index < folder->childCount && ExpGetNetNodeData(folder, FALSE, index, &node); ++index) {
        const WORD protocol = nodeProtocol(node);
        if (protocol == kNoProtocol) continue;
        return static_cast<WORD>(node.nodeId | (protocol == kInternalProtocolA ? 0x8000 : 0));
    }
    return 0;
}

BOOL HasSpecialNetNode(const uPLCSETUP* setup) {
    const sNETNODEREC* folder = folderOf(setup);
    if (!folderValid(folder)) return FALSE;
    sNETNODEREC node{};
    for (WORD index = 0; index < folder->childCount && ExpGetNetNodeData(folder, FALSE, index, &node); ++index)
        if (isSpecial(node)) return TRUE;
    return FALSE;
}

namespace {

// Re-registers every node of `source`'s folder into `target` with its
// current number as key, and marks the target's folder valid.
void registerByCurrentNumber(const sNETNODEREC& source, sNETNODEREC& target) {
    sNETNODEREC node{};
    // Source and target must be separate folders, because the loop reads the source by position
    // while the target is being filled.
    for (WORD index = 0; index < source.childCount && ExpGetNetNodeData(&source, FALSE, index, &node); ++index) {
        // A node stored under key 3 whose current number is 7 is registered under key 7.
        node.nodeId = nodeCurrentNumber(node);
        ExpRegisterNetNodeData(&target, &node);
    }
    target.flags |= 0x01;
}

// A setup the caller owns: its folder is copied, emptied and rebuilt.
void rebuildFolder(sNETNODEREC& setup) {
    if (!folderValid(&setup) || setup.childCount == 0) return;
    sNETNODEREC copy{};
    // Copying comes before deleting: if the copy fails, the setup still has its old folder
    // untouched.
    if (!ExpDuplicateNetworkFolder(&copy, &setup)) return;
    ExpDeleteNetworkFolder(&setup);
    registerByCurrentNumber(copy, setup);
    // The copy is a folder of its own and has to be released separately once its nodes are
    // registered again.
    ExpDeleteNetworkFolder(&copy);
}

}  // namespace

// Rekeys two levels: the folders below the nodes of the project's network, and the folders inside
// the first and second controller setups. The second setup takes part only while two protocols are
// in use.
void RefreshNetworkFolders(sNETNODEREC* projectFolder, sPROJECT* project, BOOL network, const AddressContext& context) {
    if (network && projectFolder != nullptr) {
        sNETNODEREC node{};
        for (WORD index = 0; index < projectFolder->childCount && ExpGetNetNodeData(projectFolder, FALSE, index, &node);
             ++index) {
            if (!folderValid(&node) || node.childCount == 0) continue;
            // The node's new folder is built beside the stored one, which
            // registering the node again then replaces.
            sNETNODEREC fresh = node;
            // The struct copy still refers to the stored node's folder. Clearing count and handle
            // gives it an empty folder of its own, so registering does not write into the one
            // being read.
            fresh.childCount = 0;
            fresh.children = 0;
            registerByCurrentNumber(node, fresh);
            ExpRegisterNetNodeData(projectFolder, &fresh);
        }
    }
    if (project == nullptr) return;
    rebuildFolder(*reinterpret_cast<sNETNODEREC*>(bytesOf(project) + kFirstSetup));
    if (context.panelAllowsTwoProtocols && context.secondProtocolOn && context.secondSetup != nullptr)
        rebuildFolder(*folderOf(context.secondSetup));
}

namespace {

// The default word of a networked project and whether the network's nodes
// agree with the project's own protocol.
bool networkDefaultWord(sPROJECT* project, WORD& base) {
    // Looks for the default in order of preference: the project's own node if its protocol fits,
    // then the first node with the project's protocol, then the first node with any protocol. A
    // project without a protocol accepts the first node that has one. Only the last resort and an
    // empty network answer false.
    BYTE* root = bytesOf(project);
    auto* folder = reinterpret_cast<sNETNODEREC*>(root + kProjectFolder);
    const WORD own = read<WORD>(root + kOwnProtocol);
    sNETNODEREC node{};
    if (findNode(folder, read<WORD>(root + kOwnNode), node) && nodeProtocol(node) == own && own != kNoProtocol) {
        base = node.nodeId;
        return true;
    }
    int fallback = -1;
    for (WORD index = 0; index < folder->childCount && ExpGetNetNodeData(folder, FALSE, index, &node); ++index) {
        const WORD protocol = nodeProtocol(node);
        if (protocol == kNoProtocol) continue;
        if (protocol == own || own == kNoProtocol) {
            base = node.nodeId;
            return true;
        }
        if (fallback < 0) fallback = index;
    }
    // No node has a protocol, so `base` keeps the value the caller gave it.
    if (fallback < 0) return false;
    ExpGetNetNodeData(folder, FALSE, static_cast<DWORD>(fallback), &node);
    base = node.nodeId;
    // The node's plug-in gives it the defaults of a controller it now serves.
    bool owned = false;
    const HMODULE module = resolver()(*project, base, base, owned);
    if (module != nullptr) {
        MECPlcDriver(module).InitPlcDefaults(nullptr, reinterpret_cast<uPLCSETUP*>(&node), nullptr, nullptr,
                                             kDefaultsRequestInconsistent);
        // The plug-in filled in a local copy of the node; registering it again is what carries the
        // defaults into the folder.
        ExpRegisterNetNodeData(folder, &node);
        if (owned) FreeLibrary(module);
    }
    return false;
}

}  // namespace

// The result tells whether the network's nodes agree with the project's protocol. It does not tell
// whether the addresses passed, since the single verdicts are not collected.
BOOL ValidateAllAddresses(sPROJECT* project, WORD protocolOverride, const AddressContext& context) {
    if (project == nullptr) return FALSE;
    BYTE* root = bytesOf(project);
    // The override is written into the project itself and stays there after the call. 0 and
    // kNoProtocol leave the stored protocol alone.
    if (protocolOverride != 0 && protocolOverride != kNoProtocol) write<WORD>(root + kOwnProtocol, protocolOverride);
    const BOOL network = root[kNetworkSwitch] != 0;
    WORD base = 0;
    bool consistent = true;
    if (network) {
        consistent = networkDefaultWord(project, base);
    } else {
        // Both role bits are compared, so 0x02 alone gives 0x8000 while 0x04 and 0x06 give 0. Two
        // running protocols replace either result with 0x1000.
        base = (root[kNetworkRoles] & 0x06) == 0x02 ? 0x8000 : 0;
        if (context.panelAllowsTwoProtocols && context.secondProtocolOn) base = 0x1000;
    }
    auto* document = dynamic_cast<CDocumentChunks*>(model::GetCurrentDoc());
    // If the project is not the open document's, only the image is handled; rebasing the document
    // would apply another project's default word to it.
    if (document != nullptr && document->GetProject() != project) document = nullptr;
    if (document != nullptr) RebaseAddressHolders(*document, base);
    if (g_pProjectMgr != nullptr)
        ValidateProjectAddresses(project, base, document != nullptr ? &document->transferJobs : nullptr, context);
    // Comes after the project's addresses: ValidatePlcAddress finds a setup's node by its present
    // key and stores its current number, and this call makes that number the new key. Rekeying
    // first could make those lookups miss or hit a different node.
    RefreshNetworkFolders(reinterpret_cast<sNETNODEREC*>(root + kProjectFolder), project, network, context);
    ValidatePlcAddress(project, &GetDefaultFieldRecord().address, base, 0, network, context);
    if (uPLCADR* fieldDefault = model::DefaultFieldAddress())
        ValidatePlcAddress(project, fieldDefault, base, 0, network, context);
    return consistent ? TRUE : FALSE;
}

// Passes the default word to each holder of addresses in the document, and the holder walks its
// own entries. A new kind of holder has to be added here, or its addresses keep their old words.
void RebaseAddressHolders(CDocumentChunks& document, WORD base) {
    document.chunks.pages.ValidateAllAddresses(base);
    CKeyMacroLists& keys = document.KeyMacros();
    // Pages count from 1, and a page may have no macro list, hence the null test.
    for (int page = 1; page <= keys.GetPageCount(); ++page)
        if (CMacroKeyDataVector* list = keys.GetKeyMacros(page)) list->ValidateAddresses(base);
    if (CTrendBufferVector* buffers = model::CurrentTouchHost().GetTrendBuffers()) buffers->ValidateAddresses(base);
    document.chunks.specialPages.ValidateAllAddresses(base);
    for (int command = kFirstSpecialPageCommand; command <= kLastSpecialPageCommand; ++command)
        if (CMacroKeyDataVector* list = keys.GetSpecialPageKeyMacros(command)) list->ValidateAddresses(base);
    keys.GlobalKeys().ValidateAddresses(base);
    keys.ExtendedKeys().ValidateAddresses(base);
    for (int position = 1; position <= document.alarms.GetBlockCount(); ++position)
        if (CAlarmBlock* block = document.alarms.GetBlock(position)) block->ValidateAddress(base);
}

namespace {

uPLCADR* addressAt(BYTE* at) { return reinterpret_cast<uPLCADR*>(at); }

}  // namespace

// Changes the addresses inside the image and the transfer jobs in place. The reserved areas, the
// address block and the alarm entries pass flag value 1, the jobs pass 0; it reaches an address
// only when no network node matches.
void ValidateProjectAddresses(sPROJECT* project, WORD base, const CTransferPlcData* jobs,
                              const AddressContext& context) {
    if (project == nullptr) return;
    BYTE* root = bytesOf(project);
    const BOOL network = root[kNetworkSwitch];
    for (const std::size_t area : kReservedAreas)
        ValidatePlcAddress(project, addressAt(root + area), base, 1, network, context);
    // The size asked for reaches to the end of the address at byte 8, so a block too short for it
    // must not be used.
    const auto block = win32::resolve(read<DWORD>(root + kAddressBlock), kAddressBlockAddress + sizeof(uPLCADR));
    if (!block.empty())
        ValidatePlcAddress(project, addressAt(block.data() + kAddressBlockAddress), base, 1, network, context);
    for (int position = 1; jobs != nullptr && position <= jobs->GetJobCount(); ++position) {
        CPlc2PlcJob* job = jobs->GetJob(position);
        if (job == nullptr) continue;
        ValidatePlcAddress(project, addressAt(job->source.address.data()), base, 0, network, context);
        for (CPlc2PlcDest& destination : job->destinations)
            ValidatePlcAddress(project, addressAt(destination.address.data()), base, 0, network, context);
    }
    const auto entries = win32::resolve(project->alarmBlocks);
    // The stored count is limited by the bytes that are there: a count of 10 with 590 bytes gives
    // 5 entries of 118.
    const std::size_t count = std::min<std::size_t>(project->alarmBlockCount, entries.size() / kAlarmEntrySize);
    for (std::size_t entry = 0; entry < count; ++entry)
        ValidatePlcAddress(project, addressAt(entries.data() + entry * kAlarmEntrySize + kAlarmEntryAddress), base, 1,
                           network, context);
}

// First lets pages, trend buffers and special pages recheck their own fields, then has the plug-in
// of each node with a protocol reset its flag for fields that need saving.
void ResetAddressState() {
    auto* document = dynamic_cast<CDocumentChunks*>(model::GetCurrentDoc());
    if (document == nullptr) return;
    document->chunks.pages.RevalidateAllFields();
    if (CTrendBufferVector* buffers = model::CurrentTouchHost().GetTrendBuffers()) buffers->ValidateOnPlcSetupChange();
    document->chunks.specialPages.RevalidateAllFields();
    sPROJECT* project = document->GetProject();
    if (project == nullptr) return;
    const auto* folder = reinterpret_cast<const sNETNODEREC*>(bytesOf(project) + kProjectFolder);
    sNETNODEREC node{};
    for (WORD index = 0; index < folder->childCount && ExpGetNetNodeData(folder, FALSE, index, &node); ++index) {
        if (nodeProtocol(node) == kNoProtocol) continue;
        bool owned = false;
        const HMODULE module = resolver()(*project, node.nodeId, node.nodeId, owned);
        // A node without a module is passed over, so the nodes after it are still reset.
        if (module == nullptr) continue;
        MECPlcDriver(module).ResetFieldSaveReqdFlag();
        if (owned) FreeLibrary(module);
    }
}

namespace {

// The record the sheet edits and the address text it shows, in blocks of the
// 32-bit address space the plug-in's pages can reach.
class FieldDefinitionBlocks {
public:
    FieldDefinitionBlocks()
        : record_(win32::heapCalloc(sizeof(tagFIELDREC))), text_(win32::heapCalloc(kCommandTextSize)) {}
    ~FieldDefinitionBlocks() {
        win32::heapFree(record_);
        win32::heapFree(text_);
    }
    // The destructor frees both blocks, so a copy of this object would free them a second time.
    FieldDefinitionBlocks(const FieldDefinitionBlocks&) = delete;
    FieldDefinitionBlocks& operator=(const FieldDefinitionBlocks&) = delete;

    // Covers both allocations. Record() and Text() may be used only after this has answered true.
    bool Valid() const { return Record() != nullptr && !win32::resolve(text_, kCommandTextSize).empty(); }
    tagFIELDREC* Record() const { return win32::resolveAs<tagFIELDREC>(record_); }
    char* Text() const { return reinterpret_cast<char*>(win32::resolve(text_, kCommandTextSize).data()); }
    VADDR RecordAddress() const { return record_; }
    VADDR TextAddress() const { return text_; }

private:
    static constexpr std::size_t kCommandTextSize = 260;
    VADDR record_;
    VADDR text_;
};

// The program's default record as a new ordinary field.
tagFIELDREC newFieldRecord() {
    // A copy, so the program's default record stays as it is when the new field is edited.
    tagFIELDREC record = GetDefaultFieldRecord();
    record.fieldClass = kOrdinaryFieldClass;
    reinterpret_cast<BYTE*>(&record)[kDisplayFirstByte] = 0;
    return record;
}

}  // namespace

BOOL EditFieldDefinition(HWND owner, int controllerPageFlag, char* addressText, tagFIELDREC* record, DWORD& flags,
                         DWORD furtherValue) {
    // The dialog works on copies in these blocks. The caller's record, text and flags change only
    // after it has been accepted; cancelling or a failed allocation leaves them alone.
    FieldDefinitionBlocks blocks;
    if (!blocks.Valid()) return FALSE;
    tagFIELDREC& edited = *blocks.Record();
    edited = record != nullptr ? *record : newFieldRecord();
    if (addressText != nullptr) std::memcpy(blocks.Text(), addressText, kAddressTextSize);
    // Ends the text even if the caller filled all kAddressTextSize bytes.
    blocks.Text()[kAddressTextSize - 1] = '\0';

    _tagDEFIELD block;
    // The general defaults go in first, so the assignments below can replace them.
    model::InitFieldDlgParamsBasic(block);
    block.newField = record == nullptr ? 1 : 0;
    block.field = blocks.RecordAddress();
    block.commandText = blocks.TextAddress();
    block.kindFlags = flags & kFieldDefinitionFlagsIn;
    if ((flags & kFieldDefinitionTagFlag) != 0) block.indexedResult = furtherValue;
    model::FieldKindHost& host = model::CurrentFieldKindHost();
    // The driver must outlive RunFieldDialog, which gets a plain pointer to it; it is released
    // when this function returns.
    const std::unique_ptr<model::FieldDialogDriver> driver = host.LoadDriverForField(edited);
    block.plcSetup = driver ? driver->ControllerSetup() : 0;
    if (block.plcSetup != 0) host.GetFieldNodeSetup(edited, block.nodeSetup);

    if (!model::RunFieldDialog(block, owner, driver.get(), controllerPageFlag)) return FALSE;
    // Only the first 110 bytes go back, so the rest of the caller's record keeps its old values
    // whatever the dialog did to its copy.
    if (record != nullptr) std::memcpy(record, &edited, kFieldDefinitionCopyBytes);
    if (addressText != nullptr) {
        std::memcpy(addressText, blocks.Text(), kAddressTextSize - 1);
        addressText[kAddressTextSize - 1] = '\0';
    }
    // Only the bits of the output mask come from the dialog. If the mask were 0x0F, flags 0x35 and
    // a dialog result of 0x0A would give 0x3A.
    flags = (flags & ~kFieldDefinitionFlagsOut) | (block.kindFlags & kFieldDefinitionFlagsOut);
    return TRUE;
}

BOOL ExpValidateAllAddressesForNetwork(sPROJECT* project, DWORD, DWORD) {
    if (project == nullptr) return FALSE;
    // The two further arguments are not used, and 0 means that the project's stored protocol
    // stays.
    return ValidateAllAddresses(project, 0, CurrentAddressContext(*project));
}

BOOL ConvertLogicalAddressString(sPROJECT* project, uPLCADR* address, int conversion, HMODULE keptModule, BOOL toText,
                                 HWND edit, char* text, BYTE option, const AddressContext& context) {
    if (project == nullptr || address == nullptr || text == nullptr) return FALSE;
    bool owned = false;
    const WORD word = address->record.protocolCode;
    const HMODULE module = resolver()(*project, word, address->record.nodeKey, owned);
    if (module == nullptr) return FALSE;
    using Conversion = BOOL (*)(char*, sPROJECT*, uPLCSETUP*, uPLCADR*, BYTE, int, int);
    // The conversions are fetched by ordinal and not by name: 63 turns an address into text, 64
    // turns text into an address.
    auto convert = reinterpret_cast<Conversion>(GetProcAddress(module, MAKEINTRESOURCE(toText ? 63 : 64)));
    auto* setup = reinterpret_cast<uPLCSETUP*>(bytesOf(project) + kFirstSetup);
    // Follows the resolver's rule for 0x2000 words, so the second protocol's driver gets its own
    // setup and not the first one's.
    if ((word & 0xF000) == 0x2000 && context.secondSetup != nullptr) setup = context.secondSetup;
    BOOL result = FALSE;
    if (convert != nullptr) {
        // The edit control's content replaces what the caller put in `text`, so the buffer must
        // hold kAddressTextSize characters.
        if (!toText && edit != nullptr) GetWindowText(edit, text, static_cast<int>(kAddressTextSize));
        result = convert(text, project, setup, address, option, conversion, 0);
        if (toText && result && edit != nullptr) {
            SetWindowText(edit, text);
            // Text set by the program should not count as a change made by the user, so the
            // modified mark is cleared.
            SendMessage(edit, EM_SETMODIFY, FALSE, 0);
        }
    }
    // A module loaded for this call is released, unless it is the one the caller asked to keep.
    if (owned && module != keptModule) FreeLibrary(module);
    return result;
}

namespace {

// The popup and position of a command in a menu tree; false when absent.
bool findCommand(HMENU menu, UINT command, HMENU& popup, int& position) {
    const int count = GetMenuItemCount(menu);
    for (int index = 0; index < count; ++index) {
        // An item that opens a submenu has no command ID of its own and is searched below. The
        // position found counts within `popup`, not within the whole menu.
        if (GetMenuItemID(menu, index) == command) {
            popup = menu;
            position = index;
            return true;
        }
        if (const HMENU sub = GetSubMenu(menu, index); sub != nullptr && findCommand(sub, command, popup, position))
            return true;
    }
    return false;
}

}  // namespace

std::array<DWORD, 5> QueryDriverCapability(HMODULE module) {
    // The plug-ins fill the whole block, never a single word.
    std::array<DWORD, 5> block{};
    static_assert(block.size() == mec::kCapabilityWords);
    // Without a module or the export all words stay 0, which callers read as no capability.
    if (module != nullptr)
        if (auto query = reinterpret_cast<mec::exports::ExpGetDriverCapability>(GetProcAddress(module, MAKEINTRESOURCE(74))))
            query(block.data());
    return block;
}

BOOL UpdateBridgeSetupMenu(DWORD flags, HMODULE module, HMENU menu) {
    const DWORD capability = QueryDriverCapability(module)[0];
    // The result depends on this flag alone: FALSE without it, TRUE with it, even if there is no
    // menu to change.
    if ((flags & 0x02) == 0) return FALSE;
    if (menu == nullptr) return TRUE;
    HMENU popup = nullptr;
    int position = 0;
    const bool present = findCommand(menu, kBridgeSetupCommand, popup, position);
    // Acts only if menu and capability disagree, so repeated calls neither add the entry twice nor
    // delete one that is absent.
    if ((capability & kBridgeCapability) != 0 && !present) {
        CString text;
        text.LoadString(IDS_BRIDGE_SETUP);
        // The entry goes directly before the data transfer command or, if that is absent, directly
        // after the controller configuration. A menu with neither stays as it is.
        if (findCommand(menu, kDataTransferCommand, popup, position))
            InsertMenu(popup, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, kBridgeSetupCommand, text.GetString());
        else if (findCommand(menu, kConfigureControllerCommand, popup, position))
            InsertMenu(popup, static_cast<UINT>(position + 1), MF_BYPOSITION | MF_STRING, kBridgeSetupCommand,
                       text.GetString());
    } else if ((capability & kBridgeCapability) == 0 && present) {
        DeleteMenu(menu, kBridgeSetupCommand, MF_BYCOMMAND);
    }
    return TRUE;
}
