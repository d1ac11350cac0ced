/*
 * Holds the text cells of one page while they are edited and codes them into the run-length layers
 * of the project image, one each for characters, attributes and colours. Loading decodes one
 * language into a grid, normally the work buffer that all edit buffers share; storing encodes the
 * grid and lets go of it. A buffer must therefore store before another one loads, and load again
 * before its next edit. The marking methods add bits to the cell kinds of a loaded grid, and large
 * characters can be spread over their cells and gathered again.
 */
#include "model/project/EditBuffer.h"

#include "model/text/LanguagePageTables.h"

#include <algorithm>
#include <cstring>

#include "model/chunks/ObDataChunk.h"
#include "model/text/FontData.h"
#include "modelservices/EditorState.h"
#include "sBITMAPENTRY.h"
#include "win32/memory.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PavimoDocServices.h"

IMPLEMENT_DYNAMIC(CEditBuffer, CDataChunk)

namespace model {
namespace {

// Shared by all edit buffers, which keep plain pointers into it. It must not be freed or allocated
// anew while one of them still has cells loaded from it.
std::unique_ptr<EditCell[]> workBuffer;

// Allocates on first use, and again after FreeWorkBuffer.
EditCell* WorkCells() {
    if (!workBuffer) AllocWorkBuffer();
    return workBuffer.get();
}

// Characters that other languages' cells may hold without counting as a
// translation: space, delete and the line-drawing range.
bool IsLineDrawingChar(BYTE c) { return c >= 179 && c <= 218; }

}  // namespace

void AllocWorkBuffer() { workBuffer = std::make_unique<EditCell[]>(kWorkCells); }
void FreeWorkBuffer() { workBuffer.reset(); }

EditCell BlankCell() {
    const PanelPalette& palette = CurrentPanelPalette();
    EditCell cell{};
    cell.kind = CELL_ORDINARY;
    cell.character = ' ';
    // Background in the high four bits, foreground in the low four: background 1 and foreground 15
    // give 0x1F.
    cell.colour = static_cast<BYTE>(((palette.DefaultBackgroundIndex() & 0x0F) << 4) |
                                    (palette.DefaultForegroundIndex() & 0x0F));
    return cell;
}

}  // namespace model

using model::EditCell;
using model::LayerKind;

namespace {

// A page's grid holds the editor's rows of a page (below the panel's rows
// too); a special screen's holds the panel's rows.
int GridRows(int pageNumber) {
    return pageNumber >= FIRST_SPECIAL_PAGE_NUMBER ? model::CurrentPanelDescription().TextRows()
                                                   : model::CurrentEditorState().CurrentTextRows();
}

// The cells of the grid to code into layers: whole rows, the panel's at
// least. Blank rows below them are left out, so that a page keeps the
// layers it had until something is placed below the panel's rows.
std::size_t StoredCellCount(const EditCell* cells, int count, int columns, bool attributes, bool colours) {
    // Without a grid or columns there is nothing to trim, and a negative count becomes 0.
    if (cells == nullptr || columns <= 0 || count <= 0) return static_cast<std::size_t>(std::max(count, 0));
    const int panelCells = std::min(count, model::CurrentPanelDescription().TextRows() * columns);
    // The last cell's colour is taken as the colour of the empty area, so trailing blanks count as
    // blank only while they share it.
    const BYTE lastColour = cells[count - 1].colour;
    int end = count;
    for (; end > panelCells; --end) {
        const EditCell& cell = cells[end - 1];
        const bool blank = (cell.kind & CELL_KIND_MASK) <= CELL_DOUBLE_SIZE && cell.character == ' ' &&
                           (!attributes || cell.attribute == 0) && (!colours || cell.colour == lastColour);
        if (!blank) break;
    }
    // Rounded up to whole rows, since the layer has no row marks of its own: with 20 columns, an
    // end at cell 85 stores 100 cells.
    return static_cast<std::size_t>(std::min(count, (end + columns - 1) / columns * columns));
}

}  // namespace

CEditBuffer::CEditBuffer() : CEditBuffer(1) {}

