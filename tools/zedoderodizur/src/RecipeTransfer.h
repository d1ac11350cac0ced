// The recipe upload and download workers: a panel's recipes between the
// panel (over the link, through its memory card or a USB stick) and a
// recipe text file. They report only through the status codes they post.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "Recipe.h"
#include "TransferJob.h"
#include "win32/types.h"

DWORD RecipeUploadThread(TransferJob* job);
DWORD RecipeDownloadThread(TransferJob* job);

// Reads one block of the description bank: (block number, count asked and
// read, destination, 3-byte status, 512-byte mode) -> 0 when done.
using DescriptionBlockReader = std::function<DWORD(DWORD block, DWORD* count, BYTE* destination, BYTE* status,
                                                   bool mode512)>;
// The description bank block by block into `buffer` (room for `size` bytes;
// `size` becomes the number of bytes received) until the panel marks the
// last block; 0 on success, else the failing block's result (3 without a
// transfer area). `read` stands in for the link in tests.
WORD ReadDescriptionBank(DWORD& size, BYTE* buffer, BYTE start, bool mode512, const DescriptionBlockReader& read = {});
// Reads the description from the panel into the recipe.
bool UploadRecipeDescription(CRecipe& recipe);

// Sends a file to the panel's file store under `name`; 0 when the panel
// took it. The panel gives the size it expects; a buffer smaller than that
// is refused.
DWORD SendPanelFile(const BYTE* buffer, DWORD size, const char* name);
// Reads the panel file `name` into a new movable block; its size, 0 (and a
// handle 0) on failure.
DWORD ReceivePanelFile(HGLOBAL* handle, const char* name);

// The protocol numbers that the application resource block names: first
// and second (0 when there is none).
std::array<BYTE, 2> ProtocolNumbers(const BYTE* applicationResource);
