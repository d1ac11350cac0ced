// Fuzz target for the graphics file reader behind GetProject. Input: byte 0
// bit 0 the pixel format, bit 1 a colour project; byte 1 the number of
// picture records (0-15); bytes 2 and 3 the font's cell width and height;
// then the graphics file. The file sits in a global block of its exact size,
// so the sanitizer sees any read past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GraphicsReader.h"
#include "ProjectPictures.h"
#include "win32/memory.h"

namespace {

constexpr std::size_t kHead = 4;

HGLOBAL blockWith(std::size_t size) { return GlobalAlloc(GHND, size ? size : 1); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHead) return 0;
    const std::size_t liveBefore = win32::liveBlockCount();
    const bool pixelFormat = data[0] & 1;
    const WORD records = data[1] & 0x0F;

    const HGLOBAL root = blockWith(sizeof(sPROJECT));
    auto* project = win32::resolveAs<sPROJECT>(root);
    reinterpret_cast<BYTE*>(project)[projectrecord::kColourProject] = (data[0] >> 1) & 1;
    const HGLOBAL font = blockWith(44);
    win32::resolve(font)[37] = data[2];
    win32::resolve(font)[36] = data[3];
    project->graphicFont = font;
    const HGLOBAL first = blockWith(xsg::kPictureEntrySize * records);
    const HGLOBAL second = blockWith(xsg::kPictureEntrySize * records);
    project->bitmapTable = {records, records, first, second};

    const HGLOBAL file = blockWith(size - kHead);
    if (size > kHead) std::memcpy(win32::resolve(file).data(), data + kHead, size - kHead);
    const auto bytes = win32::resolve(file).first(size - kHead);
    std::uint8_t palettes[64 + 1024 + 32] = {};
    xsg::DecodeGraphics(bytes, *project, {{palettes, 64}, {palettes + 64, 1024}, {palettes + 1088, 32}}, pixelFormat);

    for (WORD i = 0; i < records; ++i) {
        HGLOBAL picture = 0;
        std::memcpy(&picture, win32::resolve(first).data() + i * xsg::kPictureEntrySize + xsg::kEntryPictureAt, 4);
        if (picture) GlobalFree(picture);
    }
    for (HGLOBAL block : {file, first, second, font, root}) GlobalFree(block);
    if (win32::liveBlockCount() != liveBefore) std::abort();  // a block of the reader was left behind
    return 0;
}
