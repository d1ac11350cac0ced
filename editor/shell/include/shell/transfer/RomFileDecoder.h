// The editor's side of the panel image codec's decoding: its driver
// functions, the upload password, and the readers of ROM files and USB
// folders (images/ImageReaders.h) bound to the codec and the graphics coder.
#pragma once

#include <string>

#include "pavimoshell_export.h"
#include "images/ImageReaders.h"

#include "sPROJECT.h"
#include "transfer/CodecCalls.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

// The codec's file name, found in the program folder only.
inline constexpr const char* kPanelImageCodecFile = "P32SAVEGET.DLL";

// What the editor gives the codec's decoding: its driver functions, the
// "Upload Protection" dialog of a protected image and the release of a
// refused project.
transfer::DecodeSettings EditorDecodeSettings();
// The editor's driver functions for the codec's encoding.
transfer::EncodeSettings EditorEncodeCallbacks();

// The image a panel sent on an upload (`length` bytes of a movable block
// the caller keeps), decoded like the image part of a ROM file.
HGLOBAL DecodeUploadedImage(HGLOBAL bytes, DWORD length);

// The readers of ROM files and USB folders as the editor runs them: the
// image decoded like an uploaded one (its messages shown, `reported` set
// once the codec was reached), the pictures through the graphics coder.
images::ImageReaders EditorImageReaders(bool& reported);
// The corrupted-project message for a file that gave no image.
void ShowProjectCorrupted();

// The plug-in that serves a protocol of an image being decoded, with its
// controller setup in `setup`. `flags` names a network entry by its key in
// bits 0-7 (high byte 0, or 0x10/0x20 with a key), else the source in bits
// 12-15: 0x1000 the first protocol (the current module), 0x8000 the internal
// controller (107, its setup from the image), 0xA000 the Forth controller
// (126), 0x4000 driver 222, any other the given driver. A network entry
// whose driver is `driver` is served by the current module. Null when no
// installed plug-in serves it; a module other than `current` is the
// caller's to free.
PAVIMOSHELL_EXPORT HMODULE ResolveProtocolDriver(const sPROJECT& project, WORD flags, uPLCSETUP& setup, WORD driver,
                                                 HMODULE current);
