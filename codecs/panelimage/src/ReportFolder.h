// The panel printer's report folder in the image (directory slot 84): a head,
// the printer settings, the time triggers and one part per report, each part
// kept inside one 32 KB page. The printer port settings also travel in
// project bytes 2-5, which the panel setup block carries.
#pragma once

#include "Image.h"
#include "ImageView.h"
#include "_sReportFolder.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The project's folder, null when it has none (all three folder markers 0)
// or its block is too small.
_sReportFolder* ProjectReportFolder(sPROJECT& project);

// Folder -> project bytes 2-5 (baud, data bits, parity, stop bits; port mode,
// line end, page end; page width; page length). Values outside their lists
// leave their bits as they are.
void CopyPrinterSettingsToProject(sPROJECT& project);

// The element at `cursor` (the head may move to the next page: the pass's
// element start follows it); `cursor` when the project has no folder.
// Sorts the project's triggers and stores the settings flag byte and the
// page fitting of the print records back into the project.
DWORD WriteReportFolder(sPROJECT& project, Image& image, DWORD cursor);

// A new folder with the defaults and the port settings of project bytes 2-5,
// marked present; null when memory runs out.
_sReportFolder* CreateReportFolder(sPROJECT& project);

// Upload: a new folder filled from the element at `position`. Every count,
// pointer and text is checked against the image; what does not fit is left
// out.
void ReadReportFolder(sPROJECT& project, const ImageView& image, DWORD position);

}  // namespace saveget