// Sets the size and the layers to keep from the current panel; no cells are held until a load.
CEditBuffer::CEditBuffer(int pageNumber) : pageNumber_(pageNumber) {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    SetDimensions({panel.TextColumns(), GridRows(pageNumber_)});
    keepsAttributes_ = panel.HasCharAttributes();
    keepsColours_ = panel.HasColour();
}

CEditBuffer::CEditBuffer(const CEditBuffer& other) : CDataChunk(other) { CopyFrom(other); }

CEditBuffer::~CEditBuffer() = default;

void CEditBuffer::CopyNumbers(const CDataChunk& other) {
    CDataChunk::CopyNumbers(other);
    // Copying a buffer onto itself must be kept out, because CopyFrom drops the target's cells
    // before it reads the source's.
    if (auto* buffer = dynamic_cast<const CEditBuffer*>(&other); buffer && buffer != this) CopyFrom(*buffer);
}

void CEditBuffer::CopyFrom(const CEditBuffer& other) {
    cellBytes_ = other.cellBytes_;
    pageNumber_ = other.pageNumber_;
    keepsAttributes_ = other.keepsAttributes_;
    keepsColours_ = other.keepsColours_;
    columns_ = other.columns_;
    rows_ = other.rows_;
    private_.reset();
    cells_ = nullptr;
    ownsCells_ = false;
    // The copy gets cells of its own even if the source works in the shared buffer, so a later
    // load elsewhere does not change it. The whole buffer is copied, not just the page's part.
    // Without loaded cells only the sizes and flags come over.
    if (other.cells_ && cellBytes_ > 0) {
        const std::size_t count = cellBytes_ / sizeof(EditCell);
        private_ = std::make_unique<EditCell[]>(count);
        std::copy_n(other.cells_, count, private_.get());
        cells_ = private_.get();
        ownsCells_ = true;
    }
}

// The columns are limited first because the row limit depends on them: together they never exceed
// the work cells. The max keeps zero columns from dividing by zero.
void CEditBuffer::SetDimensions(model::Size size) {
    columns_ = std::clamp<int>(size.cx, 0, model::kWorkColumns);
    rows_ = std::clamp<int>(size.cy, 0, model::kWorkCells / std::max(1, columns_));
}

int CEditBuffer::CellCount() const { return std::min(columns_ * rows_, model::kWorkCells); }

model::Size CEditBuffer::GetModelDimensions(const model::PanelDescription& panel) const {
    return {panel.TextColumns(), GridRows(pageNumber_)};
}

const sPROJECT* CEditBuffer::Project() const {
    // Null when no document is open.
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document ? document->GetProject() : nullptr;
}

VADDR CEditBuffer::GetLayer(LayerKind kind, int pageNumber, int language) const {
    // Page numbers count from 1 here and from 0 in the image, so page 1 is entry 0.
    return model::GetPageBuffer(static_cast<int>(kind), pageNumber - 1, language);
}

// The image may lack the place (no such page or language entry): the layer
// is then not taken, and the caller keeps it.
bool CEditBuffer::SetLayer(LayerKind kind, int pageNumber, int language, VADDR layer) {
    model::SetPageBuffer(static_cast<int>(kind), pageNumber - 1, language, layer);
    return GetLayer(kind, pageNumber, language) == layer;
}

// Takes over the new layer in either case: it ends up in the image or is freed here, so the caller
// must not use or free it afterwards.
void CEditBuffer::ReplaceLayer(LayerKind kind, int language, VADDR layer) {
    const VADDR old = GetLayer(kind, pageNumber_, language);
    if (!SetLayer(kind, pageNumber_, language, layer)) {
        model::FreeLayer(layer);
        return;
    }
    // The old layer is freed only once the new one is in place; the test keeps a layer that was
    // put back unchanged from being freed while the image still refers to it.
    if (old != layer) model::FreeLayer(old);
}

// Empty when nothing is loaded. The span must not be kept past a store or a release.
std::span<EditCell> CEditBuffer::Grid() {
    if (!cells_) return {};
    return {cells_, static_cast<std::size_t>(CellCount())};
}

