// Writes the corpus of the page-object archive reader: archives of the page
// objects the editor copies, as its copy writes them, one of them for every
// touch kind, and a bitmap with its picture and a black transparent colour.
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "model/pages/BitmapData.h"
#include "model/text/StaticText.h"
#include "model/fields/DynGraphicField.h"
#include "model/touch/TimeBoxData.h"
#include "pageview/clipboard/ObjectClipboard.h"
#include "win32/memory.h"

namespace {

// Writes one archive as one corpus file. The stream is binary so that no byte is changed as a line
// end, and the chunks are only read through their pointers.
void Write(const std::filesystem::path& folder, const std::string& name, const CObDataChunkVector& chunks,
           bool graphic) {
    const std::vector<BYTE> bytes = WriteChunkArchive(chunks, {6, 8, graphic});
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A 2 x 2 picture of 24 bits per pixel, rows padded to 4 bytes.
HGLOBAL SmallDib() {
    // 40 bytes of header and 16 of pixels: a row is 2 x 3 = 6 bytes, padded to 8, and there are
    // two rows.
    std::array<BYTE, 40 + 16> dib{};
    // Header size, width and height fill the first 12 bytes. Planes, bit depth and image size
    // follow at offsets 12, 14 and 20. The compression field at 16 stays zero, which means
    // uncompressed.
    const LONG header[] = {40, 2, 2};
    std::memcpy(dib.data(), header, sizeof header);
    const WORD planes = 1, bits = 24;
    std::memcpy(dib.data() + 12, &planes, 2);
    std::memcpy(dib.data() + 14, &bits, 2);
    const DWORD imageSize = 16;
    std::memcpy(dib.data() + 20, &imageSize, 4);
    std::fill(dib.begin() + 40, dib.end(), BYTE{0x7F});
    // A movable block is only a handle, so it must be locked to get an address and unlocked after
    // the copy.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    if (void* at = GlobalLock(block)) {
        std::memcpy(at, dib.data(), dib.size());
        GlobalUnlock(block);
    }
    return block;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // The vectors below hold the addresses of these locals, so the objects must outlive each Write
    // call.
    CStaticText text;
    CTTFText trueType;
    CTimeBoxData box;
    CDynGraphicField graphic;
    trueType.SetRectExact({12, 16, 60, 32});
    Write(folder, "text", CObDataChunkVector{&text}, false);
    Write(folder, "truetype", CObDataChunkVector{&trueType}, true);
    Write(folder, "timebox", CObDataChunkVector{&box}, true);
    Write(folder, "graphic", CObDataChunkVector{&graphic}, false);
    Write(folder, "mixed", CObDataChunkVector{&text, &trueType, &box}, true);
    // An archive with no objects, which covers a count of zero.
    Write(folder, "empty", CObDataChunkVector{}, false);
    // Created before the bitmap, and so destroyed after it.
    ModelEnvironment environment;
    CBitmapData bitmap;
    bitmap.InitObject();
    bitmap.SetDibHandle(SmallDib());
    bitmap.SetBitmapName("CORPUS");
    bitmap.SetRectExact({8, 8, 10, 10});
    bitmap.SetColour5(0, COLOUR5_MODE_VALUE);
    Write(folder, "bitmap", CObDataChunkVector{&bitmap}, true);
    // The last kind is included. Each object belongs to its smart pointer and is freed at the end
    // of its round, after its archive is written.
    for (int kind = 0; kind <= model::kLastTouchKind; ++kind) {
        auto touch = NewTouchObjectOfClass(kind);
        touch->SetRectExact({6, 8, 30, 24});
        touch->SetText(0, "Touch");
        Write(folder, "touch-" + std::to_string(kind), CObDataChunkVector{touch.get()}, true);
    }
    return 0;
}
