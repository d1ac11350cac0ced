// A project with one colour and one monochrome panel model, touch records
// built field by field, and a reference painter for the drawing tests: plain
// pixel writes of rectangles, lines, fills and the checkerboard.
#pragma once

#include <QImage>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DrawingCanvas.h"
#include "ProjectFixture.h"
#include "TouchRecordReaderForm.h"
#include "rpproject/COOTCObject.h"
#include "rpproject/CTouchDesc.h"
#include "win32ui/testing.h"

namespace rptest {

namespace tr = touchreader;

// Display colours 0 and 2 of the monochrome model.
inline constexpr COLORREF kDisplay0 = RGB(16, 32, 48);
inline constexpr COLORREF kDisplay2 = RGB(200, 210, 220);
inline constexpr int kCellWidth = 8, kCellHeight = 16;
inline constexpr COLORREF kPanel[16] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),   RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

class TouchScene {
public:
    explicit TouchScene(bool coloured) : saved_(CDisplaysInfo::GetDisplaysIniPath()) {
        const std::string path = (folder_.path() / "Displays32.ini").string();
        std::ofstream(path) << "[Panel Model]\nColor 32=DTYPE20\nMono 32=DTYPE21\n"
                               "[DTYPE20]\nColumns=40\nRows=16\nCharHeight=16\nCharWidth=8\n"
                               "[DTYPE21]\nColumns=40\nRows=16\nCharHeight=16\nCharWidth=8\n"
                               "ScreenTextColor=16,32,48\nScreenDataColor=1,2,3\nScreenBgrColor=200,210,220\n";
        CDisplaysInfo::SetDisplaysIniPath(path.c_str());
        project.GetDisplayInfo()->LoadModels();
        image.setByte(projectrecord::kOptionByte7, coloured ? 20 : 21);
        project.setProjectHandle(image.get());
    }
    ~TouchScene() { CDisplaysInfo::SetDisplaysIniPath(saved_); }

    // A text in the project's heap; its address for a record field.
    DWORD text(const std::string& value) {
        const VADDR block = image.block(value.size() + 1);
        std::memcpy(image.bytes(block), value.c_str(), value.size() + 1);
        return block;
    }

    // A bare project has no controller driver; the reader says so in a message box.
    win32::MessageBoxSink boxes;
    BareProject image;
    CProject project;

private:
    testsupport::TempFolder folder_;
    CString saved_;
};

// A touch record of a kind, filled field by field.
class TouchRecord {
public:
    TouchRecord(int kind, int style, std::size_t size = 0)
        : bytes_(size ? size : kind < 12 ? tr::kRecordLengths[kind] : tr::kPageObjectLength, 0) {
        bytes_[tr::common::kKind] = static_cast<BYTE>(kind);
        bytes_[tr::common::kStyle] = static_cast<BYTE>(style);
        if (bytes_.size() > tr::common::kTextBackground + 1) set16(tr::common::kTextBackground, 1);
    }
    TouchRecord& set8(std::size_t at, BYTE value) { bytes_.at(at) = value; return *this; }
    TouchRecord& set16(std::size_t at, WORD value) { std::memcpy(&bytes_.at(at + 1) - 1, &value, 2); return *this; }
    TouchRecord& set32(std::size_t at, DWORD value) { std::memcpy(&bytes_.at(at + 3) - 3, &value, 4); return *this; }
    // Cells: column, row from 1, width and height in cells.
    TouchRecord& cells(int column, int row, int columns, int rows) {
        return set32(tr::common::kColumn, column).set32(tr::common::kRow, row)
            .set32(tr::common::kColumns, columns).set32(tr::common::kRows, rows);
    }
    TouchRecord& colours(WORD c1, WORD c2, WORD c3, WORD c4) {
        return set16(tr::common::kColours, c1).set16(tr::common::kColours + 2, c2)
            .set16(tr::common::kColours + 4, c3).set16(tr::common::kColours + 6, c4);
    }
    TouchRecord& textColours(WORD text, WORD back) {
        return set16(tr::common::kTextColour, text).set16(tr::common::kTextBackColour, back);
    }
    TouchRecord& font(int height, const char* face = "DejaVu Sans") {
        LOGFONT f{};
        f.lfHeight = -height;
        f.lfWeight = 400;
        std::strncpy(f.lfFaceName, face, sizeof f.lfFaceName - 1);
        std::memcpy(bytes_.data() + tr::common::kFont, &f, sizeof f);
        return *this;
    }
    std::unique_ptr<CTouchDesc> descriptor() const {
        auto desc = std::make_unique<CTouchDesc>();
        desc->SetRecord(bytes_.data(), bytes_.size());
        return desc;
    }
    std::vector<BYTE>& bytes() { return bytes_; }

private:
    std::vector<BYTE> bytes_;
};

// Draws a record as the page picture would, at its cells.
inline void draw(TouchScene& scene, CTouchDesc& desc, HDC dc, CRPFont* font = nullptr, CPoint at = CPoint(0, 0),
                 CSize size = CSize(0, 0)) {
    COOTCObject drawer;
    drawer.OnDraw(at, size, dc, &desc, &scene.project, 0, font, nullptr);
}

// The reference painter.
class Painter {
public:
    explicit Painter(QImage& picture) : picture_(picture) {}
    void pixel(int x, int y, COLORREF c) {
        if (picture_.valid(x, y)) picture_.setPixel(x, y, rpproject::testing::rgbOf(c));
    }
    // Pixels left <= x < right, top <= y < bottom.
    void fill(int left, int top, int right, int bottom, COLORREF c) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) pixel(x, y, c);
    }
    // GDI's Rectangle with a 1-pixel pen: the outline on the inside edges, the inside filled.
    void rectangle(int left, int top, int right, int bottom, COLORREF pen, COLORREF brush) {
        fill(left, top, right, bottom, pen);
        fill(left + 1, top + 1, right - 1, bottom - 1, brush);
    }
    void frame(int left, int top, int right, int bottom, COLORREF pen) {
        fill(left, top, right, top + 1, pen);
        fill(left, bottom - 1, right, bottom, pen);
        fill(left, top, left + 1, bottom, pen);
        fill(right - 1, top, right, bottom, pen);
    }
    // The 8 x 8 checkerboard from the picture's origin: rows 0xAA, 0x55.
    void checkerboard(int left, int top, int right, int bottom, COLORREF set, COLORREF clear) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) pixel(x, y, ((x + y) % 2 == 0) ? set : clear);
    }

private:
    QImage& picture_;
};

// Every colour of a picture.
inline std::vector<QRgb> coloursOf(const QImage& picture) {
    std::vector<QRgb> found;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y) & 0xFFFFFF;
            if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        }
    return found;
}

}  // namespace rptest
