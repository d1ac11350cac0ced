// CPageData: one page of the project: a live view on its page record in the
// project image (looked up at each use, so it follows the page block), its
// objects in one list per kind, its character cells (CEditBuffer) and the
// drawing list that holds every object not inside a group, in drawing order.
// The page owns the objects of its lists; the drawing list owns nothing.
//
// The object classes of fields, touch objects, static texts and videos live
// in other parts of the editor; a page sorts an object into its list by what
// it answers: data fields by IsDataField, graphic objects (shapes, colour
// boxes, groups) by their base, bitmaps, videos and texts by kind code, touch
// objects by their touch order.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "model/chunks/DataChunk.h"
#include "model/project/EditBuffer.h"
#include "model/chunks/ObDataChunkVector.h"
#include "model/project/TypeTags.h"
#include "sPAGEITEMTABLE.h"
#include "sPAGEREC.h"
#include "sPROJECT.h"
#include "pavimomodel_export.h"

namespace model {
class PanelDescription;

// The lists of a page, in the order in which a page collects its objects.
enum class PageList { Bitmaps, Fields, TouchCells, StaticTexts, SvgObjects, Videos, Count };

// The name of a page's SVG file from the project's folder and base name:
// "P" and the page number in three digits for a page, "SP" and the screen
// index for a special page.
PAVIMOMODEL_EXPORT std::string SvgPageFileName(const std::string& folderAndBase, int pageNumber);

// Special page type codes and the page numbers (menu commands) of the
// screens; 100 for every regular page.
PAVIMOMODEL_EXPORT int SpecialPageCodeFromCommand(int pageNumber);
PAVIMOMODEL_EXPORT int CommandFromSpecialPageCode(int typeCode);
}  // namespace model

#define SPECIAL_PAGE_CODE_REGULAR 100
#define DATA_ENTRY_POPUP_PAGE 128

class PAVIMOMODEL_EXPORT CPageData : public CDataChunk {
    DECLARE_DYNAMIC(CPageData)

public:
    explicit CPageData(int pageNumber = 1);
    CPageData(const CPageData&) = delete;
    CPageData& operator=(const CPageData&) = delete;
    ~CPageData() override;

    DWORD GetTypeTag() const override { return model::tags::kPage; }
    void PrepareForStore() override;
    BOOL RefreshRecord() override;

