// Fuzz entry for the .bmp reader: any bytes are written to a file, read with
// Load and, when accepted, saved again and read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "paint/CDIBSection.h"
#include "win32ui/application.h"

namespace {

std::string scratchPath(const char* suffix) {
    return "/tmp/mpnt_fuzz_" + std::to_string(getpid()) + suffix;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (win32::ensureGuiApplication(), true);
    (void)started;
    const std::string input = scratchPath(".bmp");
    if (FILE* file = std::fopen(input.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    CDIBSection image;
    if (image.Load(input.c_str())) {
        const std::string output = scratchPath("_out.bmp");
        image.Save(output.c_str());
        CDIBSection again;
        again.Load(output.c_str());
        std::remove(output.c_str());
    }
    std::remove(input.c_str());
    return 0;
}
