// CPageVector: the pages of the project, in page order (page numbers are
// their 1-based positions). It builds them from the image, writes them
// back, inserts, deletes, moves and names pages, and runs the checks that
// must pass before an image is written. It owns its pages.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/chunks/ChunkVector.h"
#include "model/pages/PageData.h"
#include "modelservices/PageListHost.h"
#include "sPROJECT.h"
#include "pavimomodel_export.h"

class CFontData;

class CFieldRec;

namespace model {

// The page block of the image (0-based indexes). A new record is zeroed; a
// removed record takes its layers, name text and field records with it.
// Every language's page entries follow the records. False without change
// when the index is out of range, when the last page would go, or when
// memory runs out.
PAVIMOMODEL_EXPORT bool InsertPageRecord(sPROJECT& project, int index);
PAVIMOMODEL_EXPORT bool RemovePageRecord(sPROJECT& project, int index);
// Takes the record at `from` out and puts it after the record that lay at
// `to`.
PAVIMOMODEL_EXPORT bool MovePageRecord(sPROJECT& project, int from, int to);

inline constexpr std::size_t kLongestPageName = 41;
// A char-object item: the 9-byte cell-shape record its class reads and
// writes (groups leave the last byte 0) in the 10 bytes an item takes in the
// data file and the panel image, which carry the items whole.
inline constexpr std::size_t kCharObjectItemSize = 10;
// The first word of a per-page item table: only with this value do the data
// file and the panel image carry its lists.
inline constexpr WORD kPageItemListsFollow = 1;

// Projects last saved by editor version 6.4.51 or older (or without a setup
// block) keep their object extras in the legacy placement order. Versions
// are compared as numbers: major, then minor, then build.
PAVIMOMODEL_EXPORT bool UsesLegacyPlacementOrder(const sPROJECT& project);

#pragma pack(push, 1)
struct sOBJECTEXTRA {
    BYTE ownerGroup;   // 0
    BYTE layer;        // 1
    DWORD number;      // 2
};
#pragma pack(pop)
static_assert(sizeof(sOBJECTEXTRA) == 6);

}  // namespace model

class CSpecialPageVector;
class CTrendBufferVector;

class PAVIMOMODEL_EXPORT CPageVector : public chunk_vector<CPageData> {
public:
    CPageVector() = default;
    CPageVector(const CPageVector&) = delete;
    CPageVector& operator=(const CPageVector&) = delete;
    virtual ~CPageVector();

    virtual void RefreshAll();
    virtual void PrepareAllForStore();
    virtual BOOL AdaptAllToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                      bool showMessage);
    virtual int GetPageCount() const;
    virtual void RebindRecords();

    // One page per record of the image, bound to it with its number.
    void LoadPages(sPROJECT& project);
    void StorePages(const sPROJECT& project);
    void DeleteAllPages();

    CPageData* FindPage(int number) const;
    int FindPageSlot(int number) const;
    // Inserts a page at the 0-based index: a new record with the default
    // name, the references to later pages moved up.
    BOOL InsertPage(int index);
    // A number that names no page changes nothing and answers false.
    BOOL DeletePage(int number);
    BOOL MovePage(int from, int to);
    void SetPageNumber(CPageData& page, int number);
    void RenumberPages();
    // The name, or "Page n" without one, cut to 41 characters, in one
    // language (-1: the current one).
    void SetPageName(int number, const char* name, int language = -1);
    // A regular page's name in the current language; for a special screen
    // the text of its menu command without mnemonic marks.
    std::string GetPageDisplayName(int number) const;

    int CollectObjects(CObDataChunkVector& list) const;
    int GetObjectCount() const;
    void RemoveInvalidObjects(model::PavimoDocServices* document);
    // Every page hands its attribute fields the objects they cover.
    void UpdateAllAttributeCoverage();
    // Deletes every touch object of the touch kind from every page (the
    // others keep their order); the number deleted.
    int RemoveTouchObjectsOfKind(BYTE kind);
    // Objects whose group is not on their page leave that group.
    void ClearDanglingGroupRefs();
    // False, after the warning with the bytes missing, when the trend
    // buffers need more memory than the panel has.
    BOOL CheckTrendBufferMemory() const;
    // The same over the document's trend buffers.
    BOOL CheckTrendBufferMemory(const CTrendBufferVector& buffers) const;
    // Before an image is written: each trend window's curves are checked
    // against the trend buffers; for a window that fails the user is asked
    // whether to fix it, and Yes removes the offending curve (its variable
    // names given back) until the window passes. FALSE when a window was
    // left failing.
    BOOL CheckTrendWindows(const CTrendBufferVector& buffers, const CTrendBufferVector* previous = nullptr);
    // Every meter's scaled range from its displayed range and factors.
    void UpdateMeterScales();
    // Each page's overlap check, stopping at the first that fails.
    BOOL CheckAllOverlaps() const;

    // Every field, touch object and object with an embedded field reference
    // of every page has its controller addresses re-based on the default
    // protocol word `mode` and checked by their plug-ins.
    void ValidateAllAddresses(int mode);
    // The same objects let their plug-ins revalidate them after a change of
    // the controller setup.
    void RevalidateAllFields();
    // The first and the second protocol changed places: every address of
    // those objects that names one of them names the other.
    void SwapAllAddressDirections();
    // Whether any data field of any page passes the test.
    bool AnyField(const std::function<bool(CFieldRec&)>& test) const;

    // The per-page extras table of the image (root offset 979): layer,
    // group and number of each object that takes extras, in placement order.
    void LoadObjectExtras(const sPROJECT& project);
    bool StoreObjectExtras(sPROJECT& project) const;

    // The per-page char-object table of the image (root offset 975): the
    // character rectangles, colour boxes and groups of character pages,
    // kept as cell-shape records. Building makes the objects; storing writes
    // the records and draws the shapes and boxes back into every language's
    // cells.
    void BuildCharObjects(const sPROJECT& project);
    // Every language's cells of every page that has them become blanks with
    // the default colours; the commit draws the objects back into them.
    void ClearLanguageBuffers(const sPROJECT& project);
    // The table holds the pages of `also` (the special pages) beside these.
    bool StoreCharObjects(sPROJECT& project, const CPageVector* also = nullptr) const;
    // The static texts of character pages live in their cells. Building
    // turns the text runs of every language into text objects and takes
    // them out of the cells, so that between commits the cells hold no
    // text; storing writes the texts back into every language's cells,
    // after taking out what the previous commit wrote there.
    // With the project's panel font (one that has glyphs), a large text is
    // kept in the cells as the panel shows it, a block of block glyphs, and
    // recognised from them again; without one, as one cell of its kind.
    // Only the pages that hold no text object yet take theirs from the
    // cells when `untextedOnly` is set.
    void BuildStaticTexts(const sPROJECT& project, const CFontData* font = nullptr, bool untextedOnly = false);
    void StoreStaticTexts(const sPROJECT& project, const CFontData* font = nullptr) const;

    // Object-list layout: builds the objects of every list of the image
    // into their pages, and writes them back (with the special pages').
    void LoadObjectLists(const sPROJECT& project, CSpecialPageVector* specials);
    bool StoreObjectLists(sPROJECT& project, const CSpecialPageVector* specials) const;

protected:
    sPROJECT* project_ = nullptr;

private:
    static BOOL CheckTrendMemoryNeeds(const std::vector<model::TrendBufferNeed>& needs);
};
