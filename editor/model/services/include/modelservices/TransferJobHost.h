// What the transfer jobs ask of the controller configuration: the data form
// of each end of a job as the plug-in that serves it describes it, the text
// of an end's address and a message to the user. The editor installs a host
// bound to its controller manager; without one no plug-in can be asked, so
// conversion lists stay empty and address texts blank.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "pavimoservices_export.h"
#include "uPLCADR.h"
#include "win32/types.h"

namespace model {

// A data form as the plug-ins give it (their export 31): byte 0 the size
// class in bits 0-5 (0 bit, 1 byte, 2 word, 3 double word, 4 text) and bit 7
// when the controller stores the value high byte first; byte 1, for the
// byte, word and double word classes, 2 BCD and 1 binary.
using TransferDataForm = std::array<BYTE, 2>;

struct TransferDataForms {
    TransferDataForm source{};
    TransferDataForm destination{};
};

class TransferJobHost {
public:
    virtual ~TransferJobHost() = default;

    // The forms of a job's two ends, each from its own plug-in (chosen by the
    // project's network and the job's transfer mode). None when a plug-in or
    // its export is missing.
    virtual std::optional<TransferDataForms> DataForms(const uPLCADR& source, const uPLCADR& destination,
                                                       int transferMode) {
        return std::nullopt;
    }
    // The address as the tree shows it: its tag name or the driver's text.
    virtual std::string AddressText(const uPLCADR& address) { return {}; }
    virtual void ShowMessage(const std::string& text) {}
};

// The installed host, or a built-in one with the answers above.
PAVIMOSERVICES_EXPORT TransferJobHost& CurrentTransferJobHost();
// Installs a host (null restores the built-in one); the caller keeps it alive.
PAVIMOSERVICES_EXPORT void SetCurrentTransferJobHost(TransferJobHost* host);

}  // namespace model
