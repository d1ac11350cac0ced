/*
 * Holds one catalogue entry: its icon and its clipboard blocks, at most one per format when added
 * through SetData. Bitmaps, DIBs and global memory are copied into byte vectors on the way in, so
 * the callers keep their handles. Format names and numbers are converted both ways for the stored
 * list, and data file paths are derived from the catalogue's path.
 */
#include "mcat/CCatalogueOb.h"

#include <algorithm>
#include <cstdlib>

#include "mdutil/CDib.h"
#include "win32/clipformat.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"

CPalette* CCatalogueOb::ms_pPalette = nullptr;

namespace {

std::vector<BYTE> bytesOfBlock(HGLOBAL block) {
    if (!block) return {};
    const std::span<BYTE> bytes = win32::resolve(block, GlobalSize(block));
    return {bytes.begin(), bytes.end()};
}

std::vector<BYTE> packedOf(const CDib& dib) {
    // The handle made here belongs to this function, so it is freed once its bytes are copied.
    const HGLOBAL block = dib.MakeCFDIBHandle();
    std::vector<BYTE> bytes = bytesOfBlock(block);
    if (block) GlobalFree(block);
    return bytes;
}

std::vector<BYTE> packedOf(HBITMAP bitmap) {
    if (!bitmap) return {};
    CBitmap wrapper;
    wrapper.Attach(reinterpret_cast<HGDIOBJ>(bitmap));
    CDib dib;
    const BOOL made = dib.Init(nullptr, &wrapper, 0, 0, FALSE);
    // Lets go of the caller's bitmap before the wrapper is destroyed, because the wrapper's
    // destructor would delete it.
    wrapper.Detach();
    return made ? packedOf(dib) : std::vector<BYTE>{};
}

}  // namespace

// Cuts the extension off: "a.pca" gives "a". A dot counts only behind the last separator, so
// "C:\my.files\list" stays whole, and so does a path with neither, where both searches give -1.
CString CatalogueDataFolder(const CString& cataloguePath) {
    const int point = cataloguePath.ReverseFind('.');
    const int separator = std::max(cataloguePath.ReverseFind('\\'), cataloguePath.ReverseFind('/'));
    return point > separator ? cataloguePath.Left(point) : cataloguePath;
}

CCatalogueOb::CCatalogueOb(const CString& cataloguePath) : m_strCataloguePath(cataloguePath) {}

// An image that cannot be packed leaves the present icon as it was. The mask is optional and is
// stored empty when absent.
BOOL CCatalogueOb::SetIcon(const CDib& image, const CDib* mask, int size) {
    std::vector<BYTE> picture = packedOf(image);
    if (picture.empty()) return FALSE;
    SetIconBytes(std::move(picture), mask ? packedOf(*mask) : std::vector<BYTE>{}, size);
    return TRUE;
}

BOOL CCatalogueOb::SetIcon(HBITMAP colour, HBITMAP mask) {
    std::vector<BYTE> picture = packedOf(colour);
    if (picture.empty()) return FALSE;
    BITMAP described{};
    ::GetObject(reinterpret_cast<HGDIOBJ>(colour), sizeof described, &described);
    // The bitmap's width alone serves as the icon size.
    SetIconBytes(std::move(picture), packedOf(mask), described.bmWidth);
    return TRUE;
}

void CCatalogueOb::SetIconBytes(std::vector<BYTE> image, std::vector<BYTE> mask, int size) {
    m_icon = std::move(image);
    m_mask = std::move(mask);
    m_nIconSize = size;
}

// Copies the block, which stays the caller's to free. The description serves as the file
// extension; without one a DIB gets "bmp" and other formats "dat".
BOOL CCatalogueOb::CopyGlobalData(UINT format, HGLOBAL data, LPCSTR description) {
    if (!data || format == 0) return FALSE;
    Data block;
    block.format = format;
    block.formatName = FormatNameOf(format);
    block.extension = description && *description ? description : (format == CF_DIB ? "bmp" : "dat");
    block.bytes = bytesOfBlock(data);
    SetData(std::move(block));
    return TRUE;
}

void CCatalogueOb::SetData(Data data) {
    auto same = std::find_if(m_data.begin(), m_data.end(), [&](const Data& held) { return held.format == data.format; });
    if (same == m_data.end()) {
        m_data.push_back(std::move(data));
        return;
    }
    // The new block inherits the old one's file name, so the next save overwrites that file
    // instead of taking another number.
    data.fileName = same->fileName;
    *same = std::move(data);
}

// Null means the format is not held. The pointer leads into m_data, so it must not be kept across
// a call to SetData.
const std::vector<BYTE>* CCatalogueOb::GetData(UINT format) const {
    for (const Data& held : m_data)
        if (held.format == format) return &held.bytes;
    return nullptr;
}

// Empty for a bad index and for a block that has not been given a file name yet.
CString CCatalogueOb::GetDataFileName(int index) const {
    if (index < 0 || index >= static_cast<int>(m_data.size()) || m_data[index].fileName.empty()) return CString();
    return CatalogueDataFolder(m_strCataloguePath) + "\\" + m_data[index].fileName.c_str();
}

// Predefined formats have no registered name, so the lookup returns 0 and the number is used:
// CF_DIB becomes "#8".
std::string CCatalogueOb::FormatNameOf(UINT format) {
    char name[256] = {};
    if (GetClipboardFormatName(format, name, sizeof name) > 0) return name;
    return "#" + std::to_string(format);
}

// Reverses FormatNameOf, with 0 for names that cannot be used. "#8" gives 8, while "#", "#8x" and
// "#49152" (0xC000) give 0. A name without "#" is registered, which yields the existing number if
// the name is already known.
UINT CCatalogueOb::FormatOfName(const std::string& name) {
    if (name.empty()) return 0;
    if (name[0] != '#') return RegisterClipboardFormat(name.c_str());
    char* end = nullptr;
    const unsigned long number = std::strtoul(name.c_str() + 1, &end, 10);
    // Standard formats only: a registered number means nothing in another process.
    return (*end == '\0' && number > 0 && number < 0xC000) ? static_cast<UINT>(number) : 0;
}
