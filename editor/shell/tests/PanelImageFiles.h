// Panel images for the tests that read them back: a project encoded by the
// panel image codec as the panel keeps it, the ROM file the data exchanger
// writes around such an image, and files written from bytes.
#pragma once

#include <filesystem>
#include <fstream>
#include <vector>

#include "P32SAVEGET.h"
#include "win32/memory.h"
#include "win32/module.h"

namespace shelltest {

inline constexpr std::size_t kCodeBlockSize = 16384;

inline HMODULE loadPlugin(DWORD, DriverRequest*) { return LoadLibrary("P32MPLC160.DLL"); }
inline void releasePlugin(HMODULE module) {
    if (module != nullptr) FreeLibrary(module);
}
inline HMODULE noPlugin(WORD, sPROJECT*, WORD, uPLCSETUP*, WORD, HMODULE) { return nullptr; }

// The project's image as the codec encodes it for the panel.
inline std::vector<BYTE> encodeImage(HGLOBAL project) {
    using SaveProjectProc = LONG (*)(sPROJECTREF, HGLOBAL*, HGLOBAL*, const SaveCallbacks*, const BYTE*);
    HMODULE codec = LoadLibrary("P32SAVEGET.DLL");
    if (codec == nullptr) return {};
    auto saveProject = reinterpret_cast<SaveProjectProc>(GetProcAddress(codec, "SaveProject"));
    SaveCallbacks callbacks{};
    callbacks.loadDriver = &loadPlugin;
    callbacks.releaseDriver = &releasePlugin;
    callbacks.loadDriverByProtocol = &noPlugin;
    const BYTE capability[200] = {};
    HGLOBAL image = 0, recipeDefaults = 0;
    const LONG size = saveProject != nullptr ? saveProject({project, 0, 0}, &image, &recipeDefaults, &callbacks, capability) : 0;
    std::vector<BYTE> bytes;
    if (size > 0 && image != 0) {
        const auto block = win32::resolve(image, static_cast<std::size_t>(size));
        bytes.assign(block.begin(), block.end());
    }
    for (HGLOBAL block : {image, recipeDefaults})
        if (block != 0) GlobalFree(block);
    FreeLibrary(codec);
    return bytes;
}

// The file the data exchanger writes: the image, 0xFF up to the next block
// boundary, then the code blocks.
inline std::vector<BYTE> romFileOf(const std::vector<BYTE>& image) {
    std::vector<BYTE> file = image;
    file.resize((file.size() + kCodeBlockSize - 1) / kCodeBlockSize * kCodeBlockSize, 0xFF);
    for (std::size_t i = 0; i < kCodeBlockSize; ++i) file.push_back(static_cast<BYTE>(i * 7));
    return file;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<BYTE>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace shelltest
