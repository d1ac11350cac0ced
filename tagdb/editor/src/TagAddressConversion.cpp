#include "tagbench/TagAddressConversion.h"

#include <cstring>

#include "mdb/MDCPlcMgr.h"

TagAddressText ConvertTagAddress(MDCPlcMgr& driver, int model, const CString& address, const CString& dataFormat) {
    TagAddressText result{address, dataFormat};
    uPLCADR scratch;
    std::memset(&scratch, 0, sizeof scratch);
    driver.InitPLCDriver(&scratch, model);
    unsigned short format = 0;
    driver.GetDataFormatIdFromString(format, dataFormat);
    if (format == 0) {
        driver.GetPreferredDataFormat(format, &scratch);
        CString name;
        driver.GetDataFormatStringFromId(format, name);
        result.dataFormat = name;
    }
    // An accepted address stays exactly as typed.
    if (driver.SetTagAndDataFormat(address, format, &scratch) == 0) {
        CString text;
        driver.GetLogicalAddress(text, &scratch);
        result.address = text;
        result.addressReplaced = true;
    }
    return result;
}
