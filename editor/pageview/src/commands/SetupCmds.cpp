/*
 * Applies panel, report, password and network settings to the project record. Composite commands
 * are built from single commands in their constructors and run them in the order added, stopping
 * at the first that answers 0. Several fields are reached by byte offset into sPROJECT rather than
 * by member. Some single commands keep only a pointer to the changed settings, which must stay
 * alive until Execute.
 */
#include "pageview/commands/SetupCmds.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "NetworkFolder.h"
#include "pageview/commands/ControllerSetupCmds.h"

namespace {

BYTE* At(sPROJECT& project, std::size_t offset) { return reinterpret_cast<BYTE*>(&project) + offset; }

// With the panel network in use, the panel takes the address of the node of
// its protocol code.
void TakeOwnNodeAddress(sPROJECT& project, WORD code) {
    if (*At(project, kNetworkInUseAt) == 0) return;
    sNETNODEREC node{};
    // A code without a node in the network leaves the panel address as it was.
    if (!ExpGetNetNodeData(&project.network, TRUE, code, &node)) return;
    std::memcpy(At(project, kPanelAddressAt), reinterpret_cast<const BYTE*>(&node) + kNodeAddressAt, sizeof(DWORD));
}

// Reports a command as every change is reported: the project is modified
// and the views and observers hear of it.
void Broadcast(SetupCmdHost* document, CPavCmd* command) {
    if (document != nullptr) document->OnCommandExecuted(document, command, nullptr, 1);
}

}  // namespace

// A password that fills the field has no terminating zero, so the length is bounded by the field
// size.
std::string UploadPasswordOf(const sPROJECT& project) {
    const char* field = reinterpret_cast<const char*>(&project) + kUploadPasswordAt;
    return std::string(field, strnlen(field, kUploadPasswordSize));
}

// ---- composites ----

int CSetupCompositeCmd::RunSubCommands() {
    // A failure ends the run, but the commands before it keep their effect; nothing is rolled back
    // here.
    for (const auto& command : m_commands)
        if (!command->Execute()) return 0;
    return 1;
}

int CSetupCompositeCmd::Execute() { return RunSubCommands(); }

std::vector<UINT> CSetupCompositeCmd::SubCommandTypes() const {
    std::vector<UINT> types;
    for (const auto& command : m_commands) types.push_back(command->GetTypeID());
    return types;
}

// Settings passed as null are left out of the composite, while the password and the TCP/IP block
// are always written.
CPanelSetupCmd2::CPanelSetupCmd2(SetupCmdHost* document, Changes changes, const TcpIpBlock& tcpIp,
                                 std::string password) {
    m_nLabelId = IDS_PANEL_SETUP_LABEL;
    sPROJECT* project = document != nullptr ? document->GetProject() : nullptr;
    if (changes.targetSetup != nullptr && project != nullptr)
        Add(new CTargetSetupCmd(document, &project->targetSetup, changes.targetSetup->GetRecord(), 0));
    if (changes.panelModel != nullptr) Add(new CDisplaySetupCmd(document, changes.panelModel));
    if (changes.report != nullptr) Add(new CRPTSetupCmd(document, changes.report));
    Add(new CUploadPasswordChangeCmd(document, std::move(password)));
    Add(new CTCPIPSetupCmd(document, tcpIp));
}

CPanelChangeCmd::CPanelChangeCmd(SetupCmdHost* document, const CTargetSetupData* targetSetup,
                                 const CPanelDisplayData* panelModel) {
    m_nLabelId = IDS_PANEL_CHANGE_LABEL;
    // The display model goes first here, so the target setup is applied with the new model already
    // in place.
    Add(new CDisplaySetupCmd(document, panelModel));
    sPROJECT* project = document != nullptr ? document->GetProject() : nullptr;
    if (project != nullptr && targetSetup != nullptr)
        Add(new CTargetSetupCmd(document, &project->targetSetup, targetSetup->GetRecord(), 0));
}