void CEditBuffer::TakeWorkCells() {
    // A full-size private copy is used again; otherwise the buffer moves to the shared cells, and
    // whatever another buffer had loaded there is overwritten.
    if (!(ownsCells_ && cellBytes_ == model::kWorkBufferBytes)) {
        private_.reset();
        ownsCells_ = false;
        cells_ = model::WorkCells();
        cellBytes_ = model::kWorkBufferBytes;
    }
    // Layers may hold fewer cells than the grid, as blank rows at the end are left out when
    // storing. The cells they do not reach must be blank beforehand, or old text would show
    // through.
    model::FillCharCells(0, 0, model::kWorkColumns, model::kWorkCells / model::kWorkColumns, 1, model::kWorkColumns,
                         cells_, model::kWorkCells, model::BlankCell(), 0);
}

// The layers fill different bytes of the same cells. Those the panel does not keep are skipped,
// and their bytes stay as the blank cell had them.
void CEditBuffer::DecodeLayers(int language, std::size_t offset, std::size_t limit) {
    std::span<EditCell> target(cells_ + offset, limit);
    model::DecodeRleCells(GetLayer(LayerKind::Characters, pageNumber_, language), target, model::CellByte::Character);
    if (keepsAttributes_)
        model::DecodeRleCells(GetLayer(LayerKind::Attributes, pageNumber_, language), target,
                              model::CellByte::Attribute);
    if (keepsColours_)
        model::DecodeRleCells(GetLayer(LayerKind::Colours, pageNumber_, language), target, model::CellByte::Colour);
}

void CEditBuffer::LoadLanguage(int language) {
    TakeWorkCells();
    DecodeLayers(language, 0, static_cast<std::size_t>(CellCount()));
}

void CEditBuffer::LoadRows(int firstRow, int language) {
    TakeWorkCells();
    // The layer's first cell lands in this row: with 40 columns and first row 2, decoding starts
    // at cell 80 and the rows above stay blank. A first row past the end is clamped and decodes
    // nothing.
    const int first = std::clamp(firstRow, 0, rows_);
    const std::size_t offset = static_cast<std::size_t>(first) * columns_;
    DecodeLayers(language, offset, static_cast<std::size_t>(CellCount()) - offset);
}

void CEditBuffer::EncodeLayers(int language, std::size_t offset, std::size_t count) {
    std::span<const EditCell> cells(cells_ + offset, count);
    ReplaceLayer(LayerKind::Characters, language, model::EncodeRleCells(cells, model::CellByte::Character));
    if (keepsAttributes_)
        ReplaceLayer(LayerKind::Attributes, language, model::EncodeRleCells(cells, model::CellByte::Attribute));
    // Colours are stored with language 0 only; storing another language leaves the image's colours
    // alone. On a panel without colours a zero layer is put in, which frees the one that was
    // there.
    if (language == 0)
        ReplaceLayer(LayerKind::Colours, language,
                     keepsColours_ ? model::EncodeRleCells(cells, model::CellByte::Colour) : 0);
}

// Ends the editing of a language: the grid is gone afterwards, and without a loaded grid nothing
// is written.
void CEditBuffer::StoreLanguage(int language) {
    if (cells_)
        EncodeLayers(language, 0, StoredCellCount(cells_, CellCount(), columns_, keepsAttributes_, keepsColours_));
    ReleaseCells();
}

void CEditBuffer::StoreRows(int firstRow, int lastRow, int language) {
    if (cells_) {
        const int first = std::clamp(firstRow, 0, rows_);
        // The last row may fall to one before the first, which makes the count 0 and not negative:
        // first 3 and last 1 become 3 and 2, so 0 rows are stored.
        const int last = std::clamp(lastRow, first - 1, rows_ - 1);
        // The layer holds these rows only and starts with the first of them, so it must be read
        // back by LoadRows with the same first row.
        EncodeLayers(language, static_cast<std::size_t>(first) * columns_,
                     static_cast<std::size_t>(last - first + 1) * columns_);
    }
    ReleaseCells();
}

// Frees private cells only; the shared buffer stays allocated for the next load.
void CEditBuffer::ReleaseCells() {
    private_.reset();
    ownsCells_ = false;
    cells_ = nullptr;
}

