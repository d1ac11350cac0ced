// Writes the printer definition fuzz corpus: a new definition, one with a
// name and sequences in every slot, and one with every option changed.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "panelreports/PrinterFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    CPrinterDef plain;
    CPrinterDef laser("laser");
    for (int slot = 0; slot < REPORT_SLOT_COUNT; ++slot) laser.escapes[slot].elements = {27, slot + 40};
    CPrinterDef options("dot matrix");
    options.autoLineFeed = 0;
    options.formFeedDelay = 300;
    options.graphicsEnabled = 1;
    options.printerFlags = 0xA5;
    const struct {
        const char* name;
        const CPrinterDef& definition;
    } samples[] = {{"plain.prn", plain}, {"laser.prn", laser}, {"options.prn", options}};
    for (const auto& sample : samples)
        if (!WritePrinterFile(folder / sample.name, sample.definition)) return 1;
    return 0;
}
