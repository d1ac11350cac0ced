// The full path of a side program of the suite. An installation names it in
// the value "FullPath" of the program's machine key; where nothing wrote that
// value (a build, a copied program folder), or where it names no file, the
// program is looked for in the folder of the running program, where the
// build puts every program.
#pragma once

#include <string>
#include <vector>

namespace sideprograms {

// `machineKey` is the key below HKEY_LOCAL_MACHINE ("Software\Quen\MirSSFDC"),
// `programNames` the program's file names in the program folder, preferred
// first ({"MirSSFDC"}). The registered value when it names a file, else the
// first of the names found in the program folder, else empty.
std::string SideProgramPath(const std::string& machineKey, const std::vector<std::string>& programNames);

// The same, looking in `programFolder` instead of the running program's folder.
std::string SideProgramPath(const std::string& machineKey, const std::vector<std::string>& programNames,
                            const std::string& programFolder);

}  // namespace sideprograms
