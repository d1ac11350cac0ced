// The two USB stick commands: "Dow&nload to USB" writes the project and, on
// request, new panel code files into the stick's "Mirak" folder;
// "Uploa&d from USB" reads a project back from it. The project files are the
// document's to write and read.
#pragma once

#include <string>

#include "pavimoimagesdialogs_export.h"
#include "win32/types.h"

namespace imagesdialogs {

// What the commands ask of the document.
class PAVIMOIMAGESDIALOGS_EXPORT UsbDocument {
public:
    virtual ~UsbDocument() = default;
    // Runs the download checks and the image builder into the folder (it
    // ends with a separator) and reports its own errors.
    virtual bool WriteUsbFiles(const std::string& folder) = 0;
    // Makes the project of the folder the document's project.
    virtual bool ReadFromUsb(const std::string& folder) = 0;
    // The panel model's first firmware type code.
    virtual int FirstFirmwareType() = 0;
};

// The USB download; `firmwareFolder` is the card program's `FWPath`.
PAVIMOIMAGESDIALOGS_EXPORT void DownloadToUsb(UsbDocument& document, const std::string& firmwareFolder, HWND owner, const char* caption);
// The USB upload: false when nothing was read.
PAVIMOIMAGESDIALOGS_EXPORT bool UploadFromUsb(UsbDocument& document, HWND owner);

// The panel code file names in the USB folder, by kind.
inline constexpr const char* kUsbCodeFileNames[] = {"BOOT.BIN", "FIRM.BIN", "MIPS.BIN", "MSER.BIN"};

}  // namespace imagesdialogs
