// The SmartMedia media layer: the card programmer's pages as a disk of
// 512-byte sectors, with the SmartMedia physical format (spare areas, ECC,
// logical-to-physical block mapping) and the SmartMedia logical format (CIS,
// master boot record, FAT12 or FAT16 volume).
//
// One card at a time: the layer keeps one process-wide state, and the device
// set by SmMount or SmFormatCard serves every later call. A card read from a
// programmer is outside input: every field taken from it is checked.
#pragma once

#include "p32ssfdcapp_export.h"
#include "win32/types.h"

class CSSFDCInterface;

// Codes the layer answers.
enum SmError : int {
    SM_SUCCESS = 0,
    SM_ERR_WRITE_FAULT = 3,
    SM_ERR_HARDWARE = 4,
    SM_ERR_DATA_STATUS = 16,
    SM_ERR_UNCORRECTABLE = 17,
    SM_ERR_CORRECTED = 24,
    SM_ERR_OUT_OF_RANGE = 33,
    SM_ERR_WRITE_PROTECTED = 39,
    SM_ERR_NOT_SMARTMEDIA = 48,
    SM_ERR_FORMAT_CORRUPTED = 49,
    SM_ERR_NO_CARD = 58,
};

// Marks the media changed and identifies the card through `device`.
P32SSFDCAPP_EXPORT int SmMount(CSSFDCInterface* device);
P32SSFDCAPP_EXPORT int SmReadSectors(DWORD firstSector, DWORD count, BYTE* buffer);
P32SSFDCAPP_EXPORT int SmWriteSectors(DWORD firstSector, DWORD count, const BYTE* data);
// Erases the whole card and lays down the CIS and a FAT volume: 0, or 0xFFFF.
P32SSFDCAPP_EXPORT int SmFormatCard(CSSFDCInterface* device);
// Cylinders, heads and sectors per track of the card's logical format.
P32SSFDCAPP_EXPORT int SmGetGeometry(WORD* cylinders, WORD* heads, WORD* sectorsPerTrack);
