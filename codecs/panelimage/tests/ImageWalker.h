// An independent reader of an encoded image's frame, written from the image
// format and not from the encoder: it walks the head, the directory, the
// project information and panel setup blocks and the checksum trailer, and
// lists every rule the image breaks.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "win32/types.h"

namespace savegettest {

struct WalkedImage {
    std::vector<std::string> faults;
    DWORD endOfData = 0;
    DWORD directory = 0;
    DWORD projectInfo = 0;
    DWORD panelSetup = 0;
    DWORD addressLength = 0;
    std::string projectName;
    std::string controllerName;
    DWORD parameterSets = 0;
    std::vector<DWORD> presentSlots;  // directory slot offsets that are not null
};

WalkedImage WalkImage(std::span<const BYTE> image);

}  // namespace savegettest