CNetNodeSetupCmd::CNetNodeSetupCmd(SetupCmdHost* document, const NetworkSettings& settings)
    : m_pDoc(document), m_settings(settings) {
    m_target.SetDefaults();
    m_target.CopyRecordFrom(m_settings.targetSetup);
    sPROJECT* project = document != nullptr ? document->GetProject() : nullptr;
    if (project == nullptr) return;
    // m_target is a member so that this record outlives the constructor: CNetEnableChangeCmd keeps
    // the pointer until it executes.
    const sTARGSETUP& changed = *m_target.GetRecord();
    // Adding a command does not run it, so the comparisons below still see the project's old
    // target setup. With the network off before and after and the node going from 5 to 7, only
    // CSAPNumberChangeCmd is added, with 7.
    Add(new CTargetSetupCmd(document, &project->targetSetup, &changed, 0));
    // The network switched on, or off: everything is addressed anew, which
    // covers a changed protocol code too.
    if (changed.networkKind != 0 || project->targetSetup.networkKind != 0)
        Add(new CNetEnableChangeCmd(document, &changed, project->targetSetup.protocolNumber));
    else if (changed.networkNode != project->targetSetup.networkNode)
        Add(new CSAPNumberChangeCmd(document, changed.networkNode));
    Add(new CTCPIPSetupCmd(document, m_settings.tcpIp));
}

CNetNodeSetupCmd::~CNetNodeSetupCmd() = default;

int CNetNodeSetupCmd::Execute() {
    sPROJECT* project = m_pDoc != nullptr ? m_pDoc->GetProject() : nullptr;
    if (project == nullptr) return 0;
    // The project takes the edited record and a tree of its own; the
    // settings keep theirs, which their owner frees.
    const sNETNODEREC old = project->network;
    // The raw record is saved along with the node because the copy below overwrites the project's
    // tree pointer; a failed duplication needs these bytes to put everything back.
    std::array<BYTE, kNetworkRecordSize> previous{};
    std::memcpy(previous.data(), At(*project, kNetworkRecordAt), previous.size());
    std::memcpy(At(*project, kNetworkRecordAt), m_settings.networkRecord.data(), kNetworkRecordSize);
    // The network node lies inside the raw block, so its offset in sPROJECT is reduced by the
    // start of the block.
    sNETNODEREC edited{};
    std::memcpy(&edited, m_settings.networkRecord.data() + (offsetof(sPROJECT, network) - kNetworkRecordAt),
                sizeof edited);
    if (!ExpDuplicateNetworkFolder(&project->network, &edited)) {
        // A project that shares the settings' tree would lose it when they go.
        std::memcpy(At(*project, kNetworkRecordAt), previous.data(), previous.size());
        return 0;
    }
    sNETNODEREC released = old;
    // The old tree is freed only after the duplication succeeded, and not when the settings point
    // at that same tree, since their owner still frees it.
    if (released.children != edited.children) ExpDeleteNetworkFolder(&released);
    std::memcpy(At(*project, kNetworkWordAt), &m_settings.networkWord, sizeof m_settings.networkWord);
    *At(*project, kNetworkByteAt) = m_settings.networkByte;
    // The sub-commands run once the new network is in place, because they look up the panel's own
    // node in it. Views are told even if one of them fails; the result only passes that on.
    const int result = RunSubCommands();
    m_pDoc->FollowNetworkChange();
    Broadcast(m_pDoc, this);
    return result;
}

// ---- single commands ----

CDisplaySetupCmd::CDisplaySetupCmd(SetupCmdHost* document, const CPanelDisplayData* changed)
    : m_pDoc(document), m_pChanged(changed) {}

int CDisplaySetupCmd::Execute() {
    CPanelDisplayData* chunk = m_pDoc != nullptr ? m_pDoc->GetPanelModelChunk() : nullptr;
    if (chunk == nullptr || m_pChanged == nullptr || chunk->GetRecord() == nullptr) return 0;
    // A copy is needed because the assignment below overwrites the record, and both the type
    // comparison and FollowPanelModel need the old values.
    const sDISPLAYREC before = *chunk->GetRecord();
    *chunk = *m_pChanged;
    // Only the change to the small type has a smaller limit to check; a
    // change away from it would only lose alarms.
    const bool becameSmall = before.displayType != kSmallPanelType && chunk->GetRecord()->displayType == kSmallPanelType;
    // The limit is checked with the new model already stored and before the views hear of the
    // change.
    if (becameSmall) m_pDoc->CheckAlarmBufferLimit();
    m_pDoc->FollowPanelModel(before);
    Broadcast(m_pDoc, this);
    m_pDoc->TellAlarmDocuments(this);
    return 1;
}

CRPTSetupCmd::CRPTSetupCmd(SetupCmdHost* document, const CPanelRPTData* changed)
    : m_pDoc(document), m_pChanged(changed) {}

