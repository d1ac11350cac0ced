// A simulated card panel set up to take the project under test, and the
// parts of a card image that differ between two downloads of one project.
#pragma once

#include <cstddef>
#include <optional>

#include "model/chunks/ProjectChunks.h"
#include "sPROJECT.h"
#include "simpanel/SimPanel.h"

namespace shelltest {

// Bytes 1 to 7 of a card panel's image: the download's stamp.
inline constexpr std::size_t kCardStampEnd = 8;
// Where a card panel keeps its project.
inline constexpr BYTE kCardLocation = 6;

// The protocol the project is made for.
inline BYTE protocolOf(const sPROJECT& project) { return reinterpret_cast<const BYTE*>(&project)[81]; }

// A card panel of the project's firmware and display that may run its
// protocol: the identification it answers with.
inline simpanel::Bytes cardPanelFor(simpanel::SimPanel& panel, const sPROJECT& project) {
    const BYTE* block = model::GetPanelModelBlock(project);
    simpanel::Bytes identification(65, 0);
    identification[1] = block != nullptr ? block[6] : 0;
    identification[2] = block != nullptr ? block[7] : 0;
    identification[15] = 'p';
    identification[16] = 128;  // a 2 MB card
    identification[17] = 23;   // 512-byte packets
    identification[18] = 64;
    identification[31] = project.targetSetup.displayType;
    panel.setIdentification(identification);
    panel.setApplicationResource(simpanel::Bytes(64, 0));
    const BYTE protocol = protocolOf(project);
    simpanel::Bytes map(35, 0);
    map[2 + protocol / 8] = static_cast<BYTE>(1 << (protocol % 8));
    unsigned sum = 0;
    for (int i = 2; i <= 33; ++i) sum += map[i];
    map[34] = static_cast<BYTE>(sum);
    panel.setConfigurationBlock(19, 64, map);
    return identification;
}

// The same as a colour touch panel with pixel graphics, of the project's
// model; with the card file system (a firmware type above 57, 'H'), without
// which the panel takes no project of a colour touch model, its card is
// large and empty.
inline simpanel::Bytes colourTouchCardPanelFor(simpanel::SimPanel& panel, const sPROJECT& project,
                                               bool cardFileSystem) {
    simpanel::Bytes identification = cardPanelFor(panel, project);
    const BYTE* block = model::GetPanelModelBlock(project);
    identification[5] = 3;
    identification[33] = 2;
    identification[34] = 0x02;
    identification[38] = 1;
    const WORD code = block != nullptr ? static_cast<WORD>(block[4] | block[5] << 8) : 0;
    identification[60] = static_cast<BYTE>(code & 0xFF);
    identification[61] = static_cast<BYTE>(code >> 8 & 0x0F);
    if (cardFileSystem) identification[3] = 'H';
    panel.setIdentification(identification);
    simpanel::Bytes card(30, 0);
    card[13] = 1;
    card[14] = 2;  // 65535 units of 512 bytes free
    card[16] = 0xFF;
    card[17] = 0xFF;
    for (const int at : {18, 22, 26}) card[at] = 1;
    panel.setCardProperties(card);
    panel.setListing(137, simpanel::Bytes{0});
    return identification;
}

// Where in the card bank the element that the image's directory names at
// `slot` (a byte offset into the directory) starts: the directory and the
// element are found through their far pointers (a page from 1, an offset
// in that page's 32 KB), the directory's at image byte 25. None when a
// pointer is empty or points past the bank.
inline std::optional<std::size_t> cardElementStart(const simpanel::Bytes& bank, std::size_t slot) {
    constexpr std::size_t kPrefix = 36, kDirectory = 25;
    const auto far = [&](std::size_t at) -> std::optional<std::size_t> {
        at += kPrefix;
        if (at + 3 > bank.size() || bank[at] == 0) return std::nullopt;
        return (bank[at] - 1u) * 0x8000u + (bank[at + 1] | bank[at + 2] << 8);
    };
    const std::optional<std::size_t> directory = far(kDirectory);
    const std::optional<std::size_t> element = directory ? far(*directory + slot) : std::nullopt;
    if (!element || kPrefix + *element >= bank.size()) return std::nullopt;
    return kPrefix + *element;
}

// The card image with the download's stamp in its prefix, the encoding time
// (bytes 4-10 of the project information block) and the checksum trailer
// (from the end-of-data pointer) blanked: what two downloads of one project
// share.
inline simpanel::Bytes withoutStamps(simpanel::Bytes bytes) {
    constexpr std::size_t kPrefix = 36, kEndOfData = 34;
    if (bytes.size() < kPrefix + kEndOfData + 3) return bytes;
    for (std::size_t i = 1; i < kCardStampEnd; ++i) bytes[i] = 0;
    BYTE* image = bytes.data() + kPrefix;
    const std::size_t size = bytes.size() - kPrefix;
    const std::size_t info = image[0] | image[1] << 8;
    for (std::size_t i = info + 4; i < info + 11 && i < size; ++i) image[i] = 0;
    const std::size_t page = image[kEndOfData];
    const std::size_t trailer =
        page == 0 ? size : (page - 1) * 0x8000 + (image[kEndOfData + 1] | image[kEndOfData + 2] << 8);
    for (std::size_t i = trailer; i < size; ++i) image[i] = 0;
    return bytes;
}

}  // namespace shelltest
