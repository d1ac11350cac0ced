#include "RomFile.h"

#include <cstring>

#include "DeviceShared.h"

namespace memcard::mirfs {

namespace {

// Reads the file's bytes in order; a section that runs past the end gives 4114.
class SectionReader {
public:
    explicit SectionReader(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}
    const BYTE* take(ULONGLONG count) {
        if (count > m_bytes.size() - m_at) ThrowSSFDC(SSFDC_BINARY_TOO_SMALL);
        const BYTE* at = m_bytes.data() + m_at;
        m_at += std::size_t(count);
        return at;
    }
    std::vector<BYTE> bytes(ULONGLONG count) {
        const BYTE* at = take(count);
        return {at, at + count};
    }
    void into(BYTE* target, DWORD count) { std::memcpy(target, take(count), count); }
    std::size_t position() const { return m_at; }

private:
    const std::vector<BYTE>& m_bytes;
    std::size_t m_at = 0;
};

void readGraphics(SectionReader& rom, RomGraphics& out) {
    rom.into(out.head, kGraphicsHeaderBytes);
    GraphicsTable& graphics = out.graphics;
    graphics.indexEntries = out.head[20];
    graphics.version = graphics.indexEntries != 0 ? 3 : 2;
    const BYTE* count = rom.take(2);
    graphics.glyphs = le16(count);
    graphics.table.assign(count, count + 2);
    const std::vector<BYTE> glyphPart = rom.bytes(7ull * graphics.glyphs + 18);
    graphics.table.insert(graphics.table.end(), glyphPart.begin(), glyphPart.end());
    graphics.bitmaps =
        graphics.version == 3 ? le16(out.head + 21) : le16(graphics.table.data() + 7 * graphics.glyphs + 16);
    const std::vector<BYTE> descriptors = rom.bytes(ULONGLONG(kBitmapBytes) * graphics.bitmaps);
    graphics.table.insert(graphics.table.end(), descriptors.begin(), descriptors.end());

    out.index = rom.bytes(ULONGLONG(graphics.bitmaps) * graphics.indexEntries * 2);
    out.glyphSet = rom.bytes(graphics.glyphSetSize());
    out.huffman.resize(graphics.bitmaps);
    for (DWORD i = 0; i < graphics.bitmaps; ++i)
        if (le32(graphics.bitmap(i) + BM_HUFFMAN) != 0) out.huffman[i] = rom.bytes(kHuffmanBytes);
    out.bodies.resize(graphics.bitmaps);
    for (DWORD i = 0; i < graphics.bitmaps; ++i) out.bodies[i] = rom.bytes(graphics.bodySize(i));
    out.checksum = rom.bytes(le32(out.head + 12));
}

}  // namespace

RomContents ReadRomFile(CFile& file, ULONGLONG capacity) {
    const ULONGLONG length = file.GetLength();
    if (length > capacity) ThrowSSFDC(SSFDC_NO_FREE_SPACE);
    RomContents rom;
    rom.bytes.resize(std::size_t(length));
    file.SeekToBegin();
    if (file.Read(rom.bytes.data(), UINT(length)) != length) ThrowSSFDC(SSFDC_BINARY_TOO_SMALL);
    SectionReader reader(rom.bytes);
    reader.into(rom.applicationDescriptor, kDescriptorBytes);
    rom.application = reader.bytes(le32(rom.applicationDescriptor + 8));
    reader.into(rom.projectDescriptor, kDescriptorBytes);
    rom.project = reader.bytes(le32(rom.projectDescriptor + 8));
    rom.graphicsStart = DWORD(reader.position());
    // A project without graphics ends its file here.
    rom.hasGraphics = rom.graphicsStart < rom.bytes.size();
    if (rom.hasGraphics) readGraphics(reader, rom.graphics);
    return rom;
}

}  // namespace memcard::mirfs
