// CMirROM: reads the project a panel runs back into files: the used part of
// the project image (and the graphics image of a panel with a graphics
// bank), the whole project memory, or, for the family that keeps everything
// in one file, the combined image. Every outcome is posted as a status.
#pragma once

#include <cstdint>
#include <string>

#include "win32/types.h"

class CMirROM {
public:
    virtual ~CMirROM() = default;

    int UploadImage(const std::string& imagePath, const std::string& graphicsPath, const std::string& unused);
    int UploadMemory(const std::string& imagePath, const std::string& graphicsPath);
    int UploadCombined(const std::string& imagePath);

    // The image's size with its check bytes from the end pointer of its
    // first 37 bytes; 0 for page 0, offset 0.
    static std::uint32_t ImageSize(const BYTE* header);
    // The graphics image's size from the first bytes of its bank.
    static std::uint32_t GraphicsSize(const BYTE* header);
    static bool IsUploadProtected(const BYTE* identification);
};

// Reads the identification; while the panel's project is protected asks
// for the password (the dialog) and hands it to the panel. False after
// posting the reason (1070, or 1410 when the user gave up).
bool UnlockProjectUpload(BYTE* identification);
