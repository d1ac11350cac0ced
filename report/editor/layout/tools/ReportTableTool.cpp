// Fills a sample table, paginates it on an A4 body and prints it: as text
// (one line per row, pages marked), as one PNG picture per page, or as a
// PDF file through the virtual PDF printer.
//   ReportTableTool ROWS COLUMNS (--text | --png PREFIX | --pdf FILE) [DPI]
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SampleTable.h"
#include "reportlayout/CTableContainer.h"
#include "reportshell/DeviceMapping.h"
#include "win32ui/application.h"
#include "win32ui/print.h"

namespace {

// Millimetres: an A4 page whose margins leave a body of 180 by 267.
constexpr float kPageWidth = 210.0f, kPageHeight = 297.0f, kMargin = 15.0f;

// Wrong arguments end the program with 2; a failure while paginating, saving or printing ends it
// with 1.
int usage() {
    std::fprintf(stderr, "usage: ReportTableTool ROWS COLUMNS (--text | --png PREFIX | --pdf FILE) [DPI]\n");
    return 2;
}

void printText(CRpTable& table, const CTableContainer& container) {
    int page = -1;
    // The table is filled again after paginating. Its row count depends only on the sizes it was
    // made with, so the row ranges in the placements still fit.
    table.FillFromProject(nullptr);
    for (int i = 0; i < container.GetPlacementCount(); ++i) {
        const CPlacement& placement = container.GetPlacement(i);
        // Placement pages count from 0 and are printed from 1. Starting at -1 makes the first
        // placement print its page mark as well.
        if (placement.page != page) std::printf("--- page %d\n", (page = placement.page) + 1);
        for (int r = placement.firstRow; r <= placement.lastRow; ++r) {
            for (int c = 0; c < table.GetColumnCount(); ++c) {
                const CSimpleTableCell* cell = table.GetCell(r, c);
                // A covered cell prints as empty but keeps its separator, so every row shows the
                // same number of columns, even the merged title.
                std::printf("%s%s", c ? " | " : "", cell->m_merge == CSimpleTableCell::kCovered ? "" : cell->m_text.c_str());
            }
            std::printf("\n");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const int rows = std::atoi(argv[1]), columns = std::atoi(argv[2]);
    const std::string mode = argv[3];
    const bool needsTarget = mode == "--png" || mode == "--pdf";
    if (rows < 1 || columns < 1 || (needsTarget && argc < 5) || (!needsTarget && mode != "--text")) return usage();
    // The resolution follows the target if the mode has one: argument 4 after --text, argument 5
    // after --png or --pdf. atoi gives 0 for a word, which the range check refuses, as the check
    // above does for rows and columns.
    const int dpi = argc > (needsTarget ? 5 : 4) ? std::atoi(argv[needsTarget ? 5 : 4]) : 300;
    if (dpi < 50 || dpi > 2400) return usage();
    win32::ensureGuiApplication();

    // Set before anything is laid out, because cell edges in pixels are worked out from this
    // mapping.
    GetReportDeviceMapping() = CReportDeviceMapping{static_cast<float>(dpi), static_cast<float>(dpi), 0, 0};
    CSampleTable table(rows, columns);
    CTableContainer container;
    container.AddTable(&table);
    container.SetBodyOrigin(kMargin, kMargin);
    container.SetBodyWidth(kPageWidth - 2 * kMargin);
    container.SetBodyHeight(kPageHeight - 2 * kMargin);

    // A memory context is enough here, as pagination only needs something to measure texts on.
    HDC measuring = CreateCompatibleDC(nullptr);
    const int pages = container.Paginate(measuring, nullptr, nullptr);
    DeleteDC(measuring);
    if (pages <= 0) return 1;
    if (mode == "--text") {
        printText(table, container);
        return 0;
    }
    // At 300 dots an inch this gives 2480 by 3507 pixels, the fractions cut off.
    const int width = static_cast<int>(kPageWidth * dpi / 25.4f), height = static_cast<int>(kPageHeight * dpi / 25.4f);
    if (mode == "--png") {
        // DrawPage counts pages from 1, unlike the page number in a placement.
        for (int page = 1; page <= pages; ++page) {
            const HDC dc = CreateCompatibleDC(nullptr);
            const HBITMAP picture = CreateCompatibleBitmap(dc, width, height);
            const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(picture));
            const RECT all{0, 0, width, height};
            // A new bitmap has no promised content, so the paper is painted white before the page
            // is drawn.
            FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            container.DrawPage(dc, page, nullptr);
            const std::string file = std::string(argv[4]) + "-" + std::to_string(page) + ".png";
            const bool saved = win32::imageOfBitmap(picture)->save(QString::fromStdString(file), "PNG");
            SelectObject(dc, old);
            DeleteObject(reinterpret_cast<HGDIOBJ>(picture));
            DeleteDC(dc);
            // Checked only after the bitmap and the context are freed, so a failed save leaves
            // neither behind.
            if (!saved) return 1;
        }
    } else {
        const DEVMODEA settings = a4Settings(dpi);
        const HDC dc = CreateDC("PDF", "PDF", argv[4], &settings);
        // A null context needs no check before this call: printPages answers false for it, and
        // only the deletion below has to be guarded.
        const bool printed = printPages(container, dc, pages);
        if (dc) DeleteDC(dc);
        if (!printed) return 1;
    }
    container.ReleaseTables();
    std::printf("%d pages\n", pages);
    return 0;
}
