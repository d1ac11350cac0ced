// The controller node list and the project's tag database binding.
#include "model/network/NetNodeImp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "NetworkFolder.h"
#include "model/ProtocolRecipeResource.h"
#include "model/project/ForthTransferData.h"
#include "model/project/ModelStrings.h"
#include "model/panel/SecProtocolData.h"
#include "model/fields/MultiPageRecipeData.h"
#include "model/fields/PlcAddress.h"
#include "modelservices/PavimoDocServices.h"
#include "modelservices/ProtocolHost.h"
#include "modelservices/TagServices.h"
#include "model/touch/TrendObjectSupport.h"
#include "win32/file.h"
#include "win32/heaptext.h"
#include "win32/memory.h"

namespace {

// Offsets of the root record and the setups that the list reads.
constexpr std::size_t kFirstSetup = 17;
// Offsets 405, 411 and 967 count from the start of the project record, 127 from the panel model
// block and 20 from the setup block. The offset 4 applies inside the block that the address at 20
// names, and 36, 50 and 62 count within one controller setup.
constexpr std::size_t kInternalMode = 405;
constexpr std::size_t kNetworkByte = 411;
constexpr std::size_t kCoDeSysTags = 967;
constexpr std::size_t kPanelModelInternalMemory = 127;
constexpr std::size_t kSetupBlockInternal = 20;
constexpr std::size_t kInternalSetupOffset = 4;
constexpr std::size_t kSetupNodeNumber = 36;
constexpr std::size_t kNodeControllerType = 50;
constexpr std::size_t kNodeInternalController = 62;
constexpr BYTE kSeveralControllers = 0x01;
constexpr BYTE kNodeMemoryBuffer = 0x10;
constexpr WORD kNoNodeType = 2;

constexpr const char* kMemoryBufferName = "Internal memory buffer";
constexpr const char* kForthName = "Forth controller";
constexpr const char* kChecksumGroup = "###CheckSumGroup###";
constexpr const char* kChecksumTag = "###ChecksumTag###";
constexpr const char* kNewFileTag = "###QEMIsNew###";
constexpr const char* kParamGroup = "###PLCPARAMDATA_GROUP###";
constexpr const char* kParamTag = "###PLCPARAMDATA_TAG###";

sPROJECT* Project() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document ? document->GetProject() : nullptr;
}

CTagVector* ProjectTags() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document ? document->GetTagVector() : nullptr;
}

BYTE* Bytes(sPROJECT& project) { return reinterpret_cast<BYTE*>(&project); }

// The pointer leads into the project record itself, so whatever a driver writes through it changes
// the project at once.
uPLCSETUP* FirstSetup(sPROJECT& project) { return reinterpret_cast<uPLCSETUP*>(Bytes(project) + kFirstSetup); }

// A controller setup and a node record are two views of the same bytes; these casts switch the
// view without copying.
const sNETNODEREC* AsNode(const uPLCSETUP& setup) { return reinterpret_cast<const sNETNODEREC*>(&setup); }
sNETNODEREC* AsNode(uPLCSETUP& setup) { return reinterpret_cast<sNETNODEREC*>(&setup); }

// Copies the bytes instead of dereferencing a WORD pointer, so the offset need not be aligned.
WORD SetupWord(const uPLCSETUP& setup, std::size_t offset) {
    WORD value = 0;
    std::memcpy(&value, setup.bytes + offset, sizeof value);
    return value;
}

// Child `index` of a setup that addresses several controllers.
bool ChildSetup(const uPLCSETUP& parent, int index, uPLCSETUP& child) {
    return ExpGetNetNodeData(AsNode(parent), FALSE, static_cast<DWORD>(index), AsNode(child)) != FALSE;
}

// The caller owns the block. The extra zeroed byte ends the text, so an empty string still yields
// a one-byte block; 0 means that the allocation failed.
VADDR CopyText(const std::string& text) {
    const VADDR block = win32::heapCalloc(text.size() + 1);
    if (block) std::memcpy(win32::resolve(block).data(), text.data(), text.size());
    return block;
}

// The entries of an array at `array` that its block really holds.
template <typename T>
std::span<T> Records(VADDR array, std::size_t count) {
    // The stored count is a claim that may exceed the block. With 12-byte entries, a count of 10
    // and a block of 50 bytes, 50 / 12 gives 4, and the span ends after four entries.
    const auto bytes = win32::resolve(array);
    return {reinterpret_cast<T*>(bytes.data()), std::min(count, bytes.size() / sizeof(T))};
}

