// The Forth program element: the bytes of the file the project names.
#pragma once

#include <string>

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The largest file that still fits one image page with the element's head.
inline constexpr DWORD kForthFileLimit = 32758;

// The element, kept inside one page; `cursor` (after a warning box, except
// when the project names no file) when the file cannot be taken.
DWORD WriteForthProgram(sPROJECT& project, Image& image, DWORD cursor);

// Upload: the program goes to "<program base name>.fsm" in the user's data
// folder (never beside the program); the project's Forth record names it
// when the whole file was written.
void DecodeForthProgram(sPROJECT& project, const ImageView& image, DWORD element);
// The file an uploaded program is written to.
std::string UploadedForthPath();

}  // namespace saveget