// Stores a grid of blanks instead of removing the layers, so the language still has layers
// covering the panel's rows.
void CEditBuffer::ClearLanguage(int language) {
    ReleaseCells();
    TakeWorkCells();
    StoreLanguage(language);
}

// Passes the languages through a load and a store, which writes their layers anew with the
// buffer's present size and flags. Language 0 is done even for a count of 0.
BOOL CEditBuffer::Reencode(int languageCount) {
    for (int language = 0; language < std::max(1, languageCount); ++language) {
        LoadLanguage(language);
        StoreLanguage(language);
    }
    return TRUE;
}

BOOL CEditBuffer::HasText(int language) const {
    auto holdsContent = [](VADDR layer) {
        bool content = false;
        model::ForEachRun(model::LayerValues(layer), [&](BYTE value, std::size_t) { content |= value != ' '; });
        return content;
    };
    if (holdsContent(GetLayer(LayerKind::Characters, pageNumber_, language))) return TRUE;
    if (keepsAttributes_ && holdsContent(GetLayer(LayerKind::Attributes, pageNumber_, language))) return TRUE;
    if (keepsColours_ && holdsContent(GetLayer(LayerKind::Colours, pageNumber_, language))) return TRUE;
    return FALSE;
}

BOOL CEditBuffer::AdaptToPanelModel(const model::PanelDescription& panel) {
    // The flags change before the languages are converted, so that decoding and encoding below
    // already follow the new panel.
    keepsAttributes_ = panel.HasCharAttributes();
    keepsColours_ = panel.HasColour();
    if (!keepsAttributes_) ReplaceLayer(LayerKind::Attributes, 0, 0);
    if (!keepsColours_) ReplaceLayer(LayerKind::Colours, 0, 0);

    const model::Size newSize = GetModelDimensions(panel);
    const model::Size oldSize = GetDimensions();
    // With the same size the character layers stay untouched.
    if (newSize == oldSize) return TRUE;

    const sPROJECT* project = Project();
    const int languages = project ? model::LanguageCount(*project) : 1;
    for (int language = 0; language < languages; ++language) {
        // A layer is a plain run of cells without row ends, so it must be decoded at the old size
        // and encoded at the new one. The old size is set again for each language because the
        // previous round left the new one.
        SetDimensions(oldSize);
        LoadLanguage(language);
        SetDimensions(newSize);
        Relay(oldSize, GetDimensions(), language == 0, panel);
        StoreLanguage(language);
    }
    // Leaves the new size in force even if the loop ran for no language.
    SetDimensions(newSize);
    return TRUE;
}