// The tag of a dictionary group; none when the manager, group or tag is missing.
std::optional<model::TagItem> FindTag(model::TagManager* manager, const char* group, const char* tag) {
    long id = 0;
    if (!manager || !manager->GetGroupId(group, id)) return std::nullopt;
    return manager->GetTagItem(id, tag);
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

namespace model {

void FreeProjectTagBlock(VADDR block) {
    // An address that does not resolve to a header frees nothing, so projects without a tag block
    // can be passed in.
    const auto* header = win32::resolveAs<sPROJECTTAGBLOCK>(block);
    if (!header) return;
    // Every address is read before anything is freed: a damaged block may
    // name one block twice, or itself.
    std::vector<VADDR> owned;
    for (const sPROJECTTAGREC& tag : Records<sPROJECTTAGREC>(header->tags, header->tagCount)) {
        owned.push_back(VADDR{tag.name});
        owned.push_back(VADDR{tag.address});
    }
    for (const sNODENAMEREC& node : Records<sNODENAMEREC>(header->nodes, header->nodeCount))
        owned.push_back(VADDR{node.name});
    // The arrays, the path and the header come last, after the names and addresses that were read
    // out of them.
    owned.insert(owned.end(), {header->tags, header->nodes, header->path, block});
    FreeBlocksOnce(owned);
}

}  // namespace model

// Keeps the pointer without owning it, so the transfer data must outlive this object; null simply
// means that there is no Forth controller.
CNetNodeImp::CNetNodeImp(const CForthTransferData* forth) : forth_(forth) {}

CNetNodeImp::~CNetNodeImp() { DeleteEntries(); }

void CNetNodeImp::DeleteEntries() {
    // The list owns its entries as raw pointers. Pointers handed out by AddEntry end here, so none
    // may be kept across a Rebuild.
    for (MDCNetNodeItem* entry : entries_) delete entry;
    entries_.clear();
}

void CNetNodeImp::OnUpdate(void*, MvcCommand* message) {
    if (message && message->GetTypeID() == NOTIFY_PLC_SETUP_CHANGED) Rebuild();
}

// ---- questions about the project ------------------------------------------

bool CNetNodeImp::HasNetworkNodes() const {
    sPROJECT* project = Project();
    return project && Bytes(*project)[kNetworkByte] != 0 && project->network.childCount > 0;
}

bool CNetNodeImp::HasSeveralControllers(const uPLCSETUP* setup) const {
    // A null setup asks about the first setup of the project. The flag alone is not enough: there
    // must also be a child array and a child count, since callers go on to loop over the children.
    sPROJECT* project = Project();
    if (!setup && !project) return false;
    const sNETNODEREC* node = AsNode(setup ? *setup : *FirstSetup(*project));
    return (node->flags & kSeveralControllers) && node->children != 0 && node->childCount != 0;
}

bool CNetNodeImp::ForthEnabled() const { return forth_ && forth_->IsFsmFile(); }

int CNetNodeImp::InternalControllerMode() const {
    sPROJECT* project = Project();
    // The mode is held in bits 1 and 2: a byte of 0x05 gives (5 >> 1) & 3 = 2. Without a project
    // the mode is 0, which the list builders treat as no internal controller.
    return project ? (Bytes(*project)[kInternalMode] >> 1) & 0x03 : 0;
}

bool CNetNodeImp::HasInternalMemory() const {
    sPROJECT* project = Project();
    if (!project) return false;
    // Asking for 127 + 1 bytes makes the lookup cover the byte read on the next line; a panel
    // model block that is too short counts as having no internal memory.
    const auto block = win32::resolve(project->panelModel, kPanelModelInternalMemory + 1);
    return !block.empty() && block[kPanelModelInternalMemory] != 0;
}

bool CNetNodeImp::HasPanelControllers() const {
    return Project() && (InternalControllerMode() != 0 || ForthEnabled() || HasInternalMemory());
}

bool CNetNodeImp::HasPanelControllersBesideInternal() const {
    // In mode 1 the internal controller does not count here, so a Forth controller is needed for a
    // true result; in the other modes whatever HasPanelControllers found is enough.
    return HasPanelControllers() && (InternalControllerMode() != 1 || ForthEnabled());
}

WORD CNetNodeImp::FirstProtocolCode() const {
    const CSecProtocolData* second = model::CurrentSecProtocol();
    // The first controller gets a code of its own only while a second protocol is in use;
    // otherwise it is 0. Lookups by code must use the same value as the entries were built with.
    return second && second->IsInUse() ? kProtocolFirst : 0;
}

// ---- names ----------------------------------------------------------------

std::string CNetNodeImp::GetNodeName(WORD code, WORD node) const {
    // Gives a name only for an entry matched to a dictionary, whereas GetEntryName returns the
    // name whether or not it matched. Both give an empty string for an unknown node.
    for (const MDCNetNodeItem* entry : entries_)
        if (entry->m_wNetIdAndProtocol == code && entry->m_wPlcNumber == node && entry->m_bDictionarySet)
            return static_cast<const char*>(entry->m_strDictionary);
    return {};
}

std::string CNetNodeImp::GetEntryName(WORD code, WORD node) const {
    for (const MDCNetNodeItem* entry : entries_)
        if (entry->m_wNetIdAndProtocol == code && entry->m_wPlcNumber == node)
            return static_cast<const char*>(entry->m_strDictionary);
    return {};
}

std::string CNetNodeImp::GetEntryModelName(WORD code, WORD node) const {
    for (const MDCNetNodeItem* entry : entries_)
        if (entry->m_wNetIdAndProtocol == code && entry->m_wPlcNumber == node)
            return static_cast<const char*>(entry->m_strModel);
    return {};
}

std::string CNetNodeImp::GetImageNodeName(WORD code, WORD node) const {
    sPROJECT* project = Project();
    const auto* block = project ? win32::resolveAs<sPROJECTTAGBLOCK>(project->networkTable) : nullptr;
    // The entry list stands in only when the project has no name table. With a table present, a
    // node missing from it has an empty name, even if the list knows the node.
    if (!block) return GetEntryName(code, node);
    for (const sNODENAMEREC& record : Records<sNODENAMEREC>(block->nodes, block->nodeCount))
        if (record.protocolCode == code && record.node == node) return win32::textAt(record.name);
    return {};
}

int CNetNodeImp::GetImageNodeIndex(WORD code, WORD node) const {
    sPROJECT* project = Project();
    const auto* block = project ? win32::resolveAs<sPROJECTTAGBLOCK>(project->networkTable) : nullptr;
    // Without a table the index is 0. With one, a node that is not found gives the number of
    // records, one past the last: 3 for a table of three, so callers can tell it from a real
    // index.
    if (!block) return 0;
    const auto records = Records<sNODENAMEREC>(block->nodes, block->nodeCount);
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].protocolCode == code && records[i].node == node) return static_cast<int>(i);
    return static_cast<int>(records.size());
}