    // Binds the page to its record and number.
    virtual void LoadFromImage(int pageNumber);
    // Writes the last used row into the record (and every language's entry).
    virtual void StoreIntoImage(const sPROJECT& project);
    // Builds the page's data fields from its block of field records.
    void LoadFields(sPROJECT& project);
    // Writes the page's data fields, in position order, into a new block of
    // its record; false when memory runs out (the previous block is kept).
    bool StoreFields(sPROJECT& project);
    virtual BOOL IsSpecial() const { return FALSE; }
    virtual CEditBuffer& GetEditBuffer() { return editBuffer_; }
    virtual BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                   bool showMessage);
    virtual void RebuildDrawList();
    virtual int GetObjectCount() const;
    virtual int CollectObjects(CObDataChunkVector& list) const;
    virtual BOOL InsertLanguage(int position, int source);
    virtual void DeleteLanguage(int position);
    virtual void MoveLanguage(int a, int b, int c);

    int GetPageNumber() const { return pageNumber_; }
    void SetPageNumber(int number);
    // The page's record in the image; null for a special page or a missing
    // record.
    sPAGEREC* GetPageRecord(const sPROJECT& project) const;
    // The panel's code of the page: number | 0x8000 for a regular page; the
    // screen's code for a special page, -1 for others.
    int GetPanelPageCode() const;

    // Objects.
    BOOL AddObject(model::PavimoDocServices* document, CObDataChunk* object, bool renumberMacros, bool rebuild);
    int AddObjects(model::PavimoDocServices* document, CObDataChunkVector& objects);
    BOOL RemoveObject(model::PavimoDocServices* document, DWORD number, bool deleteObject, bool rebuild);
    void RemoveObjects(model::PavimoDocServices* document, const CObDataChunkVector& objects, bool deleteObjects);
    // Moves the edited copy into the page and lets the object take it over.
    BOOL ReplaceObject(model::PavimoDocServices* document, CObDataChunk* object, CObDataChunk* copy);
    CObDataChunk* FindObject(DWORD number) const;
    void RemoveInvalidObjects(model::PavimoDocServices* document);
    void SortForPanel(bool assign);
    void CollectObjectsOnLayers(const std::vector<WORD>& layers, CObDataChunkVector& out) const;
    // On panels with a character grid: false, after the overlap message
    // naming the page (`pageText` follows "Page") and the first pair, when
    // two objects overlap in a way their placement classes forbid.
    BOOL CheckOverlaps(const std::string& pageText) const;
    static bool ObjectsConflict(const CObDataChunk& a, const CObDataChunk& b);
    static bool PlacementConflict(const model::Rect& rectOfA, const CObDataChunk& a, const CObDataChunk& b);

    // (last used row, first used row) of the objects, in text rows.
    std::pair<int, int> GetUsedRows() const;
    // Hands each attribute field the numbers of the objects that lie inside
    // its rectangle (one pixel wider each way); then lets the fields mark
    // the borders of the page's rectangles that they lie over.
    void UpdateAttributeCoverage();
    // On a character panel: a line or character rectangle of the page
    // already takes the place of this line or rectangle. Always false on a
    // pixel-addressed panel.
    BOOL OverlapsCharShape(const CObDataChunk& object) const;
    // Touch objects of a touch kind (record byte 0).
    int CountTouchCellsOfKind(BYTE kind) const;
    // On pixel panels the vector objects of the page that count against the
    // panel's limit of vector objects a page; 0 on text panels.
    int CountObjectsWithoutId() const;
    // Fields that are recipe items (field record byte 95 is 2).
    int CountFieldsOfType2() const;
    // The first entry of a per-page table of the image (char objects,
    // object extras) that names this page; null when none does. Only the
    // entries that lie inside the table's block are searched.
    const sPAGEITEMENTRY* FindPageEntry(const sPAGEITEMTABLE& table) const;
    BOOL HasRecipeFields() const { return CountFieldsOfType2() > 0; }
    // Appends the static texts, then the fields; the list's new size.
    int CollectTexts(CObDataChunkVector& list) const;

    CObDataChunkVector& GetList(model::PageList list) { return lists_[static_cast<int>(list)]; }
    const CObDataChunkVector& GetList(model::PageList list) const { return lists_[static_cast<int>(list)]; }
    CObDataChunkVector& GetDrawingList() { return drawingList_; }
    const CObDataChunkVector& GetDrawingList() const { return drawingList_; }
    // Takes group members into their groups after a change of the objects.
    void ArrangeDrawingList() { drawingList_.ArrangeGroups(true, false); }
    // The list an object belongs to; Count for a class without one.
    static model::PageList ListOf(const CObDataChunk& object);

    // The page's SVG file, given by the document before a commit; with none
    // no file is written.
    void SetSvgFilePath(std::string path) { svgFilePath_ = std::move(path); }
    const std::string& GetSvgFilePath() const { return svgFilePath_; }
    // The page holds objects that its SVG file draws.
    bool HasSvgShapes() const;
    // Writes the SVG file when the page has a path and SVG shapes; false only
    // when a file was due and could not be written. Never throws: a failed
    // file must not stop the commit.
    bool ExportSvg();

    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }

protected:
    // The page height in text rows that the used rows count from.
    virtual int PageRows() const;
    // Lists that take part in storing (special pages keep no fields).
    virtual bool StoresList(model::PageList list) const { return true; }

    int pageNumber_;

private:
    CObDataChunkVector lists_[static_cast<int>(model::PageList::Count)];
    CObDataChunkVector drawingList_;
    CEditBuffer editBuffer_;
    int columns_ = 0;
    int rows_ = 0;
    std::string svgFilePath_;
};
