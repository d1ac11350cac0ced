#include "TextExport.h"

#include "afx/CFile.h"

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

bool OpenExportFile(CFile& file, const char* path) {
    CFileException error;
    return file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText, &error) != FALSE;
}
