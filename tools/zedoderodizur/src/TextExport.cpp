#include "TextExport.h"

#include <cstdlib>

#include "afx/CMemFile.h"
#include "win32/file.h"

std::string TextModeLines(std::string_view text) {
    std::string lines;
    lines.reserve(text.size() + text.size() / 16);
    for (const char character : text) {
        if (character == '\n') lines += '\r';
        lines += character;
    }
    return lines;
}

void WriteTextMode(CFile& file, const std::string& text) {
    const std::string lines = TextModeLines(text);
    if (!lines.empty()) file.Write(lines.data(), UINT(lines.size()));
}

bool SaveExportFile(CMemFile& text, const char* path) {
    if (path == nullptr || *path == '\0') return false;
    const DWORD length = text.GetLength();
    BYTE* bytes = text.Detach();
    const bool written = win32::replaceFileContents(path, {reinterpret_cast<const char*>(bytes), length});
    std::free(bytes);
    return written;
}