// Moves the loaded grid from the old row stride to the new one.
void CEditBuffer::Relay(model::Size oldSize, model::Size newSize, bool languageZero,
                        const model::PanelDescription& panel) {
    // The same limits as in SetDimensions, so the old rows read here lie inside the work cells.
    const int oldColumns = std::clamp<int>(oldSize.cx, 0, model::kWorkColumns);
    const int oldRows = std::min<int>(oldSize.cy, model::kWorkCells / std::max(1, oldColumns));
    const int newColumns = newSize.cx, newRows = newSize.cy;
    EditCell* cells = cells_;
    if (languageZero && !panel.HasCharAttributes()) {
        // The quarter number of a double-size character sits in the attribute byte. When
        // attributes are cleared, the kind has to go back to ordinary too, or the cell would claim
        // a size it can no longer describe.
        for (int i = 0; i < oldColumns * oldRows; ++i) {
            cells[i].attribute = 0;
            if ((cells[i].kind & CELL_KIND_MASK) == CELL_DOUBLE_SIZE)
                cells[i].kind = static_cast<WORD>((cells[i].kind & ~CELL_KIND_MASK) | CELL_ORDINARY);
        }
    }
    EditCell blank = model::BlankCell();
    if (!panel.HasColour()) blank.colour = 0;
    if (oldColumns < newColumns) {
        // Rows move apart, so the last one goes first: from 20 to 40 columns, row 1 moves from
        // cell 20 to cell 40, where the old row 2 began. Going downwards would overwrite row 2
        // before it was moved.
        for (int row = std::min(oldRows, newRows) - 1; row >= 0; --row) {
            std::memmove(cells + row * newColumns, cells + row * oldColumns, sizeof(EditCell) * oldColumns);
            std::fill(cells + row * newColumns + oldColumns, cells + (row + 1) * newColumns, blank);
        }
        // Rows the old size did not have are filled with blanks.
        for (int row = std::min(oldRows, newRows); row < newRows; ++row)
            std::fill(cells + row * newColumns, cells + (row + 1) * newColumns, blank);
        return;
    }
    const int keptRows = std::min(oldRows, newRows);
    // Rows move together or stay, so here the first goes first: from 40 to 20 columns, row 1 moves
    // from cell 40 to cell 20, which is no longer needed. Row 0 is already in place.
    for (int row = 1; row < keptRows; ++row)
        std::memmove(cells + row * newColumns, cells + row * oldColumns, sizeof(EditCell) * newColumns);
    for (int row = keptRows; row < newRows; ++row)
        std::fill(cells + row * newColumns, cells + (row + 1) * newColumns, blank);
    if (panel.HasCharAttributes() && newColumns > 0) {
        for (int row = 0; row < newRows; ++row) {
            EditCell& last = cells[row * newColumns + newColumns - 1];
            const int quarter = model::QuarterOf(last);
            // Quarters 1 and 3 are the left halves of a double-size character. In the last column
            // their right half has been cut off, so the cell becomes an ordinary character.
            if (quarter == 1 || quarter == 3) {
                last.attribute = 0;
                last.kind = static_cast<WORD>((last.kind & ~CELL_KIND_MASK) | CELL_ORDINARY);
            }
        }
    }
}

// Null without a loaded grid or outside the page. The setters below rely on it and then do
// nothing, and the getters give 0.
EditCell* CEditBuffer::CellAt(int row, int column) {
    if (!cells_ || row < 0 || column < 0 || column >= columns_ || row >= rows_) return nullptr;
    return cells_ + row * columns_ + column;
}

const EditCell* CEditBuffer::CellAt(int row, int column) const {
    // The cast only reuses the range test; the result is handed out as const again.
    return const_cast<CEditBuffer*>(this)->CellAt(row, column);
}

bool CEditBuffer::GetCell(int row, int column, EditCell& cell) const {
    const EditCell* at = CellAt(row, column);
    if (at) cell = *at;
    return at != nullptr;
}

bool CEditBuffer::SetCell(int row, int column, const EditCell& cell) {
    EditCell* at = CellAt(row, column);
    if (at) *at = cell;
    return at != nullptr;
}

void CEditBuffer::SetForeColor(int row, int column, int index) {
    // Only the low four bits of the index count, and the background stays: 0x1F with index 2
    // becomes 0x12.
    if (EditCell* at = CellAt(row, column)) at->colour = static_cast<BYTE>((at->colour & 0xF0) | (index & 0x0F));
}

int CEditBuffer::GetForeColor(int row, int column) const {
    const EditCell* at = CellAt(row, column);
    return at ? (at->colour & 0x0F) : 0;
}

void CEditBuffer::SetBackColor(int row, int column, int index) {
    // The foreground stays: 0x1F with index 2 becomes 0x2F.
    if (EditCell* at = CellAt(row, column)) at->colour = static_cast<BYTE>((at->colour & 0x0F) | ((index & 0x0F) << 4));
}

int CEditBuffer::GetBackColor(int row, int column) const {
    const EditCell* at = CellAt(row, column);
    return at ? (at->colour >> 4) : 0;
}

void CEditBuffer::SetCellKind(int row, int column, WORD kind) {
    // Replaces the whole word, mark bits included.
    if (EditCell* at = CellAt(row, column)) at->kind = kind;
}

WORD CEditBuffer::GetCellKind(int row, int column) const {
    const EditCell* at = CellAt(row, column);
    return at ? at->kind : 0;
}

