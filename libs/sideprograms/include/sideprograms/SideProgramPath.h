// The full path of a side program of the suite. An installation names it in
// the value "FullPath" of the program's machine key; where nothing wrote that
// value (a build, a copied program folder) the program is looked for in the
// folder of the running program, where the build puts every program.
#pragma once

#include <string>
#include <vector>

namespace sideprograms {

// What a registered value that names no file stands for: the caller's
// program to report as not starting, or no registration at all.
enum class MissingRegistered { Report, PassOver };

// `machineKey` is the key below HKEY_LOCAL_MACHINE ("Software\Quen\MirSSFDC"),
// `programNames` the program's file names in the program folder, preferred
// first ({"MirSSFDC"}). The registered value when there is one, else the
// first of the names found in the program folder, else empty.
std::string SideProgramPath(const std::string& machineKey, const std::vector<std::string>& programNames,
                            MissingRegistered missing = MissingRegistered::Report);

// The same, looking in `programFolder` instead of the running program's folder.
std::string SideProgramPath(const std::string& machineKey, const std::vector<std::string>& programNames,
                            const std::string& programFolder, MissingRegistered missing = MissingRegistered::Report);

}  // namespace sideprograms
