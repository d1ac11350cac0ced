// Loads mutated panel font files and draws every character of the fonts that
// loaded, in each size, so the glyph offsets meet the drawing code too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "rpproject/CRPFont.h"
#include "win32ui/application.h"
#include "win32ui/windows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The process id keeps parallel fuzz processes from writing over each other's file; within one
    // process each input reuses the same path.
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("rpproject_fuzz_" + std::to_string(getpid()) + ".fon")).string();
    {
        // The inner block closes the stream, so all bytes are on disk before CRPFont opens the
        // path.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static const HDC dc = [] {
        win32::ensureGuiApplication();
        const HDC memory = CreateCompatibleDC(nullptr);
        SelectObject(memory, reinterpret_cast<HGDIOBJ>(CreateCompatibleBitmap(memory, 128, 128)));
        return memory;
    }();
    {
        CRPFont font(path.c_str());
        if (font.IsFound())
            for (int size = 0; size <= 3; ++size) {
                const int first = font.GetFirstDefChar(0), last = font.GetLastDefChar(0);
                // The counter is an int and narrows only at the call: with a last character of
                // 255, an unsigned char counter would wrap to 0 and never end the loop. A font
                // whose first character lies above its last draws nothing here.
                for (int code = first; code <= last; ++code)
                    font.DrawCharacter(dc, RECT{0, 0, 128, 128}, static_cast<unsigned char>(code), RGB(0, 0, 0), size);
                font.DrawTextA(dc, RECT{0, 0, 128, 128}, CString("Mirak \xB0"), static_cast<CRPFont::eSIZE>(size),
                               RGB(0, 0, 0), 0, size & 3);
            }
    }
    std::remove(path.c_str());
    return 0;
}
