// Writing the data exchanger's text exports: files are written in text
// mode, so every "\n" goes out as a carriage return and a line feed.
#pragma once

#include <string>
#include <string_view>

class CFile;
class CMemFile;

// The text as a text-mode write stores it: "\n" becomes "\r\n".
std::string TextModeLines(std::string_view text);
void WriteTextMode(CFile& file, const std::string& text);
// Makes the export file, whole, from the text gathered in memory; false (the
// last error set) when it cannot be made, and an earlier export stays.
bool SaveExportFile(CMemFile& text, const char* path);
