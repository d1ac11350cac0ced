// The time to draw one page picture of a synthetic project of 1,000 pages of
// 80 x 32 cells, each with 10 pictures, 40 data fields and 20 touch objects.
// Run the release build: build/release/bin/rpproject_PagePictureBench
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "ProjectFixture.h"
#include "TouchRecordReaderForm.h"
#include "rpproject/CProject.h"
#include "glyphs/FonWriter.h"
#include "testsupport/TempFolder.h"
#include "win32/messagebox.h"
#include "win32ui/application.h"
#include "win32ui/gdi.h"

namespace {

using namespace projectrecord;

constexpr int kPageTotal = 1000, kColumns = 80, kRows = 32;
constexpr int kPicturesPerPage = 10, kFields = 40, kTouches = 20;

// Copies bytes because record offsets such as 9, 45 and 23 are not aligned. The type given by the
// caller fixes how many bytes are written.
template <typename T>
void put(BYTE* at, std::size_t offset, T value) {
    std::memcpy(at + offset, &value, sizeof value);
}

// Each of the three building methods writes its records and then enters their address and count in
// the image. They can run in any order, but have to be done before the project is bound. The image
// is held by reference and must outlive this object.
class SyntheticProject {
public:
    explicit SyntheticProject(rptest::BareProject& image) : image_(image) {}

    // The bytes are copied as they are now, so a record has to be complete, with the addresses of
    // its inner blocks filled in, before it is passed. The vector can be dropped or reused
    // afterwards.
    VADDR blockOf(const std::vector<BYTE>& bytes) {
        const VADDR block = image_.block(bytes.size());
        std::memcpy(image_.bytes(block), bytes.data(), bytes.size());
        return block;
    }
    // A run-length string of the page: every cell a plain byte.
    VADDR pageString(int page, int kind) {
        // Four bytes of length, 2,560, and then one byte for each cell. Kind 1 shifts the letters
        // by the page number, so page 0 starts with A and page 1 with B; the other kinds fill the
        // whole page with one value.
        std::vector<BYTE> s(4 + kColumns * kRows);
        put<DWORD>(s.data(), 0, kColumns * kRows);
        for (int i = 0; i < kColumns * kRows; ++i)
            s[4 + i] = static_cast<BYTE>(kind == 1 ? 'A' + (i + page) % 26 : kind == 2 ? 0xF1 : 0);
        return blockOf(s);
    }
    std::vector<BYTE> fields() {
        std::vector<BYTE> all(111 * kFields, 0);
        for (int f = 0; f < kFields; ++f) {
            BYTE* r = all.data() + 111 * f;
            r[0] = static_cast<BYTE>(f % kRows);
            // The column stays below 72, so a field 6 cells wide ends inside the 80 columns.
            // Fields 32 to 39 reuse rows 0 to 7, but 8 columns further right, and so do not
            // overlap the first ones.
            r[1] = static_cast<BYTE>((f * 7) % (kColumns - 8));
            r[2] = 6;
            r[3] = 1;
            // Fields 0, 10, 20 and 30 get kind 3 and the other 36 get kind 2.
            r[4] = f % 10 == 0 ? 3 : 2;
            r[6] = static_cast<BYTE>(f % 5 == 0 ? 3 : 0);
            r[7] = 1;
            r[8] = 2;
        }
        return all;
    }
    void pages() {
        std::vector<BYTE> records(76 * kPageTotal, 0);
        // All pages point to this one field array, while their three strings are made anew for
        // each page.
        const VADDR fieldBlock = blockOf(fields());
        for (int p = 0; p < kPageTotal; ++p) {
            BYTE* r = records.data() + 76 * p;
            put<DWORD>(r, 45, pageString(p, 1));
            put<DWORD>(r, 56, pageString(p, 0));
            put<DWORD>(r, 62, pageString(p, 2));
            put<WORD>(r, 50, kFields);
            put<DWORD>(r, 52, fieldBlock);
        }
        image_.setWord(kPageCount, kPageTotal);
        image_.setDword(kPages, blockOf(records));
    }
    // Ten 16 x 16 pictures of 8 bits, each placed once on every page.
    void pictures() {
        // Header, 256 palette entries of 4 bytes and 256 pixels. A row of 16 one-byte pixels is
        // already a multiple of four, so the bitmap needs no padding.
        std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + 256 * 4 + 16 * 16, 0);
        BITMAPINFOHEADER h{};
        h.biSize = sizeof h;
        h.biWidth = 16;
        h.biHeight = 16;
        h.biPlanes = 1;
        h.biBitCount = 8;
        std::memcpy(dib.data(), &h, sizeof h);
        // Multiplying by 0x010101 repeats the index in the three colour bytes, which gives a grey
        // ramp. The pixels then use each entry once.
        for (int i = 0; i < 256; ++i) put<DWORD>(dib.data(), sizeof h + 4 * i, static_cast<DWORD>(i * 0x010101));
        for (int i = 0; i < 256; ++i) dib[sizeof h + 1024 + i] = static_cast<BYTE>(i);
        std::vector<BYTE> pictures(31 * kPicturesPerPage, 0), variants(31 * kPicturesPerPage, 0);
        for (int i = 0; i < kPicturesPerPage; ++i) {
            BYTE* picture = pictures.data() + 31 * i;
            // The limit of 9 keeps the name and its terminator in front of the address at offset
            // 9.
            std::snprintf(reinterpret_cast<char*>(picture), 9, "PIC%d", i);
            put<DWORD>(picture, 9, blockOf(dib));
            put<WORD>(picture, 21, 1);
            std::vector<BYTE> uses(14 * kPageTotal, 0);
            for (int p = 0; p < kPageTotal; ++p) {
                BYTE* use = uses.data() + 14 * p;
                put<WORD>(use, 0, 100);
                put<WORD>(use, 4, static_cast<WORD>(p));
                // Pictures stand 8 columns apart and step down 3 rows at a time; the last one
                // lands at column 72, row 27.
                put<DWORD>(use, 6, static_cast<DWORD>(i * 8));
                put<DWORD>(use, 10, static_cast<DWORD>(i * 3 % kRows));
            }
            BYTE* variant = variants.data() + 31 * i;
            std::snprintf(reinterpret_cast<char*>(variant), 16, "PIC%d_V", i);
            put<WORD>(variant, 17, 6);
            put<WORD>(variant, 19, 3);
            put<WORD>(variant, 21, kPageTotal);
            put<DWORD>(variant, 23, blockOf(uses));
        }
        image_.setWord(kPictureCount, kPicturesPerPage);
        image_.setDword(kPictures, blockOf(pictures));
        image_.setDword(kPictureUses, blockOf(variants));
    }
    // Twenty push buttons of the object-oriented kind on every page.
    void touches() {
        namespace c = touchreader::common;
        std::vector<VADDR> records;
        for (int t = 0; t < kTouches; ++t) {
            // The length is looked up for kind 2, the same kind that is written into the record
            // below, so the two have to change together.
            std::vector<BYTE> r(touchreader::kRecordLengths[2], 0);
            r[c::kKind] = 2;
            r[c::kStyle] = static_cast<BYTE>(t % 7);
            // Positions count from one. The remainders keep the 4 x 2 button inside the page: the
            // largest column is 73 and the largest row 28.
            put<DWORD>(r.data(), c::kColumn, static_cast<DWORD>(1 + (t * 4) % (kColumns - 4)));
            put<DWORD>(r.data(), c::kRow, static_cast<DWORD>(1 + (t * 3) % (kRows - 2)));
            put<DWORD>(r.data(), c::kColumns, 4);
            put<DWORD>(r.data(), c::kRows, 2);
            put<WORD>(r.data(), c::kColours, 8);
            put<WORD>(r.data(), c::kColours + 2, 15);
            records.push_back(blockOf(r));
        }
        std::vector<BYTE> pointers(4 * kTouches);
        for (int t = 0; t < kTouches; ++t) put<DWORD>(pointers.data(), 4 * t, records[t]);
        // The twenty buttons exist once, and every page entry refers to this same list.
        const VADDR list = blockOf(pointers);
        std::vector<BYTE> entries(10 * kPageTotal, 0);
        for (int p = 0; p < kPageTotal; ++p) {
            put<WORD>(entries.data() + 10 * p, 2, static_cast<WORD>(p));
            put<WORD>(entries.data() + 10 * p, 4, kTouches);
            put<DWORD>(entries.data() + 10 * p, 6, list);
        }
        std::vector<BYTE> block(66, 0);
        put<WORD>(block.data(), 6, 3);
        put<WORD>(block.data(), 56, kPageTotal);
        put<DWORD>(block.data(), 58, blockOf(entries));
        image_.setDword(kObjectFlags, 1);
        image_.setDword(kTouchDescriptor, blockOf(block));
    }

private:
    rptest::BareProject& image_;
};

}  // namespace