int CNetNodeImp::GetNodeKinds() const {
    // The result is a bit set, so a list holding both kinds gives 1 | 2 = 3 and an empty list
    // gives 0.
    int kinds = 0;
    for (const MDCNetNodeItem* entry : entries_) {
        if (entry->IsMirNETNode()) kinds |= 1;
        if (entry->IsPLCNode()) kinds |= 2;
    }
    return kinds;
}

std::string CNetNodeImp::GetMissingDriversMessage() const {
    if (missingDrivers_.empty()) return {};
    std::string text = model::LoadModelString(IDS_MISSING_DRIVERS);
    for (const std::string& driver : missingDrivers_) text += driver + "\r\n";
    return text;
}

// ---- entries --------------------------------------------------------------

MDCNetNodeItem* CNetNodeImp::AddEntry(int kind, WORD code, WORD node, const std::string& driverName) {
    auto* entry = new MDCNetNodeItem;
    entry->m_nNodeKind = kind;
    entry->m_wNetIdAndProtocol = code;
    entry->m_wPlcNumber = node;
    entry->m_strBrand = driverName.c_str();
    // Names come from the project's table, so they survive the deletion of the entries at the
    // start of a rebuild. The lookup runs before the entry joins the list and so cannot find the
    // entry itself.
    entry->m_strDictionary = GetImageNodeName(code, node).c_str();
    entries_.push_back(entry);
    return entry;
}

void CNetNodeImp::FillFromDriver(MDCNetNodeItem& entry, model::ProtocolDriver& driver, const uPLCSETUP& setup) {
    // Must run before SetDictionaryMatch, which compares the brand and model texts set here with
    // the dictionary. The driver's description replaces the brand given to AddEntry.
    entry.m_strBrand = driver.GetDescription().c_str();
    entry.m_strModel = driver.GetModelName(setup).c_str();
    entry.m_nSpare = driver.GetModelNumber(setup);  // the model number
    entry.m_strAddress = driver.GetAddressText(setup).c_str();
    entry.m_bRDAPermitted = driver.IsRDAPermitted(setup) ? 1 : 0;
}

