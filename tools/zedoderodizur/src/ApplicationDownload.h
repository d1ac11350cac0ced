// The download of a whole panel application from one project folder: the
// panel code, the project and graphics images, the font ROMs, the SVG
// project, the graphics, alarm-icon and TrueType files and the default
// recipe, one step after the other, after the card has been cleaned.
#pragma once

#include <string>
#include <vector>

#include "TransferJob.h"
#include "win32/types.h"

DWORD ApplicationDownloadThread(TransferJob* job);
// Sends a font ROM file (its card file number in byte 1, the data from
// byte 4); false when it could not be read or sent.
bool DownloadFontRom(const std::string& path);
// Deletes the card's files of these extensions inside a connection of its own.
bool DeleteCardFilesInOwnConnection(int portIndex, const std::vector<std::string>& extensions);
