// Fuzz entry for the tag imports of the Beckhoff ADS and ProConOS plug-ins.
// The first byte chooses the reader: even, the rest is a project file
// (*.tpy) for P32MPLC167; odd, a CSV variable list for P32MPLC219, whose
// byte order question is answered by bit 1 (set: Motorola).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "plcframework/PlcExports.h"
#include "sP32TAG.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32ui/testing.h"

// The byte order question brings up the window layer; the third-party leak
// suppressions of the tests apply here too.
#include "SanitizerDefaults.inc"

namespace {

using Parse = decltype(&ExpParseCustomTagFileExt);

Parse importerOf(const char* plugin) {
    HMODULE module = LoadLibrary(plugin);
    if (module == nullptr) std::abort();
    auto parse = reinterpret_cast<Parse>(GetProcAddress(module, "ExpParseCustomTagFileExt"));
    if (parse == nullptr) std::abort();
    return parse;
}

struct Importers {
    Parse ads = importerOf("P32MPLC167.dll");
    Parse proconos = importerOf("P32MPLC219.dll");
};

const Importers& importers() {
    static const Importers loaded = [] {
        win32::setMessageBoxPresenter(
            [](const win32::MessageBoxRequest& request) { return win32::defaultMessageBoxAnswer(request.type); });
        return Importers{};
    }();
    return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 1 << 20) return 0;
    uPLCSETUP setup{};
    setup.common.model = 1;
    const bool csv = data[0] & 1;
    const int answer = data[0] & 2 ? 2 : 1;
    char* text = static_cast<char*>(std::malloc(size));
    std::memcpy(text, data + 1, size - 1);
    LONG count = 0;
    void* block = std::malloc(1);
    if (csv) win32::scriptNextDialog([answer](win32::DialogPilot& pilot) { pilot.press(answer); });
    void* tags = (csv ? importers().proconos : importers().ads)(text, &setup, block, static_cast<LONG>(size - 1),
                                                                 &count, 0);
    win32::clearDialogScripts();
    if (tags == nullptr) {
        std::free(block);
    } else {
        // Every record the count names must be there and terminated.
        const auto* records = static_cast<const sP32TAG*>(tags);
        for (LONG i = 0; i < count; ++i)
            if (std::memchr(records[i].name, 0, sizeof records[i].name) == nullptr ||
                std::memchr(records[i].group, 0, sizeof records[i].group) == nullptr)
                std::abort();
        std::free(tags);
    }
    std::free(text);
    return 0;
}
