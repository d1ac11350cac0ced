// The controller-to-controller transfer jobs of the image (directory slot
// 21): per job a head, its read entry and its write entries, each entry a data
// descriptor, its kind, its conversion codes and the controller address the
// plug-in of its node converts. The element is kept inside one page and
// reaches its jobs and entries through in-page offsets.
#pragma once

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// `cursor` when the project has no jobs or an address cannot be converted
// (the whole element is left out then).
DWORD WriteTransferJobs(sPROJECT& project, Image& image, DWORD cursor);
// Fills the offsets of the jobs and their entries of the element at `start`.
void FixTransferJobOffsets(Image& image, DWORD start);
// Upload: the jobs that lie whole in the image, until an address cannot be
// converted back.
void DecodeTransferJobs(sPROJECT& project, const ImageView& image, DWORD element);

}  // namespace saveget
