// The "Reference" window of the SMS GSM setup dialog: it hosts the field page
// of the other controller of a double-protocol project, through that
// controller's own plug-in (the framework's hosted reference window), and on
// OK stores the chosen address in one of the four reference slots: the other
// plug-in's address member and the neutral address it converts it to.
#include <cstring>

#include "NetworkFolder.h"
#include "Sms.h"
#include "SmsProject.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/HostedReference.h"
#include "plcframework/ProtocolNumbers.h"
#include "sNETNODEREC.h"
#include "tagFIELDREC.h"

namespace plc::sms {
namespace {

constexpr DWORD kHostedUsage = 0x11300000;
constexpr int kButtonsY = 152;
constexpr std::size_t kAddressBytes = 22, kNeutralAt = 32, kBitAt = 47;

// The slot the window edits, the project and the other controller's setup.
struct Reference {
    std::size_t slot = 0;
    VADDR project = 0;
    uPLCSETUP otherSetup{};
};
Reference g_reference;

// A field of a controller network belongs to one of its nodes: one the list
// lacks becomes the first node.
void keepNodeInList(tagFIELDREC& field) {
    const auto& root = *reinterpret_cast<const sNETNODEREC*>(&g_reference.otherSetup);
    if ((g_reference.otherSetup.common.flags & kPlcSetupMultipleControllers) == 0) return;
    sNETNODEREC node;
    if (!ExpGetNetNodeData(&root, TRUE, field.address.record.nodeKey, &node) &&
        ExpGetNetNodeData(&root, FALSE, 0, &node))
        field.address.record.nodeKey = node.nodeId;
}

// The window stays with no page when the other plug-in is missing or lacks
// an export the window needs.
bool build(HWND window) {
    const auto other = OtherControllerOf(g_reference.project);
    tagFIELDREC* field = hosted::Field();
    std::memcpy(field->address.bytes, state().slots[g_reference.slot].data(), kAddressBytes);
    if (other) g_reference.otherSetup = other->setup;
    hosted::Context().nodeSetup = g_reference.otherSetup;
    hosted::AddButtons(window, kButtonsY);
    if (!other || other->driver == kNoDriver) return true;
    keepNodeInList(*field);
    hosted::HostPage(window, other->driver);
    return true;
}

// OK: the page's address and its neutral form into the slot; without the
// other plug-in's page the slot stays.
void confirm() {
    if (hosted::Page() == nullptr) return;
    std::array<BYTE, kSlotSize> fresh{};
    std::memcpy(fresh.data(), hosted::Field()->address.bytes, kAddressBytes);
    BYTE neutral[kBitAt - kNeutralAt] = {};
    if (!hosted::ConvertToPanel(neutral, fresh.data() + kBitAt, g_reference.otherSetup)) return;
    std::memcpy(fresh.data() + kNeutralAt, neutral, sizeof neutral);
    state().slots[g_reference.slot] = fresh;
}

const hosted::Window kWindow{
    .layout = {.width = 420, .height = 210, .pageX = 8, .pageY = 8, .pageWidth = 400, .pageHeight = 142},
    .usage = kHostedUsage,
    .build = build,
    .confirm = confirm,
};

}  // namespace

void OpenReference(HWND, const PlcSetupDlgRecord& record, std::size_t slot) {
    if (hosted::IsOpen() || slot >= kSlotCount) return;
    g_reference.slot = slot;
    g_reference.project = record.projectValue;
    hosted::Run(kWindow);
}

}  // namespace plc::sms
