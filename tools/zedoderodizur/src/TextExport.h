// Writing the data exchanger's text exports: files are written in text
// mode, so every "\n" goes out as a carriage return and a line feed.
#pragma once

#include <string>
#include <string_view>

class CFile;

// The text as a text-mode write stores it: "\n" becomes "\r\n".
std::string TextModeLines(std::string_view text);
void WriteTextMode(CFile& file, const std::string& text);
// Opens (creates or truncates) an export file for writing; false when it
// cannot be opened.
bool OpenExportFile(CFile& file, const char* path);
