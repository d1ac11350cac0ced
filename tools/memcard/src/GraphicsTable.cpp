#include "GraphicsTable.h"

namespace memcard::mirfs {

std::vector<BYTE> GraphicsTable::savedBytes() const {
    std::vector<BYTE> bytes(saved.size() * 4);
    for (std::size_t i = 0; i < saved.size(); ++i) putLe32(bytes.data() + 4 * i, saved[i]);
    return bytes;
}

bool LoadGraphicsTable(CMirSSFDCDevice& device, CSSFDCMainHeader& header, GraphicsTable& graphics) {
    CSSFDCHeaderFile file(device, header, kGraphicsTableFields);
    if (!file.Open(2)) return false;
    graphics.version = header.byte(H_GRAPHICS_VERSION) == 3 ? 3 : 2;
    graphics.glyphs = le16(file.m_data.data());
    graphics.indexEntries = header.byte(H_INDEX_ENTRIES);
    file.Open(7 * graphics.glyphs + 20);
    graphics.bitmaps = graphics.version == 3 ? header.at(H_BITMAPS)[0] << 8 | header.at(H_BITMAPS)[1]
                                             : le16(file.m_data.data() + 7 * graphics.glyphs + 16);
    const DWORD tableBytes = 7 * graphics.glyphs + 20 + kBitmapBytes * graphics.bitmaps;
    const DWORD savedWords = 2 * graphics.bitmaps + (graphics.version == 3 ? 7 : 4) + 1;
    if (graphics.version == 2) {
        file.Open(tableBytes + 4 * savedWords);
        graphics.table.assign(file.m_data.begin(), file.m_data.begin() + tableBytes);
        for (DWORD i = 0; i < savedWords; ++i) graphics.saved.push_back(le32(file.m_data.data() + tableBytes + 4 * i));
    } else {
        file.Open(tableBytes);
        graphics.table = file.m_data;
        CSSFDCHeaderFile pointers(device, header, kSavedPointerFields);
        if (!pointers.Open(4 * savedWords)) ThrowSSFDC(SSFDC_EOF_WHILE_READING);
        for (DWORD i = 0; i < savedWords; ++i) graphics.saved.push_back(le32(pointers.m_data.data() + 4 * i));
    }
    if (graphics.saved[0] != savedWords - 1) ThrowSSFDC(SSFDC_EOF_WHILE_READING);
    return true;
}

}  // namespace memcard::mirfs
