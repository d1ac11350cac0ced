// Module files on disk: recognizing a shared library built for this machine.
#pragma once

#include <string>

namespace win32::detail {

// True when the file is an ELF object of this machine's class and
// architecture, whole: every part that the dynamic linker maps lies within the
// file. Checked before loading, since a cut-short file crashes the loader.
bool isLoadableModuleFile(const std::string& path);

}  // namespace win32::detail
