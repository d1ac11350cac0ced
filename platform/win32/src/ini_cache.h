// The process-wide store of parsed INI files: each file is parsed once and kept until it
// changes on disk or is written through the store, which replaces it atomically.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ini_document.h"

namespace win32 {

// The parsed file at a native path, or null (last error set) when it cannot be read.
std::shared_ptr<const IniDocument> loadIniFile(const std::string& path);

// Applies `change` to the file (an empty document when it does not exist yet) and, when it
// changed something, writes the result through a temporary file renamed over the old one.
// False with the last error set when the file cannot be written; the file is then unchanged.
bool editIniFile(const std::string& path, const std::function<bool(IniDocument&)>& change);

// Forgets every parsed file.
void forgetIniFiles();

} // namespace win32
