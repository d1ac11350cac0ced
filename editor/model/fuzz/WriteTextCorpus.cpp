// Writes the corpus of the static-text fuzz target: records, a text box,
// an archive and cells written by the texts themselves.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CorpusFiles.h"
#include "TextInputs.h"
#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "model/project/EditBuffer.h"
#include "model/text/StaticText.h"

namespace {

void Write(const std::filesystem::path& folder, const std::string& name, TextInputKind kind,
           const std::vector<BYTE>& bytes) {
    modelfuzz::WriteCorpusFile(folder, name, kind, bytes);
}

// The caller owns the returned text and must delete it.
CTTFText* MakeText(const char* content, LONG column, LONG row, LONG width, LONG height) {
    auto* text = new CTTFText();
    text->SetText(0, content);
    text->SetPositionInCells({column, row});
    text->SetSizeInCells({width, height});
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);

    CTTFText* text = MakeText("HELLO\nWORLD", 2, 1, 5, 2);
    // The line pointers of a stored record name blocks of this process, so
    // they are cleared: the decoders see what any other process would.
    std::vector<BYTE> record(TTF_TEXT_RECORD_SIZE, 0);
    text->StoreObjectRecord(record, nullptr, 1);
    model::ReleaseTextRecord(record);
    Write(folder, "panel-font-record", kTextObjectRecordInput, record);
    // Only byte 0 changes, so both record inputs share the rest of their bytes.
    record[0] = TTF_TEXT_KIND;
    Write(folder, "truetype-record", kTextObjectRecordInput, record);

    std::vector<BYTE> box(STATIC_TEXT_BUFFER_SIZE, 0);
    text->ExportTextBoxRecord(box);
    // The release runs on the full export buffer, and only then is the box brought to the record
    // size that is written.
    model::ReleaseTextRecord(box);
    box.resize(STATIC_TEXT_RECORD_SIZE);
    Write(folder, "text-box", kTextBoxRecordInput, box);

    // This setting stays on the text, so the panel font is switched on again below before the text
    // is written to cells.
    text->UseTrueTypeFont(true);
    Write(folder, "archive", kTextArchiveInput, modelfuzz::SerializeToBytes(*text));

    model::AllocWorkBuffer();
    CEditBuffer buffer(1);
    buffer.LoadLanguage(0);
    text->UsePanelFont(true);
    text->WriteToCells(buffer, 0);
    // The input is a leading byte 1, ten bytes filled by StoreRunEntry, then the cells. The resize
    // comes first so that bytes 1-10 exist when their address is passed.
    std::vector<BYTE> cells{1};
    cells.resize(11);
    text->StoreRunEntry(cells.data() + 1);
    // Cells are appended row by row, 4 rows of 40, so row 1 starts at byte 11 + 40 *
    // sizeof(EditCell). The 5 by 2 text at column 2, row 1 lies well inside this area.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 40; ++column) {
            const model::EditCell* cell = buffer.CellAt(row, column);
            const BYTE* raw = reinterpret_cast<const BYTE*>(cell);
            cells.insert(cells.end(), raw, raw + sizeof *cell);
        }
    Write(folder, "cells", kTextCellsInput, cells);
    // The cells are released while the work buffer still exists.
    buffer.ReleaseCells();
    model::FreeWorkBuffer();
    delete text;
    return 0;
}