void CNetNodeImp::SetDictionaryMatch(MDCNetNodeItem& entry) const {
    // Cleared first, so that a missing database or an unknown dictionary name counts as no match.
    entry.m_bDictionarySet = 0;
    model::TagDatabase* database = model::CurrentTagHost().GetTagDatabase();
    if (!database || !database->IsValidDatabase()) return;
    const auto item = database->GetDicItem(static_cast<const char*>(entry.m_strDictionary));
    if (!item) return;
    bool match;
    // The internal controller is matched by its model, the Forth entry by its fixed name, and the
    // others by their brand text. A memory buffer entry thus needs a dictionary whose driver is
    // "Internal memory buffer".
    if (entry.m_bNoPlcNumber) match = item->model == static_cast<const char*>(entry.m_strModel);
    else if (entry.m_bSpare) match = item->driver == kForthName;
    else match = item->driver == static_cast<const char*>(entry.m_strBrand);
    entry.m_bDictionarySet = match ? 1 : 0;
}

void CNetNodeImp::AddInternalControllerEntry(int kind, WORD code, bool writeDefaults) {
    MDCNetNodeItem* entry = AddEntry(kind, code, 0, {});
    entry->m_bNoPlcNumber = 1;  // the internal controller flag
    auto driver = model::CurrentProtocolHost().LoadInternalControllerDriver();
    sPROJECT* project = Project();
    const VADDR holder = project ? project->setupBlock : 0;
    // The setup is reached in two steps: a DWORD at offset 20 of the project's setup block gives
    // the address of a second block, and the setup begins 4 bytes into that one. The size passed
    // to resolve covers the four bytes copied next.
    const auto pointer = win32::resolve(holder + kSetupBlockInternal, sizeof(DWORD));
    DWORD setupBlock = 0;
    if (!pointer.empty()) std::memcpy(&setupBlock, pointer.data(), sizeof setupBlock);
    auto* internalSetup = win32::resolveAs<uPLCSETUP>(setupBlock + kInternalSetupOffset);
    // The driver works on a copy, zeroed when the project has no such setup. The copy goes back
    // only after defaults were filled in and only if there is a place for it.
    uPLCSETUP setup = internalSetup ? *internalSetup : uPLCSETUP{};
    if (driver) {
        if (writeDefaults) {
            tagFIELDREC scratch{};
            driver->InitPlcDefaults(setup, scratch);
            if (internalSetup) *internalSetup = setup;
        }
        FillFromDriver(*entry, *driver, setup);
    }
    SetDictionaryMatch(*entry);
}

void CNetNodeImp::AddForthEntry(int kind) {
    MDCNetNodeItem* entry = AddEntry(kind, kProtocolForth, 0, kForthName);
    entry->m_bSpare = 1;  // the Forth flag
    SetDictionaryMatch(*entry);
}

void CNetNodeImp::AddMemoryBufferEntry(int kind, WORD code) {
    SetDictionaryMatch(*AddEntry(kind, code, 0, kMemoryBufferName));
}

// ---- rebuilding -----------------------------------------------------------

void CNetNodeImp::Rebuild() {
    // Without a project the old list stays as it is.
    if (!Project()) return;
    DeleteEntries();
    // Network nodes exclude the other layouts. A second protocol is looked at only without them,
    // and is appended after the first protocol's entries.
    if (HasNetworkNodes()) {
        BuildNetworkVariant();
    } else {
        if (HasSeveralControllers()) BuildSeveralControllersVariant();
        else BuildSingleVariant();
        BuildSecondProtocolVariant();
    }
    // Has to come last, as it depends on the match flags that the builders have just set.
    OpenMatchedTagManagers();
}

void CNetNodeImp::OpenMatchedTagManagers() {
    model::TagHost& host = model::CurrentTagHost();
    std::vector<std::string> names;
    for (const MDCNetNodeItem* entry : entries_) {
        // The names of unmatched entries are collected as well, so the list given to
        // DropStaleTagManagers names the dictionary of each entry, while managers are opened for
        // matched ones alone.
        names.emplace_back(static_cast<const char*>(entry->m_strDictionary));
        if (entry->m_bDictionarySet) host.OpenTagManager(names.back());
    }
    host.DropStaleTagManagers(names);
}

void CNetNodeImp::BuildNetworkVariant() {
    // The messages describe the current set of nodes, so a rebuild must not add to those of the
    // last one.
    missingDrivers_.clear();
    sPROJECT* project = Project();
    for (WORD i = 0; i < project->network.childCount; ++i) {
        sNETNODEREC node{};
        if (ExpGetNetNodeData(&project->network, FALSE, i, &node)) AddNetworkNode(node);
    }
    if (ForthEnabled()) AddForthEntry(NET_NODE_NETWORK);
}

