// Fuzz entry for the ISaGRAF tag file (*.utg) import of P32MPLC089. The
// first byte chooses the class mode (bit 0), the rest is the file image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "plcframework/PlcExports.h"
#include "sP32TAG.h"
#include "win32/module.h"

namespace {

using Parse = decltype(&ExpParseCustomTagFileExt);

Parse importer() {
    static const Parse parse = [] {
        HMODULE module = LoadLibrary("P32MPLC089.dll");
        if (module == nullptr) std::abort();
        auto found = reinterpret_cast<Parse>(GetProcAddress(module, "ExpParseCustomTagFileExt"));
        if (found == nullptr) std::abort();
        return found;
    }();
    return parse;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 1 << 20) return 0;
    uPLCSETUP setup{};
    setup.common.model = 1;
    std::string image(reinterpret_cast<const char*>(data) + 1, size - 1);
    LONG count = 0;
    void* tags = importer()(image.data(), &setup, nullptr, static_cast<LONG>(image.size()), &count, data[0] & 1);
    if (count < 0 || (count > 0 && tags == nullptr)) std::abort();
    std::free(tags);
    return 0;
}
