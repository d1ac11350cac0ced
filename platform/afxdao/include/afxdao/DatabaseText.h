// Texts in a database file are UTF-8, so any SQLite reader can take them;
// the program's texts are bytes in its ANSI code page. Every text crosses
// between the two here, and nowhere else.
#pragma once

#include <string>
#include <string_view>

#include "afx/CString.h"

#include "platform_afxdao_export.h"

namespace afxdao {

// A program text as the file stores it.
PLATFORM_AFXDAO_EXPORT std::string toDatabaseText(std::string_view ansi);
// A stored text as the program holds it. Files written before texts were
// stored as UTF-8 hold cp1252 bytes; a text that is not valid UTF-8 is read
// as such.
CString fromDatabaseText(std::string_view stored);
bool isUtf8(std::string_view bytes);
// A stored text as UTF-8: valid UTF-8 as it is, any other as cp1252.
std::string storedTextAsUtf8(std::string_view stored);

}  // namespace afxdao