void CNetNodeImp::AddNetworkNode(const sNETNODEREC& node) {
    uPLCSETUP setup{};
    std::memcpy(&setup, &node, sizeof setup);
    const WORD type = SetupWord(setup, kNodeControllerType);
    // This type marks a node to be passed over: it gets no entry and is not reported as a missing
    // driver.
    if (type == kNoNodeType) return;
    model::ProtocolHost& host = model::CurrentProtocolHost();
    auto driver = host.IsDriverInstalled(type) ? host.LoadDriverByType(type) : nullptr;
    // A node whose driver is not installed or does not load gets no entry, which also leaves out
    // its memory buffer and internal controller. Its file and description are noted for
    // GetMissingDriversMessage.
    if (!driver) {
        char text[600];
        std::snprintf(text, sizeof text, "P32%s.DLL   -   (%s)", host.GetDriverFilePart(type).c_str(),
                      host.GetDriverDescription(type).c_str());
        missingDrivers_.emplace_back(text);
        return;
    }
    const WORD code = node.nodeId;
    int kind = NET_NODE_NETWORK;
    bool changed = false;
    if (HasSeveralControllers(&setup)) {
        kind = NET_NODE_NETWORK_CONTROLLER;
        for (WORD c = 0; c < node.childCount; ++c) {
            uPLCSETUP child{};
            if (!ChildSetup(setup, c, child)) continue;
            MDCNetNodeItem* entry = AddEntry(kind, code, SetupWord(child, kSetupNodeNumber), {});
            FillFromDriver(*entry, *driver, child);
            SetDictionaryMatch(*entry);
            // Changes travel in two steps: a changed child is registered into the local setup
            // here, and that setup goes back to the project after the loop. Without the second
            // step the child's data would be lost with the local copy.
            if (ApplyDictionaryData(*driver, *entry, child))
                changed |= ExpRegisterNetNodeData(AsNode(setup), AsNode(child)) != FALSE;
        }
    } else {
        // Marks the code of a node that is itself an internal controller, so that lookups by code
        // find it under the marked value and not under its plain node id.
        const WORD own = driver->IsInternalDriver() ? static_cast<WORD>(code | kProtocolInternal) : code;
        MDCNetNodeItem* entry = AddEntry(kind, own, 0, {});
        FillFromDriver(*entry, *driver, setup);
        SetDictionaryMatch(*entry);
        changed = ApplyDictionaryData(*driver, *entry, setup);
    }
    // A setup that the dictionary passes changed goes back into the node data.
    if (changed) ExpRegisterNetNodeData(&Project()->network, AsNode(setup));
    // The low byte of the node id is added to a base code, so each node's buffer stays apart: node
    // 0x0105 gives kProtocolMemoryBuffer + 0x05. The internal controller below forms its code in
    // the same way.
    if (node.flags & kNodeMemoryBuffer)
        AddMemoryBufferEntry(kind, static_cast<WORD>(kProtocolMemoryBuffer + (code & 0xFF)));
    if (setup.bytes[kNodeInternalController])
        AddInternalControllerEntry(kind, static_cast<WORD>(kProtocolInternal + (code & 0xFF)),
                                   model::CurrentTagHost().MayWriteInternalDefaults());
}

void CNetNodeImp::BuildSeveralControllersVariant() {
    sPROJECT* project = Project();
    uPLCSETUP& first = *FirstSetup(*project);
    auto driver = model::CurrentProtocolHost().LoadFirstProtocolDriver();
    const WORD code = FirstProtocolCode();
    const WORD count = AsNode(first)->childCount;
    for (WORD c = 0; c < count; ++c) {
        uPLCSETUP child{};
        if (!ChildSetup(first, c, child)) continue;
        MDCNetNodeItem* entry = AddEntry(NET_NODE_CONTROLLER, code, SetupWord(child, kSetupNodeNumber), {});
        // A child without a driver still gets its entry, so the list shows the node number, but
        // brand, model and address stay empty.
        if (driver) {
            FillFromDriver(*entry, *driver, child);
            SetDictionaryMatch(*entry);
            if (ApplyDictionaryData(*driver, *entry, child)) ExpRegisterNetNodeData(AsNode(first), AsNode(child));
        } else {
            SetDictionaryMatch(*entry);
        }
    }
    if (InternalControllerMode() == 2)
        AddInternalControllerEntry(NET_NODE_CONTROLLER, kProtocolInternal,
                                   model::CurrentTagHost().MayWriteInternalDefaults());
    if (ForthEnabled()) AddForthEntry(NET_NODE_CONTROLLER);
    if (HasInternalMemory()) AddMemoryBufferEntry(NET_NODE_CONTROLLER, kProtocolMemoryBuffer);
}