// Appends row after row to the text without line breaks and without clearing it first. Cells
// outside the page are left out, so the result may be shorter than rows times columns.
void CEditBuffer::ReadRect(int row, int column, int rows, int columns, std::string& text) const {
    for (int r = row; r < row + rows; ++r)
        for (int c = column; c < column + columns; ++c)
            if (const EditCell* at = CellAt(r, c)) text.push_back(static_cast<char>(at->character));
}

// Expects language 0 in the grid and marks its cells that another language fills with text of its
// own.
void CEditBuffer::MarkTranslatedCells(int languageCount) {
    if (languageCount < 2 || !cells_) return;
    // The other languages need cells of their own, as the grid may be the shared buffer. If memory
    // runs out, the marks are simply not set.
    std::unique_ptr<EditCell[]> other(new (std::nothrow) EditCell[model::kWorkCells]);
    if (!other) return;
    const std::size_t count = static_cast<std::size_t>(CellCount());
    for (int language = 1; language < languageCount; ++language) {
        // Blanked for each language, so that a short layer does not leave the previous language's
        // text behind.
        std::fill_n(other.get(), model::kWorkCells, model::BlankCell());
        std::span<EditCell> target(other.get(), count);
        model::DecodeRleCells(GetLayer(LayerKind::Characters, pageNumber_, language), target,
                              model::CellByte::Character);
        if (keepsAttributes_)
            model::DecodeRleCells(GetLayer(LayerKind::Attributes, pageNumber_, language), target,
                                  model::CellByte::Attribute);
        for (std::size_t i = 0; i < count; ++i) {
            const BYTE c = other[i].character;
            // The whole kind word is compared, mark bits included, so marks set on the grid
            // earlier can make a cell differ and stay without this one.
            if (cells_[i].kind == other[i].kind && c != ' ' && c != 127 && !model::IsLineDrawingChar(c))
                cells_[i].kind |= CELL_MARK_OTHER_LANGUAGE;
        }
    }
}

void CEditBuffer::MarkFieldCells(std::span<const tagFIELDREC> fields) {
    if (!cells_ || columns_ <= 0 || rows_ <= 0) return;
    // SetDimensions keeps this product within the work cells.
    model::MarkFieldCells(std::span(cells_, static_cast<std::size_t>(rows_ * columns_)), columns_, fields);
}

void model::MarkFieldCells(std::span<EditCell> cells, int columns, std::span<const tagFIELDREC> fields) {
    if (columns <= 0) return;
    const int rows = static_cast<int>(cells.size()) / columns;
    for (const tagFIELDREC& field : fields) {
        if (field.fieldClass == 3) continue;
        // Text size in the top two bits of byte 7: bit 6 doubles the width,
        // bit 7 the height of every character.
        const BYTE sizeCode = reinterpret_cast<const BYTE*>(&field)[7] >> 6;
        // With size code 3, a field 5 wide and 1 high covers 10 by 2 cells.
        const int sizeWidth = (sizeCode & 1) ? 2 : 1;
        const int sizeHeight = (sizeCode & 2) ? 2 : 1;
        for (int r = 0; r < field.height * sizeHeight; ++r)
            for (int c = 0; c < field.width * sizeWidth; ++c) {
                const int row = field.row + r, column = field.column + c;
                // The column test is needed as well as the row test: a cell beyond the right edge
                // would otherwise land at the start of the next row.
                if (row >= rows || column >= columns) continue;
                EditCell& at = cells[static_cast<std::size_t>(row * columns + column)];
                // Only the kind proper is replaced; marks already set on the cell stay.
                at.kind = static_cast<WORD>((at.kind & ~CELL_KIND_MASK) | CELL_FIELD);
            }
    }
}

void CEditBuffer::MarkObjectCells(std::span<const CellBox> objects) {
    // Object boxes count from 1: row 3 with height 2 covers grid rows 2 and 3. Parts outside the
    // page are dropped by CellAt.
    for (const CellBox& object : objects)
        for (int r = object.row - 1; r < object.row - 1 + object.height; ++r)
            for (int c = object.column - 1; c < object.column - 1 + object.width; ++c)
                if (EditCell* at = CellAt(r, c)) at->kind |= CELL_MARK_OBJECT;
}

