// Small services both directions of the image codec share: the application's
// allocator, length-prefixed strings, one language of a multi-language text,
// picture lookups and the status index counter.
#pragma once

#include <cstddef>
#include <string>

#include "sPROJECT.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/types.h"

namespace saveget {

// The allocator of blocks that the codec hands to the editor.
void SetCodecAllocator(APPFMALLOCPROC allocator);
APPFMALLOCPROC CodecAllocator();
// A block of the application's allocator holding a copy of the text; 0 when none.
VADDR CopyForApplication(const char* text);

// The zero-ended text at a block address, at most `cap` characters (a text
// without its end stops at its block's end); empty for no block.
std::string BlockText(VADDR address, std::size_t cap = 255);

// In place: length byte (capped at 255 or 80), then the characters. An empty
// text stays as it is.
void ToLengthPrefixed(char* text);
void ToLengthPrefixed80(char* text);
// In place: the characters move down and get a terminator.
void FromLengthPrefixed(char* buffer);

// One language of a text into out (at most maxLength - 1 characters). 0 when
// the string object cannot be built.
int ExtractLanguageText(const sPROJECT& project, const char* text, int language, int maxLength, char* out);
// The multi-language text with one language replaced, as a new block of the
// application's allocator; 0 when memory runs out.
VADDR MergeLanguageText(const sPROJECT& project, const char* multiText, const char* text, int language,
                        int maxLength);

// "Valve,12": cuts the text at the comma and returns 12. 0, text unchanged,
// without a comma inside the text.
int SplitNameAndNumber(char* text);

// The position from 1 of the picture in the second table; 0 for an empty
// name, 0xFFFF when none bears it. A null name takes the text of string
// folder entry `folderIndex`.
WORD FindPictureIndex(sPROJECT& project, WORD folderIndex, const char* name);
// Entry `index` (from 1) of the second picture table; null outside it.
BYTE* PictureEntryByIndex(const sPROJECT& project, WORD index);
// A 9-byte copy of the 8-byte name (application allocator), counting one
// more use of the first-table picture of that name; 0 for an empty name.
VADDR ReferencePictureName(sPROJECT& project, const BYTE* name);

// The status indices that field and touch records receive.
void ResetStatusIndexCounter();
WORD AlignStatusIndexCounter();
WORD NextStatusIndex();
WORD StatusIndexCounter();
// A status index for a field whose data type has one; 0xFFFF otherwise.
WORD StatusIndexForField(sPROJECT& project, tagFIELDREC& field);
// An information box when more than 2048 indices are in use.
void WarnStatusIndexCount();

}  // namespace saveget