void CNetNodeImp::BuildSingleVariant() {
    const int mode = InternalControllerMode();
    // In mode 1 the internal controller stands alone and the first protocol gets no entry. Mode 0
    // lists the first protocol only, and the other modes list both.
    if (mode != 1) {
        MDCNetNodeItem* entry = AddEntry(NET_NODE_SINGLE, FirstProtocolCode(), 0, {});
        uPLCSETUP& first = *FirstSetup(*Project());
        if (auto driver = model::CurrentProtocolHost().LoadFirstProtocolDriver()) {
            FillFromDriver(*entry, *driver, first);
            SetDictionaryMatch(*entry);
            // The result can be ignored because first refers to the setup inside the project, so
            // the driver's changes are already in place. Child copies in the other builders have
            // to be registered instead.
            ApplyDictionaryData(*driver, *entry, first);
        } else {
            SetDictionaryMatch(*entry);
        }
    }
    if (mode != 0)
        AddInternalControllerEntry(NET_NODE_SINGLE, kProtocolInternal,
                                   model::CurrentTagHost().MayWriteInternalDefaults());
    if (ForthEnabled()) AddForthEntry(NET_NODE_SINGLE);
    if (HasInternalMemory()) AddMemoryBufferEntry(NET_NODE_SINGLE, kProtocolMemoryBuffer);
}

void CNetNodeImp::BuildSecondProtocolVariant() {
    CSecProtocolData* second = model::CurrentSecProtocol();
    if (!second || !second->IsInUse()) return;
    model::ProtocolHost& host = model::CurrentProtocolHost();
    auto driver = host.IsDriverInstalled(second->controllerType) ? host.LoadDriverByType(second->controllerType)
                                                                 : nullptr;
    // Adds one entry of the second protocol and returns whether the dictionary data may have
    // changed the setup. Without a driver the entry is still listed and the result is false.
    auto add = [&](int kind, WORD node, uPLCSETUP& setup) {
        MDCNetNodeItem* entry = AddEntry(kind, kProtocolSecond, node, {});
        if (driver) FillFromDriver(*entry, *driver, setup);
        SetDictionaryMatch(*entry);
        return driver && ApplyDictionaryData(*driver, *entry, setup);
    };
    if (!HasSeveralControllers(&second->setup)) {
        // The setup is passed by reference from the protocol data itself, so there is nothing to
        // register afterwards.
        add(NET_NODE_SINGLE, 0, second->setup);
        return;
    }
    for (WORD c = 0; c < AsNode(second->setup)->childCount; ++c) {
        uPLCSETUP child{};
        if (!ChildSetup(second->setup, c, child)) continue;
        // Here the setup is a local copy of the child, so a change has to be registered into the
        // parent setup.
        if (add(NET_NODE_CONTROLLER, SetupWord(child, kSetupNodeNumber), child))
            ExpRegisterNetNodeData(AsNode(second->setup), AsNode(child));
    }
}

// The checksum and parameter data that some drivers take from the entry's
// dictionary into the controller setup.
bool CNetNodeImp::ApplyDictionaryData(model::ProtocolDriver& driver, MDCNetNodeItem& entry, uPLCSETUP& setup) {
    model::TagHost& host = model::CurrentTagHost();
    model::TagDatabase* database = host.GetTagDatabase();
    // The dictionary is consulted only for a matched entry, so SetDictionaryMatch has to run
    // first; otherwise data of another controller type could reach this setup.
    if (!database || !database->IsValidDatabase() || !entry.m_bDictionarySet) return false;
    if (!driver.IsQEMQMOVEDriver() && !driver.IsPLCParamDataDriver()) return false;
    const std::string name = static_cast<const char*>(entry.m_strDictionary);
    if (driver.IsQEMQMOVEDriver()) {
        model::TagManager* manager = host.OpenTagManager(name);
        const auto checksum = FindTag(manager, kChecksumGroup, kChecksumTag);
        const auto isNew = FindTag(manager, kChecksumGroup, kNewFileTag);
        if (!checksum) host.ShowMessage(model::LoadModelString(IDS_MISSING_CHECKSUM));
        // The number is kept as decimal text in the tag's comment: "4711" becomes 4711. A missing
        // tag gives a message and the value 0, and the driver is still called.
        const DWORD value = checksum ? static_cast<DWORD>(std::strtoul(checksum->comment.c_str(), nullptr, 10)) : 0;
        driver.SetQEMCheckSum(setup, value, isNew && std::atoi(isNew->comment.c_str()) != 0);
    }
    if (driver.IsPLCParamDataDriver()) {
        const auto data = FindTag(host.OpenTagManager(name), kParamGroup, kParamTag);
        if (!data) host.ShowMessage(model::LoadModelString(IDS_MISSING_PARAMDATA));
        driver.SetPLCParamData(setup, data ? data->comment : std::string());
    }
    // True means that the driver was given data, even if a tag was missing and a default took its
    // place, so the caller registers the setup in that case too.
    return true;
}

