// The loader's options: the firmware folder, the highest baud rate to try
// and the serial port, from the command line, then from the registry key
// "Quen Pavimo\MirLoader" under HKEY_CLASSES_ROOT, then from the settings.
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

struct LoaderOptions {
    // The file system's root, where a Windows loader starts at "c:\"; the
    // folder is a prefix, so it ends with its separator.
    std::string firmwareFolder = "/";
    int baudIndex = 6;  // as the link's settings byte: 6 = 9600, 7 = 19200, 8 = 38400
    int portIndex = 0;  // 0 = COM1
    bool folderGiven = false;
    bool baudGiven = false;
    bool portGiven = false;
    bool help = false;

    bool anyGiven() const { return folderGiven || baudGiven || portGiven; }
};

// The options of the command line (without the program name) and the texts
// (string ids) of the corrections made to them, in order.
struct ParsedCommandLine {
    LoaderOptions options;
    std::vector<UINT> messages;
};
ParsedCommandLine ParseLoaderCommandLine(const std::vector<std::string>& arguments);

inline constexpr const char* kLoaderRegistryKey = "Quen Pavimo\\MirLoader";

// Reads the values the command line left open; the string ids of the values
// that are there but cannot be read. A missing key reads nothing.
std::vector<UINT> ReadLoaderRegistry(LoaderOptions& options);
// Writes "Port", "Baud" and "FWDir", creating the key when needed.
bool WriteLoaderRegistry(const LoaderOptions& options);

// The name of a baud index in the texts ("9600"; "-" for 9 and 10).
const char* BaudName(int baudIndex);
