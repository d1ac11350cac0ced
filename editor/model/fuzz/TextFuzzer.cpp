// Feeds hostile bytes to the static-text decoders: image records of texts
// and text boxes (whose line and text pointers name any address), the
// archive form of a text, and character cells with run entries. None may
// crash or read outside its input; archive errors are the expected way out.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "TextInputs.h"
#include "afx/CArchive.h"
#include "afx/CMemFile.h"
#include "afx/Exceptions.h"
#include "model/project/EditBuffer.h"
#include "model/text/StaticTextVector.h"
#include "modelservices/PanelDescription.h"
#include "win32/memory.h"

namespace {

// Decodes each input as one of four things: a text record, a text box record reached through a
// touch list, an archived text, or a grid of character cells. The first byte modulo four picks the
// decoder. Before that, a fixed panel is made current and the work buffer is allocated, once for
// the whole process. The record and cell paths also write back what they read, so storing is
// exercised along with loading.
class FuzzPanel : public model::PanelDescription {
public:
    int TextRows() const override { return kTextFuzzRows; }
    int TextColumns() const override { return kTextFuzzColumns; }
    int CharWidth() const override { return 6; }
    int CharHeight() const override { return 8; }
    bool HasColour() const override { return true; }
    int ColourBits() const override { return 4; }
    bool IsPixelAddressed() const override { return false; }
    bool Has256ColourObjects() const override { return false; }
    bool HasTrueTypeText() const override { return true; }
};

void LoadRecord(const std::vector<BYTE>& bytes, bool textBox) {
    // At least one byte is allocated, so an empty input still yields a block with an address.
    const VADDR block = win32::heapCalloc(std::max<std::size_t>(bytes.size(), 1));
    if (!bytes.empty()) std::memcpy(win32::resolve(block).data(), bytes.data(), bytes.size());
    const std::span<const BYTE> record = win32::resolve(block);
    if (textBox) {
        // The touch list reaches its records through an array of addresses; this one has a single
        // entry, the block of the input. The array can go once the load is done, while the block
        // is freed at the end for both branches.
        const VADDR array = win32::heapCalloc(sizeof(VADDR));
        std::memcpy(win32::resolve(array).data(), &block, sizeof block);
        CStaticTextVector texts;
        texts.LoadFromTouchList({OBLIST_KIND_PAGE, 0, 1, array});
        win32::heapFree(array);
    } else {
        CTTFText text;
        text.LoadObjectRecord(record, nullptr, 1);
        std::vector<BYTE> stored(TTF_TEXT_RECORD_SIZE, 0);
        text.StoreObjectRecord(stored, nullptr, 1);
        // The stored record may refer to memory of its own, so it is released before the vector
        // that holds it goes away.
        model::ReleaseTextRecord(stored);
    }
    win32::heapFree(block);
}

void ReadArchive(std::vector<BYTE>& bytes) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        // The archive lives inside the try block, so it is gone before the file it reads from,
        // also when Serialize throws.
        CArchive ar(&file, CArchive::load);
        CTTFText text;
        text.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
    }
}

void ReadCells(const std::vector<BYTE>& bytes) {
    if (bytes.empty()) return;
    // The first byte counts run entries of 10 bytes, cut to what is there. With 50 bytes and a
    // count of 3, entries take 30 bytes and 19 are left for cells: two whole cells of 8 bytes, the
    // last 3 bytes unused.
    const std::size_t entryBytes = std::min<std::size_t>(bytes[0] * std::size_t{10}, bytes.size() - 1);
    const std::span<const BYTE> entries(bytes.data() + 1, entryBytes);
    const std::span<const BYTE> cells(bytes.data() + 1 + entryBytes, bytes.size() - 1 - entryBytes);

    CEditBuffer buffer(1);
    buffer.LoadLanguage(0);
    auto fill = [&buffer, cells] {
        for (std::size_t i = 0; i + sizeof(model::EditCell) <= cells.size(); i += sizeof(model::EditCell)) {
            const int index = static_cast<int>(i / sizeof(model::EditCell));
            // Cell 45 lands in row 1, column 5. Where CellAt gives null the cell is skipped, so
            // surplus input is dropped.
            if (model::EditCell* cell = buffer.CellAt(index / kTextFuzzColumns, index % kTextFuzzColumns))
                std::memcpy(cell, cells.data() + i, sizeof *cell);
        }
    };
    fill();
    CStaticTextVector texts;
    texts.BuildFromCells(0, buffer, entries, true);
    // Filled again so that the next language starts from the input's cells, whatever
    // BuildFromCells left in the buffer.
    fill();
    texts.AddLanguageFromCells(1, 2, buffer, true);
    for (CStaticText* text : texts) text->WriteToCells(buffer, 0);
    buffer.ReleaseCells();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // Static because its address stays installed as the current panel after this call returns.
    static FuzzPanel panel;
    model::SetCurrentPanelDescription(&panel);
    static const bool workBuffer = (model::AllocWorkBuffer(), true);
    (void)workBuffer;
    std::vector<BYTE> bytes(data + 1, data + size);
    switch (data[0] % kTextInputKinds) {
    case kTextObjectRecordInput: LoadRecord(bytes, false); break;
    case kTextBoxRecordInput: LoadRecord(bytes, true); break;
    case kTextArchiveInput: ReadArchive(bytes); break;
    default: ReadCells(bytes); break;
    }
    return 0;
}