// ---- the tag database binding ------------------------------------------------

void CNetNodeImp::Unbind() {
    // Forgets the path as well, so the next ConnectTagDatabase call starts with the dialog.
    path_.clear();
    model::CurrentTagHost().SetTagDatabaseActive(false);
    if (CTagVector* tags = ProjectTags()) tags->DeleteAll();
}

bool CNetNodeImp::ConnectTagDatabase(bool rebuild, int option) {
    model::TagHost& host = model::CurrentTagHost();
    bool replaceTags = false;
    // The dialog appears only when the stored path is empty or its file is gone. Cancelling it
    // switches the database off and empties the project's tags, but leaves path_ as it was.
    if (path_.empty() || !FileExists(path_)) {
        const auto chosen = host.RunConnectDialog(path_, rebuild, option);
        if (!chosen) {
            host.SetTagDatabaseActive(false);
            if (CTagVector* tags = ProjectTags()) tags->DeleteAll();
            return false;
        }
        path_ = chosen->path;
        replaceTags = chosen->replaceTags;
        host.SetTagDatabaseActive(true);
        // Only a newly chosen database marks the document as modified; reconnecting to the stored
        // path does not.
        host.SetDocumentModified();
    }
    model::TagDatabase* database = host.GetTagDatabase();
    if (!database || !database->Init(path_)) {
        host.ShowMessage(model::LoadModelString(IDS_INVALID_DATABASE));
        host.SetTagDatabaseActive(false);
        if (CTagVector* tags = ProjectTags()) tags->DeleteAll();
        return false;
    }
    // The refresh must come before the rebuild, because the rebuild matches the entries against
    // the dictionaries in this database.
    database->RefreshDatabase();
    if (rebuild) Rebuild();
    const CTagVector* tags = ProjectTags();
    // Existing tags are rebound only if the dialog asked for it, which cannot happen when the
    // stored path was used.
    if (replaceTags && tags && tags->GetCount() > 0) host.RebindProjectTags();
    host.SetTagDatabaseActive(true);
    // Needed for calls without a rebuild, where nothing else would open the managers for the newly
    // connected database.
    OpenMatchedTagManagers();
    return true;
}

void CNetNodeImp::LoadFromProject(sPROJECT& project) {
    // Builds the entries first, since the check for an empty list further down depends on them.
    Rebuild();
    model::TagHost& host = model::CurrentTagHost();
    const auto* tagBlock = win32::resolveAs<sPROJECTTAGBLOCK>(project.networkTable);
    if (tagBlock) {
        path_ = win32::textAt(tagBlock->path);
        // A tag block without a path means that no database was bound, so the binding is dropped
        // without showing the dialog.
        if (path_.empty()) return Unbind();
        // A failed connection has already switched the database off and emptied the tags, so
        // returning is enough here and in the cases below.
        if (!ConnectTagDatabase(true, 0)) return;
    } else if (host.OpeningSecondFileType() && project.tagFolder.records != 0) {
        if (!ConnectTagDatabase(false, 0)) return;
    }
    DWORD coDeSysTags = 0;
    std::memcpy(&coDeSysTags, Bytes(project) + kCoDeSysTags, sizeof coDeSysTags);
    auto first = model::CurrentProtocolHost().LoadFirstProtocolDriver();
    if (first && first->IsCoDeSysDriver() && coDeSysTags != 0) {
        if (!ConnectTagDatabase(false, 1)) return;
    } else if (entries_.empty()) {
        return Unbind();
    }
    CTagVector* tags = ProjectTags();
    if (!tags) return;
    tags->DeleteAll();
    // The block may have been replaced while connecting.
    tagBlock = win32::resolveAs<sPROJECTTAGBLOCK>(project.networkTable);
    if (!tagBlock) return;
    for (const sPROJECTTAGREC& record : Records<sPROJECTTAGREC>(tagBlock->tags, tagBlock->tagCount)) {
        // An address that does not resolve becomes a zeroed one, so the tag keeps its place in the
        // list. Of the stored flags only bit 0 is passed on.
        const auto* address = win32::resolveAs<uPLCADR>(record.address);
        tags->AddTag(win32::textAt(record.name), address ? *address : uPLCADR{}, record.kind, record.flags & 0x01);
    }
}

