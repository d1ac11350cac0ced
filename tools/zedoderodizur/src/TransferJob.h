// What the user-interface thread hands to a command's worker thread. The
// worker that receives a job owns it and frees it.
#pragma once

#include <string>

#include "TransferParams.h"
#include "win32/types.h"

struct TransferJob {
    int portIndex = 0;          // serial port index, 0 = COM1
    std::string file;           // the file to read or write
    std::string secondText;     // the file's title, or a second file
    std::string driverFolder;   // folder of the controller plug-ins
    BYTE optionByte = 0;        // separator character or memory choice
    int startAfter = 0;
    int familyOrCommand = 0;
    TransferParams params;
    BYTE ipAddress[4] = {};
    int transferPort = 0;
    int isagrafPort = 0;
    int isagrafSlave = 0;
};
