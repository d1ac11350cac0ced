// Fuzz entry for a plug-in's tag file reader (the SAIA family's members, the
// EtherNet/IP CIP plug-in): any bytes are handed to the plug-in's
// ExpParseCustomTagFileExt as a host hands a file. TAG_PLUGIN names the
// plug-in, TAG_OPTION the count's option.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "plcframework/PlcExports.h"
#include "win32/module.h"

namespace {

decltype(&ExpParseCustomTagFileExt) parser() {
    static const auto parse = [] {
        HMODULE module = LoadLibrary(TAG_PLUGIN);
        return module ? reinterpret_cast<decltype(&ExpParseCustomTagFileExt)>(
                            GetProcAddress(module, "ExpParseCustomTagFileExt"))
                      : nullptr;
    }();
    return parse;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parse = parser();
    if (parse == nullptr) std::abort();
    // Exactly the file's bytes, no terminator: the reader must stop at the length.
    std::vector<char> text(data, data + size);
    uPLCSETUP setup{};
    setup.common.model = 1;
    LONG count = TAG_OPTION;
    void* tags = parse(text.empty() ? nullptr : text.data(), &setup, nullptr, static_cast<LONG>(text.size()), &count, 0);
    std::free(tags);
    return 0;
}
