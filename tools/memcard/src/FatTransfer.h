// Copies between disk files and files of the FAT volume.
#pragma once

#include "afx/CFile.h"
#include "afx/CString.h"
#include "memcard/FatCard.h"
#include "memcard/MirSSFDCDevice.h"

namespace memcard {

// Copies the disk file from its current position into a new card file; a
// path in MIRAK\ whose folder is missing gets the folder. 4101 on any card failure.
void copyDiskToCard(CSSFDCInterface* device, CFile& file, const CString& path, DWORD base, DWORD total);
void copyCardToDisk(CFatCard& card, CFile& disk);

}  // namespace memcard
