// What the SMS GSM plug-in reads of the project root: whether it has a second
// protocol, and the other controller of a double-protocol project (its setup
// and its driver file number). Every read is bounds-checked through the
// address table.
#pragma once

#include <optional>

#include "uPLCSETUP.h"
#include "win32/types.h"

namespace plc::sms {

inline constexpr WORD kSmsProtocol = 209;

struct OtherController {
    uPLCSETUP setup{};
    WORD driver = 0;
};

// Whether the project has an active second protocol, or its double-protocol
// data in the node-list form. False for a value that names no project.
bool HasSecondProtocol(VADDR project);
// The controller the Reference window shows the page of; none when the
// project is not there.
std::optional<OtherController> OtherControllerOf(VADDR project);
// The driver file number of a protocol code (28 gives 15, 194 gives 176).
WORD DriverOfProtocol(WORD protocol);

}  // namespace plc::sms