int CRPTSetupCmd::Execute() {
    CPanelRPTData* chunk = m_pDoc != nullptr ? m_pDoc->GetReportChunk() : nullptr;
    if (chunk == nullptr || m_pChanged == nullptr) return 0;
    *chunk = *m_pChanged;
    Broadcast(m_pDoc, this);
    return 1;
}

CUploadPasswordChangeCmd::CUploadPasswordChangeCmd(SetupCmdHost* document, std::string password)
    : m_pDoc(document), m_password(std::move(password)) {}

int CUploadPasswordChangeCmd::Execute() {
    sPROJECT* project = m_pDoc != nullptr ? m_pDoc->GetProject() : nullptr;
    if (project == nullptr) return 0;
    // The text ends at its first zero character or at the field size, whichever comes first;
    // without a zero, find gives npos and the field size wins.
    const std::string text = m_password.substr(0, std::min(m_password.find('\0'), kUploadPasswordSize));
    if (text == UploadPasswordOf(*project)) return 1;
    BYTE* field = At(*project, kUploadPasswordAt);
    // Clearing the field first removes the rest of a longer old password: writing "xy" over
    // "abcdef" would otherwise read back as "xycdef".
    std::memset(field, 0, kUploadPasswordSize);
    std::memcpy(field, text.data(), text.size());
    return 1;
}

namespace {

// Bit 3 of byte 117 of the display record.
constexpr WORD kDisplayRoutesNetworks = 0x0800;
// Within the TCP/IP block.
constexpr std::size_t kEthernetInUse = 0;
constexpr std::size_t kGatewayInUse = 5;
// The mask takes bytes 10 to 13 of the block.
constexpr std::size_t kSubnetMask = 10;
constexpr BYTE kDefaultSubnetMask[4] = {255, 255, 255, 0};

}  // namespace

void ApplyTcpIpDefaults(TcpIpBlock& block, const sDISPLAYREC& panel) {
    if (!(panel.capabilities & kDisplayRoutesNetworks)) return;
    BYTE* mask = block.data() + kSubnetMask;
    if (std::all_of(mask, mask + sizeof kDefaultSubnetMask, [](BYTE b) { return b == 0; }))
        std::copy(std::begin(kDefaultSubnetMask), std::end(kDefaultSubnetMask), mask);
    if (block[kEthernetInUse] != 0) block[kGatewayInUse] = 1;
}

CTCPIPSetupCmd::CTCPIPSetupCmd(SetupCmdHost* document, const TcpIpBlock& block) : m_pDoc(document), m_block(block) {}

int CTCPIPSetupCmd::Execute() {
    sPROJECT* project = m_pDoc != nullptr ? m_pDoc->GetProject() : nullptr;
    if (project == nullptr) return 0;
    // The block is copied as given; the defaults above are not filled in at this point.
    std::memcpy(At(*project, kTcpIpBlockAt), m_block.data(), m_block.size());
    return 1;
}

CNetEnableChangeCmd::CNetEnableChangeCmd(SetupCmdHost* document, const sTARGSETUP* changed, WORD protocolWord)
    : m_pDoc(document), m_pChanged(changed), m_protocolWord(protocolWord) {}

int CNetEnableChangeCmd::Execute() {
    sPROJECT* project = m_pDoc != nullptr ? m_pDoc->GetProject() : nullptr;
    if (project == nullptr || m_pChanged == nullptr) return 0;
    // The network change comes first, so that the panel's address is read from the nodes as that
    // call leaves them.
    m_pDoc->ApplyNetworkChange(m_protocolWord, m_pChanged->networkKind, m_pChanged->networkNode);
    TakeOwnNodeAddress(*project, m_pChanged->networkNode);
    return 1;
}

CSAPNumberChangeCmd::CSAPNumberChangeCmd(SetupCmdHost* document, WORD protocolCode)
    : m_pDoc(document), m_code(protocolCode) {}

int CSAPNumberChangeCmd::Execute() {
    sPROJECT* project = m_pDoc != nullptr ? m_pDoc->GetProject() : nullptr;
    if (project == nullptr) return 0;
    // The drivers are reloaded for the new code before the panel takes the address of that code's
    // node.
    m_pDoc->ReloadProtocolDrivers(m_code);
    TakeOwnNodeAddress(*project, m_code);
    return 1;
}
