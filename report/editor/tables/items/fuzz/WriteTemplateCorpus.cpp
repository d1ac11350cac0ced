// Writes the corpus of the template fuzz target: templates that the
// template writer makes from a new report, with items of every content kind
// and table items with settings of their own.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TemplateSetup.h"
#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "reportlayout/ContentItems.h"
#include "reportlayout/TemplateFile.h"
#include "reportshell/CFieldContainer.h"
#include "reportshell/CFontContainer.h"
#include "reporttableitems/TableItems.h"
#include "win32/memory.h"

namespace {

// The archive sits in a scope of its own, so it is closed and gone before the memory file is
// measured and emptied below.
void writeTemplate(const std::filesystem::path& file, CReportGraph& graph, CReport& report) {
    templatefuzz::TemplateDocument document;
    CFontContainer styles;
    CFieldContainer fields;
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        reporttemplate::StoreTemplate(ar, {&document, &graph, &report, "corpus.tpl", &styles, &fields});
        ar.Close();
    }
    // The length has to be read before Detach, which takes the buffer away from the memory file
    // and leaves it empty.
    const auto length = static_cast<std::streamsize>(memory.GetLength());
    // After Detach the buffer belongs to this function, so it is freed by hand once the stream has
    // written it out.
    BYTE* bytes = memory.Detach();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes), length);
    std::free(bytes);
}

// A packed 2 x 2 picture of 24 bits.
HGLOBAL smallPicture() {
    // Two pixels of 3 bytes make 6, padded to a row of 8 bytes, so the two rows give the image
    // size of 16 that the header states and the array below holds.
    const BITMAPINFOHEADER header{40, 2, 2, 1, 24, 0, 16, 0, 0, 0, 0};
    const BYTE rows[16] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof header + sizeof rows);
    auto* at = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(at, &header, sizeof header);
    std::memcpy(at + sizeof header, rows, sizeof rows);
    GlobalUnlock(block);
    return block;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    templatefuzz::PrepareOnce();
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    {
        // This report gets no added items, and its scope ends before the richer one is built, so
        // the two templates share no graph or report.
        CReportGraph graph;
        CReport report;
        graph.BuildDefaultReport(nullptr, &report);
        writeTemplate(folder / "new-report.tpl", graph, report);
    }
    CReportGraph graph;
    CReport report;
    graph.BuildDefaultReport(nullptr, &report);
    // BuildDefaultReport must have made section 1 with a page 1 and an element 0, since the chain
    // is followed without a test.
    CElement& body = *report.GetSection(1)->GetPage(1)->GetElement(0);
    auto* text = new CTextItem;
    text->SetText("Plant documentation");
    body.AddItem(text);
    body.AddItem(new CDateItem);
    body.AddItem(new CTimeItem);
    body.AddItem(new CPagenumItem);
    body.AddItem(new CLineItem);
    auto* picture = new CBitmapItem;
    picture->SetEmbedded(1);
    picture->SetImage(smallPicture());
    body.AddItem(picture);
    // CreateTableItem must have a case for each kind listed here, because its answer goes straight
    // to AddItem.
    for (const int kind : {0, 1, 4, 8, 9, 18, 19, 25}) body.AddItem(tableitems::CreateTableItem(kind));
    writeTemplate(folder / "items.tpl", graph, report);
    return 0;
}
