// Fuzz entry for the CoDeSys v3 symbol file import: any bytes go to the
// plug-in's tag file export as a host hands them, and the tags it answers are
// read back and freed. Message boxes answer silently.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "plcframework/PlcExports.h"
#include "sP32TAG.h"
#include "win32/messagebox.h"
#include "win32/module.h"

namespace {

decltype(&ExpParseCustomTagFileExt) importer() {
    static const auto parse = [] {
        win32::setMessageBoxPresenter(
            [](const win32::MessageBoxRequest& request) { return win32::defaultMessageBoxAnswer(request.type); });
        HMODULE plugin = LoadLibrary("P32MPLC220.dll");
        if (plugin == nullptr) std::abort();
        return reinterpret_cast<decltype(&ExpParseCustomTagFileExt)>(
            GetProcAddress(plugin, "ExpParseCustomTagFileExt"));
    }();
    return parse;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    uPLCSETUP setup{};
    setup.common.model = 1;
    void* block = std::malloc(1);
    LONG count = 0;
    char* text = static_cast<char*>(std::malloc(size + 1));
    if (size != 0) std::memcpy(text, data, size);
    void* tags = importer()(text, &setup, block, static_cast<LONG>(size), &count, 0);
    if (tags == nullptr) {
        std::free(block);
    } else {
        // Every record the count names must be there and terminated.
        const auto* records = static_cast<const sP32TAG*>(tags);
        for (LONG i = 0; i < count; ++i)
            if (std::memchr(records[i].name, 0, sizeof records[i].name) == nullptr) std::abort();
        std::free(tags);
    }
    std::free(text);
    return 0;
}
