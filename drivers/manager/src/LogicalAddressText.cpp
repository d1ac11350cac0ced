#include "mec/LogicalAddressText.h"

std::string LogicalAddressText(MECPlcDriver& driver, uPLCSETUP* setup, uPLCADR& address) {
    char written[260] = {};
    driver.GetLogicalAddress(written, setup, &address);
    written[sizeof written - 1] = '\0';
    return written;
}
