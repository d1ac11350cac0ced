// What the pass writes last behind the directory: the binding table of the
// page objects bound to controller data, the text table, the object binding
// block (per object its colour, binding number, variable number and text
// record) and the list block copied as the editor keeps it; and their upload.
#pragma once

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

inline constexpr DWORD kTextRecordSize = 97;
inline constexpr DWORD kListBlockRecordSize = 12;

// The binding table: a u32 count, then one binding entry per bound object of
// the page lists and of all ten special lists. Stores each object's binding or
// variable number into the project's object binding list.
DWORD WriteBindingTable(sPROJECT& project, Image& image, DWORD cursor);
// Store the number into the first object binding record of `objectNumber`;
// nothing when the project has none.
void SetBindingNumber(sPROJECT& project, DWORD objectNumber, DWORD binding);
void SetVariableNumber(sPROJECT& project, DWORD objectNumber, WORD variable);

// Each returns the offset after its element, or `cursor` when it is absent.
DWORD WriteTextTable(sPROJECT& project, Image& image, DWORD cursor);
DWORD WriteObjectBindingBlock(sPROJECT& project, Image& image, DWORD cursor);
DWORD WriteListBlock(sPROJECT& project, Image& image, DWORD cursor);

// `textTable` is the image's text table (0: none), whose records key 5 names.
void DecodeObjectBindingList(sPROJECT& project, const ImageView& image, DWORD element, DWORD textTable = 0);
void DecodeTextTable(sPROJECT& project, const ImageView& image, DWORD element);
void DecodeListBlock(sPROJECT& project, const ImageView& image, DWORD element);

}  // namespace saveget
