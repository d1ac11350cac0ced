// Fuzz entry for the printer definition reader: any bytes are read; a
// definition that comes out is written and read again and must not change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "panelreports/PrinterFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto read = ParsePrinterFile({data, size});
    if (!read) return 0;
    const auto again = ParsePrinterFile(PrinterFileBytes(*read));
    if (!again || !(*again == *read)) std::abort();
    return 0;
}
