// CEditBuffer: one language of one page's character cells, unpacked from the
// page's packed layers into a grid of 8-byte cells, edited, and packed back.
// A loaded buffer works in the shared work buffer (one per process, the
// largest grid of any panel model) unless it holds a private copy.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "model/chunks/DataChunk.h"
#include "model/project/EditCell.h"
#include "modelservices/Geometry.h"
#include "model/pages/PageLayers.h"
#include "model/project/TypeTags.h"
#include "sBITMAPTABLE.h"
#include "tagFIELDREC.h"
#include "pavimomodel_export.h"

class CFontData;

namespace model {
class PanelDescription;

inline constexpr int kWorkColumns = 180;
inline constexpr int kWorkRows = 54;
inline constexpr int kWorkCells = kWorkColumns * kWorkRows;  // 9720
inline constexpr DWORD kWorkBufferBytes = kWorkCells * sizeof(EditCell);  // 77760

// The shared work buffer: allocated when a project is created or opened
// (an earlier one is freed first), freed when it is closed.
PAVIMOMODEL_EXPORT void AllocWorkBuffer();
PAVIMOMODEL_EXPORT void FreeWorkBuffer();

// The blank cell: an ordinary space with the default colours.
PAVIMOMODEL_EXPORT EditCell BlankCell();

// Turns the cells under data fields (other than attribute fields) of a grid
// of `columns` cells a row into field cells; cells outside the grid are
// left alone.
PAVIMOMODEL_EXPORT void MarkFieldCells(std::span<EditCell> cells, int columns, std::span<const tagFIELDREC> fields);
}  // namespace model

class PAVIMOMODEL_EXPORT CEditBuffer : public CDataChunk {
    DECLARE_DYNAMIC(CEditBuffer)

public:
    CEditBuffer();
    explicit CEditBuffer(int pageNumber);
    CEditBuffer(const CEditBuffer& other);
    CEditBuffer& operator=(const CEditBuffer&) = delete;
    ~CEditBuffer() override;

    void CopyNumbers(const CDataChunk& other) override;
    DWORD GetTypeTag() const override { return model::tags::kEditBuffer; }
    BOOL IsValid() const override { return TRUE; }

    virtual void SetDimensions(model::Size size);
    virtual model::Size GetDimensions() const { return {columns_, rows_}; }
    virtual int GetMinimumPageRows() const { return 32; }
    // (The model's text width, the editor's current number of text rows.)
    virtual model::Size GetModelDimensions(const model::PanelDescription& panel) const;
    // The packed layer of a kind for (page number, language); 0 when none.
    virtual VADDR GetLayer(model::LayerKind kind, int pageNumber, int language) const;
    // Puts a layer in place; the caller has freed the one it replaces.
    // False when the image has no place for it (the caller keeps the layer).
    virtual bool SetLayer(model::LayerKind kind, int pageNumber, int language, VADDR layer);
    virtual void SetPageNumber(int pageNumber) { pageNumber_ = pageNumber; }
    // Loads and stores every language again.
    virtual BOOL Reencode(int languageCount);
    // Takes a new panel model: drops layers it cannot show and re-lays every
    // language's grid for its dimensions.
    virtual BOOL AdaptToPanelModel(const model::PanelDescription& panel);
    // A layer of the language holds a value other than a space.
    virtual BOOL HasText(int language) const;

    int GetPageNumber() const { return pageNumber_; }
    bool IsLoaded() const { return cells_ != nullptr; }
    bool KeepsAttributes() const { return keepsAttributes_; }
    bool KeepsColours() const { return keepsColours_; }
    int CellCount() const;

    void LoadLanguage(int language);
    void StoreLanguage(int language);
    void ReleaseCells();
    void ClearLanguage(int language);
    void LoadRows(int firstRow, int language);
    void StoreRows(int firstRow, int lastRow, int language);

    // Cells; null outside the grid or while nothing is loaded.
    model::EditCell* CellAt(int row, int column);
    const model::EditCell* CellAt(int row, int column) const;
    bool GetCell(int row, int column, model::EditCell& cell) const;
    bool SetCell(int row, int column, const model::EditCell& cell);
    void SetForeColor(int row, int column, int index);
    int GetForeColor(int row, int column) const;
    void SetBackColor(int row, int column, int index);
    int GetBackColor(int row, int column) const;
    void SetCellKind(int row, int column, WORD kind);
    WORD GetCellKind(int row, int column) const;
    // Appends the characters of a rectangle, row by row.
    void ReadRect(int row, int column, int rows, int columns, std::string& text) const;

    // Marks 0x10 where another language shows a character in the same kind
    // of cell.
    void MarkTranslatedCells(int languageCount);
    // Turns the cells under data fields (other than attribute fields) into
    // field cells.
    void MarkFieldCells(std::span<const tagFIELDREC> fields);
    // Marks 0x40 in the cells of the rows that the table's pictures on this
    // page cover, from each use's cell down.
    void MarkBitmapRows(const sBITMAPTABLE& table, int pageNumber);
    // Large characters between their editing form (one cell of kind 2, 3
    // or 4 holding the character) and their panel form (block glyphs, or
    // the four quarters of a double-size character). Each answers whether
    // anything changed.
    // `quarters`: the double-size characters too, as their four quarters,
    // which only the attribute plane keeps.
    bool ExpandLargeCharacters(const CFontData& font, bool quarters = true);
    bool CompressLargeCharacters(const CFontData& font);

    // Marks 0x80 under each object's cells.
    struct CellBox {
        int column = 1;  // 1-based
        int row = 1;     // 1-based
        int width = 0;
        int height = 0;
    };
    void MarkObjectCells(std::span<const CellBox> objects);

protected:
    // The grid of the loaded language, whole (CellCount cells).
    std::span<model::EditCell> Grid();
    // Points the cells at the work buffer (or a private block of its size)
    // and fills them with blanks.
    void TakeWorkCells();
    void DecodeLayers(int language, std::size_t offset, std::size_t limit);
    void EncodeLayers(int language, std::size_t offset, std::size_t count);
    // Frees the old layer of a kind and sets the new one (0: none).
    void ReplaceLayer(model::LayerKind kind, int language, VADDR layer);
    const sPROJECT* Project() const;

private:
    void CopyFrom(const CEditBuffer& other);
    void Relay(model::Size oldSize, model::Size newSize, bool languageZero, const model::PanelDescription& panel);

    model::EditCell* cells_ = nullptr;
    DWORD cellBytes_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    int pageNumber_ = 1;
    bool ownsCells_ = false;
    bool keepsAttributes_ = false;
    bool keepsColours_ = false;
    std::unique_ptr<model::EditCell[]> private_;
};
