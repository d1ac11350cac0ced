// Controller jobs, the panel network and the reserved data areas.
#include <cstring>

#include "LibraryResources.h"
#include "rpproject/resource.h"
#include "rpproject/CProject.h"
#include "win32/messagebox.h"
#include "win32/resources.h"

using namespace projectrecord;
using rpproject::BlockView;
using rpproject::resourceText;

namespace {

// The address is copied out with memcpy because its offset in the block need not be aligned. When
// the block is too short for a whole address, the result is the zero-filled one, so callers get no
// partial address.
uPLCADR addressAt(const BlockView& block, std::size_t offset) {
    uPLCADR address{};
    if (block.holds(offset, sizeof address)) std::memcpy(&address, block.data() + offset, sizeof address);
    return address;
}

const char* yesNo(BYTE value) { return value ? "Yes" : "No"; }

}  // namespace

// ---- missing plug-ins

bool CProject::IsPLC_DLLNotFoundErrorReported(int protocol) {
    // Protocols are stored as WORD, so the argument is cut to the same width before it is
    // compared. True means the message for this protocol was already raised.
    for (WORD reported : reportedDrivers_)
        if (reported == static_cast<WORD>(protocol)) return true;
    // Recorded before the box opens: MessageBox runs its own message loop, and a call that arrives
    // meanwhile finds the protocol listed and opens no second box.
    ReportPLC_DLLNotFoundError(protocol);
    const CString file = PLCDllNameOfProtocol(protocol);
    CString message;
    if (!file.IsEmpty()) message.Format(resourceText(IDS_DRIVER_FILE_NOT_FOUND), file.GetString());
    else message.Format(resourceText(IDS_DRIVER_INDEX_NOT_FOUND), protocol);
    MessageBox(nullptr, message, nullptr, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CProject::ReportPLC_DLLNotFoundError(int protocol) { reportedDrivers_.push_back(static_cast<WORD>(protocol)); }

// The network record is handed to the lookup in place, inside the project image, while the answer
// goes to a local record. out receives the first bytes of that record, as many as it holds, and is
// left as it was whenever false is returned.
bool CProject::fetchNetNode(DWORD node, uPLCSETUP* out) const {
    if (!loaded_ || !netNodeLookup_ || !out) return false;
    sNETNODEREC record{};
    static_assert(sizeof record == kNodeRecordSize);
    const auto* network = reinterpret_cast<const sNETNODEREC*>(projectrecord::bytesOf(*project_) + kNetworkRecord);
    if (!netNodeLookup_(network, 1, node, &record)) return false;
    std::memcpy(out, &record, sizeof *out);
    return true;
}

CString CProject::referenceText(const uPLCADR& address) {
    if (!loaded_) return "";
    uPLCSETUP setup{};
    // The driver call gets a pointer to this local copy, so a change made through that pointer
    // would not touch the setup in the image.
    std::memcpy(&setup, projectrecord::bytesOf(*project_) + kCommRecord, sizeof setup);
    return plcData_.GetPLCAddress(image_.word(kProtocolNumber), project_, &setup, address, true, 0, 0, true, this, 0);
}

// ---- transfer jobs

int CProject::TJOBGetJobs() const { return loaded_ ? image_.word(kJobCount) : 0; }

namespace {

BlockView jobRecord(const rpproject::ImageView& image, int job) {
    // A negative number has to be caught before the cast to size_t, where -1 would become the
    // largest index.
    if (job < 0) return {};
    return image.tableEntry(kJobCount, true, kJobs, static_cast<std::size_t>(job), kJobRecordSize);
}

}  // namespace

int CProject::TJOBGetNumWords(int job) const {
    // The record keeps the length in bytes and a word has two, so 10 bytes give 5; an odd last
    // byte is dropped.
    return loaded_ ? jobRecord(image_, job).word(kJobByteCount) / 2 : 0;
}

CString CProject::ExecutionModeText(WORD mode) {
    CString text;
    // Bit 0x80 selects seconds and the remaining bits hold the period; without it the unit is 10
    // ms. So 0x0085 gives "Cyclic 5 s", 0x0005 gives "Cyclic 50 ms" and 0 means no cycle.
    if (mode == 0) text = "On request";
    else if (mode & 0x0080) text.Format("Cyclic %d s", mode & ~0x0080);
    else text.Format("Cyclic %d ms", mode * 10);
    return text;
}

CString CProject::TJOBGetExecutionMode(int job) const {
    const BlockView record = loaded_ ? jobRecord(image_, job) : BlockView();
    return record.empty() ? CString() : ExecutionModeText(record.word(kJobMode));
}

CString CProject::TJOBSourceReference(int job) {
    const BlockView record = loaded_ ? jobRecord(image_, job) : BlockView();
    return record.empty() ? CString() : referenceText(addressAt(record, kJobSourceReference));
}

CString CProject::TJOBDestinationReference(int job) {
    const BlockView record = loaded_ ? jobRecord(image_, job) : BlockView();
    // The destination sits in a block of its own that the job record points to. The test below
    // covers both a missing job and a missing block, and relies on follow() of an empty view being
    // empty too.
    const BlockView destination = record.follow(kJobDestination);
    return destination.empty() ? CString() : referenceText(addressAt(destination, kJobDestinationReference));
}

CString CProject::TJOBSourceAddress(int job) {
    const BlockView record = loaded_ ? jobRecord(image_, job) : BlockView();
    return record.empty() ? CString() : plcData_.GetMirNETNode(project_, addressAt(record, kJobSourceReference));
}

CString CProject::TJOBDestinationAddress(int job) {
    const BlockView record = loaded_ ? jobRecord(image_, job) : BlockView();
    const BlockView destination = record.follow(kJobDestination);
    return destination.empty() ? CString()
                               : plcData_.GetMirNETNode(project_, addressAt(destination, kJobDestinationReference));
}

// ---- panel network

int CProject::RIZAVIGetPanelNodeID() const { return loaded_ ? image_.word(kOwnNode) : 0; }

CString CProject::RIZAVICommunicationPort() const {
    return loaded_ ? SerialSettingsText(image_.byte(kNetworkMode)) : CString();
}

bool CProject::isDoubleProtocol() const {
    if (!loaded_) return false;
    const BlockView second = image_.follow(kSecondProtocol);
    return second.byte(kSecondInUse) != 0;
}

CProject::eIPLCMODE CProject::RIZAVIGetDOROMode() const {
    if (!loaded_) return IPLC_NONE;
    // Bits 1 and 2 hold the mode: 0x02 gives 1 and IPLC_ONLY, 0x04 gives 2 and IPLC_MIXED, while 0
    // and 3 both end as IPLC_NONE.
    const int mode = (image_.byte(kTransferOptions) >> 1) & 0x03;
    return mode == 1 ? IPLC_ONLY : mode == 2 ? IPLC_MIXED : IPLC_NONE;
}

int CProject::RIZAVIEnumNodes() {
    if (!loaded_) return 0;
    // The old descriptors are destroyed here, so pointers obtained from RIZAVIGetNextDescriptor or
    // RIZAVIGetDescriptor must not be used after a new enumeration.
    RIZAVIFreePLCDescList();
    auto describe = [this](CPLCDesc& descriptor, int protocol) {
        descriptor.protocol = static_cast<DWORD>(protocol);
        const int index = plcData_.GetIndexOfPLCType(protocol);
        descriptor.name = plcData_.GetPLCName(index);
        descriptor.versions.Format("Fw Drv Ver %s - DLL Ver %s", plcData_.GetFirmwareVersion(index).GetString(),
                                   plcData_.GetDLLVersion(index).GetString());
        return index;
    };
    if (IsNetwork()) {
        const BlockView nodes = image_.follow(kNetworkNodes);
        const WORD count = image_.word(kNetworkNodeCount);
        for (std::size_t i = 0; i < count; ++i) {
            const BlockView record = nodes.record(i, kNodeRecordSize);
            // The count is stored apart from the table; the first record that does not fit in the
            // block ends the list.
            if (record.empty()) break;
            auto descriptor = std::make_unique<CNetPLCDesc>();
            const int index = describe(*descriptor, record.word(kNodeProtocol));
            descriptor->model = descriptor->name;
            static const char* const kPorts[] = {"Network communication port", "Printer port", "PLC port"};
            if (record.byte(kNodePort) < 3) descriptor->port = kPorts[record.byte(kNodePort)];
            descriptor->node = record.word(kNodeNumber);
            descriptor->printoutNode = record.word(kNodePrintout);
            descriptor->retries = record.byte(kNodeRetries);
            descriptor->timeout.Format("%d", record.byte(kNodeTimeout));
            const BYTE* ip = record.data() + kNodeIpAddress;
            descriptor->ipAddress.Format("%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
            // The port and the access flag below come from the image, not from the node record, so
            // the descriptors of one network share them.
            descriptor->networkPort = image_.word(kNetworkPort);
            descriptor->undeclaredAccessDisabled = image_.byte(kNetworkEnable) & 0x01;
            descriptor->internalControllerAttached = record.byte(kNodeFlags) & 0x01;
            descriptor->ipConfigured = descriptor->networkPort != 0 && ip[0] && ip[1] && ip[2] && ip[3];
            // An index of -1 means no driver for this protocol. The user is told once per
            // protocol, and the node is listed all the same.
            if (index == -1) IsPLC_DLLNotFoundErrorReported(static_cast<int>(descriptor->protocol));
            controllers_.push_back(std::move(descriptor));
        }
    } else {
        auto controller = [&](int protocol, WORD model) {
            auto descriptor = std::make_unique<CPLCDesc>();
            const int index = describe(*descriptor, protocol);
            char text[256] = {};
            // The model names are strings of the driver module, numbered from 300: model 5 is
            // string 305. Without the module, or without that string, the model stays empty.
            if (HMODULE module = plcData_.GetHInstance(index)) LoadString(module, 300u + model, text, sizeof text);
            descriptor->model = text;
            controllers_.push_back(std::move(descriptor));
        };
        controller(image_.word(kProtocolNumber), image_.word(kCommRecord + kSetupModel));
        if (isDoubleProtocol()) {
            const BlockView second = image_.follow(kSecondProtocol);
            controller(second.word(kSecondProtocolNumber), second.word(kSecondSetup + kSetupModel));
        }
    }
    controllerCursor_ = 0;
    return static_cast<int>(controllers_.size());
}

CPLCDesc* CProject::RIZAVIGetNextDescriptor() {
    // The cursor does not wrap: after the last descriptor the result stays null until the list is
    // enumerated again. The list keeps ownership of what is returned.
    if (!loaded_ || controllerCursor_ >= controllers_.size()) return nullptr;
    return controllers_[controllerCursor_++].get();
}

CPLCDesc* CProject::RIZAVIGetDescriptor(int node) const {
    // The cast passes over plain CPLCDesc entries, so a list built without a network yields null
    // for any node number.
    for (const auto& descriptor : controllers_)
        if (auto* net = dynamic_cast<CNetPLCDesc*>(descriptor.get()); net && net->node == static_cast<DWORD>(node))
            return net;
    return nullptr;
}

void CProject::RIZAVIFreePLCDescList() {
    controllers_.clear();
    controllerCursor_ = 0;
}

// ---- reserved data areas

CProject::RDASectionData CProject::RDAGetReservedArea(int type) {
    RDASectionData area;
    if (!loaded_) return area;
    struct Layout {
        const char* name;
        DWORD rows;
        std::size_t enableWord;
        std::size_t reference;
        std::size_t cycle;
    };
    // Indexed directly by the type, so the empty entry keeps the alarm row at its place.
    static const Layout kAreas[] = {
        {"Keys area", 0x01, kAreaDisable[0], kArea[0], kArea1Cycle},
        {"Panel area", 0x0E, kAreaDisable[1], kArea[1], kArea2Cycle},
        {"PLC area", 0x34, kAreaDisable[2], kArea[2], kArea3Value},
        {},
        {"Alarm area", 0, kAreaDisable[3], kArea[3], kAlarmAreaCycle},
    };
    auto fill = [&](const uPLCADR& reference, BYTE cycle) {
        area.node = plcData_.GetMirNETNode(project_, reference);
        area.reference = referenceText(reference);
        area.updateCycle = ConvertUpdateCycleTime(cycle);
    };
    if (type == RDA_KEYS || type == RDA_PANEL || type == RDA_PLC || type == RDA_ALARM) {
        const Layout& layout = kAreas[type];
        area.name = layout.name;
        area.rows = layout.rows;
        // These areas store a disable word, so zero means enabled; the mailbox flag further down
        // has the opposite sense.
        area.enabled = image_.word(layout.enableWord) == 0 ? 1 : 0;
        fill(addressAt(image_.root(), layout.reference), image_.byte(layout.cycle));
        // The size byte counts groups of eight: 4 gives "32".
        if (type == RDA_KEYS) area.numberOfKeys.Format("%d", image_.byte(kKeysAreaSize) * 8);
        if (type == RDA_PANEL) {
            area.time = yesNo(image_.byte(kPanelAreaTime));
            area.statusWord = yesNo(image_.byte(kPanelAreaStatus));
            area.currentPage = yesNo(image_.byte(kPanelAreaPage));
        }
        if (type == RDA_PLC) {
            area.statusWord = yesNo(image_.byte(kPlcAreaStatus));
            area.pageRequest = yesNo(image_.byte(kPlcAreaPageRequest));
            area.numberOfLeds.Format("%d", image_.byte(kPlcAreaLeds) * 8);
        }
    } else {
        area.name = "Interlock mailbox";
        area.rows = 0x40;
        area.enabled = image_.word(kReservedAreaFlag) != 0 ? 1 : 0;
        const BlockView mailbox = image_.follow(kReservedArea);
        // Address, cycle and read mode are filled in only for an enabled mailbox whose block is
        // there; otherwise they keep their initial values.
        if (area.enabled && !mailbox.empty()) {
            fill(addressAt(mailbox, kMailboxReference), mailbox.byte(kMailboxCycle));
            area.readMode = mailbox.word(kMailboxReadMode) == 1 ? "Read in cycles" : "Read in cycles if PCW flag is set";
        }
    }
    area.status = area.enabled ? "Enabled" : "Disabled";
    return area;
}
