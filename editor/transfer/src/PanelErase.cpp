// The erase commands of the transfer manager run on the user-interface
// thread without a progress dialog; the link is theirs for the command.
#include "panellink/P32PANLINK.h"
#include "transfer/PanelRecords.h"
#include "transfer/TransferState.h"

namespace transfer {

namespace {

constexpr DWORD kSerialByteTimeout = 6000;
constexpr BYTE kSerial9600 = 6;  // the settings byte's rate code of 9600

// Opens the link of the current options; false when it does not open.
bool OpenLink(const LinkOptions& link) {
    switch (link.route) {
        case kRouteEthernet: SetCommTransferWnd(CurrentTransferState().transferWindow.load()); return true;
        case kRouteMpi: return MPI_OpenLink() == 0;
        default:
            return StartComm(static_cast<DWORD>(link.commPort), link.commRetries, kSerialByteTimeout,
                             CurrentTransferState().transferWindow.load(), &kSerial9600) == 0;
    }
}

void CloseLink(const LinkOptions& link) {
    if (link.route == kRouteSerial) EndComm();
    if (link.route == kRouteMpi) MPI_CloseLink();
}

DWORD EraseProtocols(const TransferMemoryOptions& options) {
    SystemIdentification identification;
    ApplicationResource resource;
    if (GetSystemIdentification(identification.data()) != 0) return 1;
    if (GetApplicationResource(resource.data()) != 0) return 1;
    const BankParameters bank = GetBankParameters(identification, resource, options).protocol;
    if (bank.packetSize == 0) return 1;
    const BYTE location = identification.isCardBased() ? BYTE(kLocationCard) : bank.location;
    return EraseBank(1, location, bank.subId) == 0 ? 0 : 1;
}

DWORD EraseSmoothFonts() {
    SystemIdentification identification;
    ApplicationResource resource;
    if (GetSystemIdentification(identification.data()) != 0) return 1;
    if (GetApplicationResource(resource.data()) != 0) return 1;
    for (BYTE subtype : {2, 3, 4}) DeleteCardFile(2, subtype);
    return 0;
}

}  // namespace

DWORD EraseProtocolsInPanel(const TransferMemoryOptions& options) {
    const LinkOptions link = CurrentLinkOptions();
    // A link that does not open is a failure on every route: the command
    // reports it instead of claiming an erase that never happened.
    if (!OpenLink(link)) return 1;
    const DWORD result = EraseProtocols(options);
    CloseLink(link);
    return result;
}

DWORD EraseSmoothFontsInPanel() {
    const LinkOptions link = CurrentLinkOptions();
    if (!OpenLink(link)) return 1;
    const DWORD result = EraseSmoothFonts();
    CloseLink(link);
    return result;
}

}  // namespace transfer
