// The SVG files of a panel's memory card: all of them fetched into a folder
// of the PC with a project file that names them, and the files a project
// file names sent back to a panel.
#pragma once

#include <string>

#include "TransferJob.h"
#include "win32/types.h"

// The name of the project file that an upload writes.
constexpr const char* kUploadedSvgProject = "uploaded.svg-proj";

DWORD SvgUploadThread(TransferJob* job);
// Asks for the folder, then fetches every card file whose name holds the
// extension (".SVG", case ignored) into it.
int UploadSvgFiles(int portIndex, const std::string& extension);
// Fetches into `folder` (no question); the status it posts at the end.
UINT UploadSvgFilesInto(int portIndex, const std::string& extension, const std::string& folder);
DWORD SvgDownloadThread(TransferJob* job);