void CEditBuffer::MarkBitmapRows(const sBITMAPTABLE& table, int pageNumber) {
    // The count is held to what the memory block can contain, so a count larger than its block
    // does not lead past the end. The uses below are limited in the same way.
    const std::size_t placements = std::min<std::size_t>(table.placementCount,
                                                         win32::resolve(table.placements).size() / sizeof(sBMPPLACEMENT));
    for (std::size_t i = 0; i < placements; ++i) {
        const auto* placement = win32::resolveAs<sBMPPLACEMENT>(table.placements + static_cast<VADDR>(i * sizeof(sBMPPLACEMENT)));
        const std::size_t uses = std::min<std::size_t>(placement->useCount,
                                                       win32::resolve(placement->uses).size() / sizeof(sBMPUSE));
        for (std::size_t u = 0; u < uses; ++u) {
            const auto* use = win32::resolveAs<sBMPUSE>(placement->uses + static_cast<VADDR>(u * sizeof(sBMPUSE)));
            // The page index counts from 0 and the page number from 1, so index 4 belongs to page
            // 5.
            if (use->pageCode != BMPUSE_PAGE_CODE_PAGE || use->pageIndex + 1 != pageNumber) continue;
            // A placement with height 0 still marks one row. Only the bitmap's first column is
            // marked, once for each row it covers.
            const int height = std::max<int>(1, placement->cellHeight);
            for (int r = 0; r < height; ++r)
                if (EditCell* cell = CellAt(static_cast<int>(use->row) + r, static_cast<int>(use->column)))
                    cell->kind |= CELL_MARK_BITMAP_ROW;
        }
    }
}

// Spreads large characters over the cells they cover and tells whether a cell changed. Needs a
// loaded grid. The glyphs written are ordinary cells, so the scan does not expand them again when
// it reaches the lower rows.
bool CEditBuffer::ExpandLargeCharacters(const CFontData& font, bool quarters) {
    bool changed = false;
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            EditCell* cell = CellAt(row, column);
            const int kind = cell->kind & CELL_KIND_MASK;
            if (kind == CELL_LARGE_BLOCK || kind == CELL_LARGE_FULL) {
                std::string text;
                // A character the font cannot draw stays as it is.
                if (!font.DrawLargeChar(cell->character, kind, text)) continue;
                const model::Size size = kind == CELL_LARGE_FULL ? font.FullSize() : font.BlockSize();
                // A character the page cuts keeps its one cell: a part of its
                // blocks would come back as a text of block glyphs.
                if (row + size.cy > rows_ || column + size.cx > columns_) continue;
                for (int r = 0; r < size.cy; ++r)
                    for (int c = 0; c < size.cx; ++c)
                        if (EditCell* target = CellAt(row + r, column + c)) {
                            target->kind = CELL_ORDINARY;
                            target->attribute = 0;
                            // The text holds the glyphs row by row: in a size 3 wide, row 1 and
                            // column 2 is glyph 5.
                            target->character = static_cast<BYTE>(text[r * size.cx + c]);
                        }
                // Steps over the glyphs just written; the loop adds the last column itself, so a
                // width of 3 adds 2 here.
                column += std::max<int>(1, size.cx) - 1;
                // Quarter 0 means not yet spread. The cells written below carry 1 to 4, which
                // keeps the scan from spreading the lower ones again.
                changed = true;
            } else if (quarters && kind == CELL_DOUBLE_SIZE && model::QuarterOf(*cell) == 0) {
                // Read before the loop, whose first round overwrites this very cell.
                const BYTE character = cell->character;
                const BYTE attributes = cell->attribute & 0x0F;
                for (int quarter = 0; quarter < 4; ++quarter)
                    if (EditCell* target = CellAt(row + quarter / 2, column + quarter % 2)) {
                        target->kind = CELL_DOUBLE_SIZE;
                        target->character = character;
                        // The quarters are numbered 1 and 2 in the upper row, 3 and 4 in the
                        // lower, above the four attribute bits that are kept.
                        target->attribute = static_cast<BYTE>(attributes | ((quarter + 1) << CELL_QUARTER_SHIFT));
                    }
                ++column;
                changed = true;
            }
        }
    }
    return changed;
}