void CNetNodeImp::StoreIntoImage(sPROJECT& project) {
    // The old block goes first and its address is cleared, so with an inactive database the
    // project ends up without a table and no stale address remains.
    model::FreeProjectTagBlock(project.networkTable);
    project.networkTable = 0;
    model::TagHost& host = model::CurrentTagHost();
    if (!host.IsTagDatabaseActive()) return;

    // The tags that the project uses now; without a list of its own, the
    // host's current project list stands.
    std::unique_ptr<CTagVector> collected = host.NewTagVector();
    if (collected) host.CollectProjectTags(*collected);
    CTagVector* source = collected ? collected.get() : ProjectTags();
    // The tags are copied out because source may be the project's own list, which is emptied
    // further down and then refilled from this copy.
    std::vector<CTagVector::Tag> tags;
    // Tags are numbered from 1 up to and including the count; a number without a tag is skipped.
    for (int i = 1; source && i <= source->GetCount(); ++i)
        if (auto tag = source->GetTag(i)) tags.push_back(*tag);

    const VADDR header = win32::heapCalloc(sizeof(sPROJECTTAGBLOCK));
    const VADDR nodes = entries_.empty() ? 0 : win32::heapCalloc(entries_.size() * sizeof(sNODENAMEREC));
    const VADDR records = tags.empty() ? 0 : win32::heapCalloc(tags.size() * sizeof(sPROJECTTAGREC));
    // The header and both arrays are needed together. If one allocation fails, the others are
    // released and the project stays without a table; an array that is not needed for lack of
    // entries or tags is no failure.
    if (!header || (!entries_.empty() && !nodes) || (!tags.empty() && !records)) {
        win32::heapFree(header);
        win32::heapFree(nodes);
        win32::heapFree(records);
        return;
    }
    auto* out = win32::resolveAs<sPROJECTTAGBLOCK>(header);
    out->nodeCount = static_cast<WORD>(entries_.size());
    out->tagCount = static_cast<WORD>(tags.size());
    out->nodes = nodes;
    out->tags = records;
    out->path = CopyText(path_);
    auto nodeRecords = Records<sNODENAMEREC>(nodes, entries_.size());
    for (std::size_t i = 0; i < nodeRecords.size(); ++i) {
        nodeRecords[i].protocolCode = entries_[i]->m_wNetIdAndProtocol;
        nodeRecords[i].node = entries_[i]->m_wPlcNumber;
        nodeRecords[i].name = CopyText(static_cast<const char*>(entries_[i]->m_strDictionary));
    }
    auto tagRecords = Records<sPROJECTTAGREC>(records, tags.size());
    for (std::size_t i = 0; i < tagRecords.size(); ++i) {
        tagRecords[i].name = CopyText(tags[i].name);
        tagRecords[i].address = win32::heapCalloc(sizeof(uPLCADR));
        // Each tag gets a block of its own for the address, which FreeProjectTagBlock later frees
        // along with the name. If that allocation fails, the record simply has no address.
        if (auto* address = win32::resolveAs<uPLCADR>(tagRecords[i].address)) *address = tags[i].address;
        tagRecords[i].kind = tags[i].kind;
        tagRecords[i].flags = tags[i].flag & 0x01;
    }
    // The block is attached once it is filled, so the project does not refer to a half-built
    // table.
    project.networkTable = header;

    // Brings the project's list in line with the block just written, with the flag cut to the same
    // bit, so that it matches what a later load would produce.
    if (CTagVector* projectTags = ProjectTags()) {
        projectTags->DeleteAll();
        for (const CTagVector::Tag& tag : tags)
            projectTags->AddTag(tag.name, tag.address, tag.kind, static_cast<BYTE>(tag.flag & 0x01));
    }
}

BOOL CNetNodeImp::GetControllerSetup(int nodeIndex, int controllerIndex, uPLCSETUP& out) const {
    sPROJECT* project = Project();
    if (!project) return FALSE;
    // Works on a local copy and fills out at the very end, so a failed lookup leaves the caller's
    // setup unchanged, and later edits to out do not reach the project.
    uPLCSETUP setup{};
    if (HasNetworkNodes()) {
        if (!ExpGetNetNodeData(&project->network, FALSE, static_cast<DWORD>(nodeIndex), AsNode(setup))) return FALSE;
    } else {
        // Without network nodes there is just the first setup, and nodeIndex has no effect. In the
        // same way controllerIndex counts only if the setup has several controllers.
        setup = *FirstSetup(*project);
    }
    if (HasSeveralControllers(&setup)) {
        uPLCSETUP child{};
        if (!ChildSetup(setup, controllerIndex, child)) return FALSE;
        setup = child;
    }
    out = setup;
    return TRUE;
}
