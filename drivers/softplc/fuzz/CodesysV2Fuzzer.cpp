// Fuzz entry for the CoDeSys v2 symbol readers. The first byte chooses the
// reader: odd, the rest is an additional symbol table block for the serial
// plug-in's table exports; 2 (of 4), the rest is an address text for the
// Ethernet and the internal memory plug-ins' parsers, whose address is
// written back; otherwise a symbol text for the internal controller's
// import (its name question ends unanswered).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plcframework/PlcExports.h"
#include "sADDFILE.h"
#include "sP32TAG.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32ui/testing.h"

// A long name's question brings up the window layer; the third-party leak
// suppressions of the tests apply here too.
#include "SanitizerDefaults.inc"

namespace {

HMODULE load(const char* name) {
    HMODULE plugin = LoadLibrary(name);
    if (plugin == nullptr) std::abort();
    return plugin;
}

struct Plugins {
    HMODULE internal = load("P32MPLC196.dll");
    HMODULE serial = load("P32MPLC175.dll");
    HMODULE ethernet = load("P32MPLC212.dll");
    HMODULE memory = load("P32MPLC204.dll");
};

const Plugins& plugins() {
    static const Plugins loaded = [] {
        win32::setMessageBoxPresenter(
            [](const win32::MessageBoxRequest& request) { return win32::defaultMessageBoxAnswer(request.type); });
        return Plugins{};
    }();
    return loaded;
}

template <typename Proc>
Proc exportOf(HMODULE module, const char* name) {
    auto proc = reinterpret_cast<Proc>(GetProcAddress(module, name));
    if (proc == nullptr) std::abort();
    return proc;
}

void symbolText(const uint8_t* data, size_t size, uPLCSETUP& setup) {
    auto parse = exportOf<decltype(&ExpParseCustomTagFileExt)>(plugins().internal, "ExpParseCustomTagFileExt");
    char* text = static_cast<char*>(std::malloc(size + 1));
    if (size != 0) std::memcpy(text, data, size);
    LONG count = 0;
    // Any question about a long name ends unanswered, which aborts.
    win32::scriptNextDialog([](win32::DialogPilot&) {});
    void* tags = parse(text, &setup, nullptr, static_cast<LONG>(size), &count, 0);
    win32::clearDialogScripts();
    const auto* records = static_cast<const sP32TAG*>(tags);
    for (LONG i = 0; i < count; ++i)
        if (std::memchr(records[i].name, 0, sizeof records[i].name) == nullptr) std::abort();
    std::free(tags);
    // The Ethernet member's reader, whose byte order question ends unanswered.
    auto parseEthernet = exportOf<decltype(&ExpParseCustomTagFileExt)>(plugins().ethernet, "ExpParseCustomTagFileExt");
    win32::scriptNextDialog([](win32::DialogPilot&) {});
    tags = parseEthernet(text, &setup, nullptr, static_cast<LONG>(size), &count, 0);
    win32::clearDialogScripts();
    records = static_cast<const sP32TAG*>(tags);
    for (LONG i = 0; i < count; ++i)
        if (std::memchr(records[i].text, 0, sizeof records[i].text) == nullptr) std::abort();
    std::free(tags);
    std::free(text);
}

void additionalTable(const uint8_t* data, size_t size, uPLCSETUP& setup) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size ? size : 1);
    auto* file = static_cast<sADDFILE*>(GlobalLock(block));
    if (size != 0) std::memcpy(file, data, size);
    LONG count = 0;
    auto parse = exportOf<void* (*)(sADDFILE*, uPLCSETUP*, void*, LONG*)>(plugins().serial,
                                                                          "ExpParseTagsFromAdditionalFile");
    std::free(parse(file, &setup, nullptr, &count));
    auto nameOf = exportOf<BOOL (*)(sADDFILE*, uPLCADR*, char*, int, uPLCSETUP*)>(plugins().serial,
                                                                                  "ExpGetTagnameFromGA");
    auto convert = exportOf<BOOL (*)(sADDFILE*, uPLCADR*, uPLCSETUP*)>(plugins().serial, "ExpMakeGACompatiable");
    for (const WORD global : {WORD{93}, WORD{100}, WORD{101}, WORD{0xFFFF}}) {
        uPLCADR address{};
        std::memcpy(address.bytes + 3, &global, 2);
        char text[256];
        nameOf(file, &address, text, sizeof text, &setup);
        convert(file, &address, &setup);
    }
    GlobalUnlock(block);
    GlobalFree(block);
}

void addressText(const uint8_t* data, size_t size, uPLCSETUP& setup) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (HMODULE plugin : {plugins().ethernet, plugins().memory}) {
        auto parse = exportOf<decltype(&ExpSetLogicalTag)>(plugin, "ExpSetLogicalTag");
        auto write = exportOf<decltype(&ExpWriteLogicalAddressString)>(plugin, "ExpWriteLogicalAddressString");
        uPLCADR address{};
        std::string copy = text.c_str();
        if (!parse(copy.data(), &setup, &address)) continue;
        char out[64];
        write(out, nullptr, &setup, &address, 1, 0, 1);
        if (std::memchr(out, 0, sizeof out) == nullptr) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 1 << 20) return 0;
    uPLCSETUP setup{};
    setup.common.model = 1;
    setup.bytes[5] = 3;
    if (data[0] & 1) additionalTable(data + 1, size - 1, setup);
    else if ((data[0] & 3) == 2) addressText(data + 1, size - 1, setup);
    else symbolText(data + 1, size - 1, setup);
    return 0;
}