// The reverse of ExpandLargeCharacters: finds rectangles of glyphs the font recognises and puts
// the character back into the top-left cell. Needs a loaded grid.
bool CEditBuffer::CompressLargeCharacters(const CFontData& font) {
    bool changed = false;
    // The rectangle from a cell holds block glyphs (and the spaces that
    // stand for empty patterns) only, starting with a block glyph.
    auto blockRect = [&](int row, int column, model::Size size, std::string& text) {
        text.clear();
        for (int r = 0; r < size.cy; ++r)
            for (int c = 0; c < size.cx; ++c) {
                const EditCell* cell = CellAt(row + r, column + c);
                // A rectangle that leaves the page or touches a cell already gathered, which is no
                // longer ordinary, is refused.
                if (!cell || (cell->kind & CELL_KIND_MASK) != CELL_ORDINARY) return false;
                if (!font.IsBlockGlyph(cell->character) && cell->character != ' ') return false;
                text.push_back(static_cast<char>(cell->character));
            }
        // One block glyph anywhere is enough, but spaces alone are not a character.
        return std::any_of(text.begin(), text.end(), [&](char c) { return font.IsBlockGlyph(static_cast<BYTE>(c)); });
    };
    // Blanks the whole rectangle and then writes the character into its first cell. It clears the
    // attributes too, so a caller that needs them must read them beforehand.
    auto collapse = [&](int row, int column, model::Size size, int kind, BYTE character) {
        for (int r = 0; r < size.cy; ++r)
            for (int c = 0; c < size.cx; ++c)
                if (EditCell* cell = CellAt(row + r, column + c)) {
                    cell->kind = CELL_ORDINARY;
                    cell->character = ' ';
                    cell->attribute = 0;
                }
        EditCell* first = CellAt(row, column);
        first->kind = static_cast<WORD>(kind);
        first->character = character;
        changed = true;
    };
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            EditCell* cell = CellAt(row, column);
            if (model::QuarterOf(*cell) == 1) {
                const EditCell* right = CellAt(row, column + 1);
                // An upper left quarter with its upper right neighbour is taken as the whole
                // character; the two cells below are blanked without being looked at.
                if (right && model::QuarterOf(*right) == 2) {
                    const BYTE character = cell->character, attributes = cell->attribute & 0x0F;
                    collapse(row, column, {2, 2}, CELL_DOUBLE_SIZE, character);
                    // Put back after the blanking, without the quarter number, so that a later
                    // expansion sees the character as not yet spread.
                    cell->attribute = attributes;
                    ++column;
                    continue;
                }
            }
            if (!font.IsBlockGlyph(cell->character)) continue;
            // The glyph cell may lie anywhere in its character's rectangle
            // (empty patterns are spaces): the rectangles that hold it are
            // tried, nearest top-left corner first.
            std::string text;
            BYTE character = 0;
            bool done = false;
            // The full size is tried before the block size, and the first character recognised
            // ends the search.
            for (const auto& [kind, size] : {std::pair{CELL_LARGE_FULL, font.FullSize()},
                                            std::pair{CELL_LARGE_BLOCK, font.BlockSize()}}) {
                for (int dr = 0; dr < size.cy && !done; ++dr) {
                    for (int dc = 0; dc < size.cx && !done; ++dc) {
                        // The offsets say where in the rectangle the glyph would lie: for a glyph
                        // at row 5, column 7, offsets 1 and 2 try the corner at row 4, column 5.
                        const int top = row - dr, left = column - dc;
                        if (top < 0 || left < 0 || size.cx <= 0 || size.cy <= 0) continue;
                        if (!blockRect(top, left, size, text)) continue;
                        // A result of a space is refused, since gathering it would only wipe the
                        // glyphs.
                        if (!font.RecogniseLargeChar(text, kind, character) || character == ' ') continue;
                        // The other cells of the rectangle are spaces afterwards, so the scan
                        // finds no glyph in them and passes on.
                        collapse(top, left, size, kind, character);
                        done = true;
                    }
                }
                if (done) break;
            }
        }
    }
    return changed;
}
