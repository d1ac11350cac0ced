// The decoders of the settings, protocols and head tables of an uploaded
// image: each rebuilds one element into the new project.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ImageView.h"
#include "UploadFields.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// What the decoding pass knows about the image while it runs.
struct UploadState {
    const UploadCallbacks* callbacks = nullptr;
    const BYTE* panelCapability = nullptr;
    DWORD panelSetup = 0;      // linear offset of the panel setup block
    WORD protocol = 0;         // panel setup byte 24
    WORD ownNode = 0;
    DWORD addressLength = 10;  // panel setup byte 26
    BYTE networkMode = 0;
    WORD firmwareVersion = 0;
    bool translationActive = false;
    bool event8 = false;  // a decoded list of key event 8 holds an action
    // Byte 11 of every alarm entry of the acknowledge and full forms, per
    // block: the only place that carries bit 12 of an attribute set's flags.
    std::vector<std::vector<BYTE>> alarmFlagBytes;
    BYTE translation[256] = {};
    // Every block the pass made for the new project, with the serial that
    // tells it from a later block at the same address.
    std::vector<std::pair<VADDR, std::uint64_t>> blocks;
};

UploadState& CurrentUpload();

// How many bytes of an image address of length `a` are read: the node and
// tag bytes 10-13 only in the 14-byte form.
DWORD AddressBytesRead(DWORD a);

// A zeroed block of the codec's allocator; 0 when it cannot be had.
VADDR AllocateForProject(DWORD size);
// A zeroed block of the host allocator with `size` bytes of `source` (null: none).
VADDR CopyForProject(const BYTE* source, DWORD size);
// A zeroed movable global block; 0 when it cannot be had.
HGLOBAL AllocateGlobalForProject(SIZE_T size);
// A block made outside the helpers above (a bitmap), given back with the
// others after a fault.
void RememberForProject(VADDR block);
// After a fault: gives back every block the pass made that is still alive,
// the project's string folder and the project record itself.
void FreeDecodedProject(HGLOBAL project);

// The plain length-prefixed text that the far pointer at `farPosition` names,
// entered into the project's string folder; 0 for none.
WORD PlainTextAt(sPROJECT& project, const ImageView& image, DWORD farPosition);
void DecodeTitle(sPROJECT& project, const ImageView& image, DWORD block);
void DecodePanelSetupFirstHalf(sPROJECT& project, const ImageView& image, DWORD s);
void DecodePanelSetupSecondHalf(sPROJECT& project, const ImageView& image, DWORD s);
void DecodeNetworkBlock(sPROJECT& project, const ImageView& image, const DWORD* element);
void DecodeTransferSetup(sPROJECT& project, const ImageView& image, DWORD element);
void DecodePanelInfo(sPROJECT& project, const ImageView& image, const DWORD* element);
void DecodePasswordTable(sPROJECT& project, const ImageView& image, DWORD element);
void DecodePasswordTimeout(sPROJECT& project, const ImageView& image, DWORD element);
void DecodeCharacterDefinitions(sPROJECT& project, const ImageView& image, DWORD element);
void DecodeByteStrings(sPROJECT& project, const ImageView& image, DWORD element);
void DecodeTextList(sPROJECT& project, const ImageView& image, DWORD element);
// element null: no language element (one language).
void DecodeLanguageTable(sPROJECT& project, const ImageView& image, const DWORD* element);
void DecodeModemStrings(sPROJECT& project, const ImageView& image, DWORD element);

}  // namespace saveget
