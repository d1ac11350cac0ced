// File names of controller plug-ins. Plug-ins are named the Windows way
// ("P32MPLC030.dll") in the installed-driver list and by callers; the module
// layer maps such a name to the file that holds the module here.
#pragma once

#include <string>
#include <string_view>

namespace mec {

// "P32MPLC%03d.dll".
std::string pluginFileName(unsigned dllNumber);
// The Windows form of a module's file name: "x.so" becomes "x.dll".
std::string windowsModuleName(std::string_view nativeFileName);
// True for a plain plug-in file name: "P32MPLC" and ".dll" around letters,
// digits, '_' or '-', with no folder. Names read back from stored settings
// are checked with it before they are joined to a folder.
bool isPluginFileName(std::string_view name);

}  // namespace mec