int main(int argc, char** argv) {
    // Fewer pages to draw may be named; the project always has 1,000.
    const int drawn = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, kPageTotal) : kPageTotal;
    win32::ensureGuiApplication();
    // Answers message boxes at once, so that none can stop the run waiting for a user.
    win32::setMessageBoxPresenter([](const win32::MessageBoxRequest&) { return 1; });
    // Declared before the project and therefore destroyed after it, so the font file exists for as
    // long as the project does.
    testsupport::TempFolder folder;
    const std::string ini = (folder.path() / "Displays32.ini").string();
    // The stream is a temporary that closes at the end of the statement, so the file is fully
    // written before the models are loaded from it. The font name and the 8 x 16 cell match the
    // font file written next.
    std::ofstream(ini) << "[Panel Model]\nColor 80=DTYPE40\n[DTYPE40]\nColumns=80\nRows=32\nCharWidth=8\nCharHeight=16\n"
                          "Font=BENCH\n";
    glyphs::FonFontSpec font;
    font.width = 8;
    font.height = 16;
    // Binary mode keeps newline bytes in the font data from being translated.
    std::ofstream(folder.path() / "BENCH.FON", std::ios::binary) << glyphs::writeFon({{font}}).bytes;

    rptest::BareProject image;
    image.setByte(kOptionByte7, 40);
    image.setByte(kTransferOptions, 0x40);
    SyntheticProject synthetic(image);
    synthetic.pages();
    synthetic.pictures();
    synthetic.touches();
    CProject project;
    CDisplaysInfo::SetDisplaysIniPath(ini.c_str());
    project.GetDisplayInfo()->LoadModels();
    project.displayFontFolder = (folder.path().string() + "/").c_str();
    // Bound last, when the records, the display models and the font folder are in place.
    project.setProjectHandle(image.get());

    // The clock starts after the project is built and bound, so the time covers just the drawing
    // loop.
    const auto start = std::chrono::steady_clock::now();
    for (int page = 0; page < drawn; ++page) {
        // A new bitmap for every page, so creating and releasing it is part of the measured time.
        CBitmap target;
        project.CreatePage(page, &target, static_cast<HDC>(nullptr), 0, true);
    }
    // The total is divided by the pages drawn, not by the 1,000 of the project: 2 seconds for 500
    // pages print as 4.00 ms.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d of %d pages of %d x %d cells, %d pictures, %d fields, %d touch objects each: %.2f ms a page\n",
                drawn, kPageTotal, kColumns, kRows, kPicturesPerPage, kFields, kTouches, seconds * 1000.0 / drawn);
    return 0;
}
