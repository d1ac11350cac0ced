// Small controller tables written between the alarms and the recipes: the
// extra reserved data area record ("MBOX") and the table of 16-byte records.
#pragma once

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The extra reserved data area: its two option bytes, the data descriptor
// and the controller address; `cursor` when the project has no such area or
// its address cannot be converted.
DWORD WriteExtraAreaRecord(sPROJECT& project, Image& image, DWORD cursor);
// Upload: the project's 108-byte record; its address stays empty when no
// plug-in converts it back.
void DecodeExtraAreaRecord(sPROJECT& project, const ImageView& image, DWORD element);

// The double-protocol values (17 bytes): the value, and values 2 and 3 when
// the second switch is on; absent while the project's flag is clear.
DWORD WriteDoubleProtocolValues(sPROJECT& project, Image& image, DWORD cursor);
void DecodeDoubleProtocolValues(sPROJECT& project, const ImageView& image, DWORD element);

// The table, kept inside one page; `cursor` when the project has no records.
DWORD WriteRecordTable16(sPROJECT& project, Image& image, DWORD cursor);
// Fills the record offsets of the table at `start`.
void FixRecordTable16Offsets(Image& image, DWORD start);
// Upload: the records the table at `element` lists, those that lie in the image.
void DecodeRecordTable16(sPROJECT& project, const ImageView& image, DWORD element);
// The setup word element: 4 zero bytes and the project's setup word;
// absent when that word is 0.
DWORD WriteSetupWord(sPROJECT& project, Image& image, DWORD cursor);
void DecodeSetupWord(sPROJECT& project, const ImageView& image, DWORD element);

}  // namespace saveget
