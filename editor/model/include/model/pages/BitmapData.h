// CBitmapData: a picture on a page: a packed DIB in global memory, a short
// name, one placement (page, position in cells) and an attribute word. In
// the image every distinct picture of the project is stored once in the
// bitmap table, with the list of its uses. CBitmapDB, the document's list of
// every bitmap object, chains objects that show the same picture, gives
// names that are unique in the project and finds identical pictures.
#pragma once

#include <string>
#include <vector>

#include "model/chunks/ChunkVector.h"
#include "model/chunks/ObDataChunk.h"
#include "model/project/TypeTags.h"
#include "sBITMAPENTRY.h"
#include "sBITMAPTABLE.h"
#include "pavimomodel_export.h"

// Object numbers of bitmaps that do not have their own yet start here.
#define FIRST_PROVISIONAL_BITMAP_NUMBER 0x9000FFFFu
#define BITMAP_DRAWING_LEVEL 2

class CPageVector;

namespace model {
// The clipboard format of a packed DIB.
inline constexpr UINT kClipboardDib = 8;
}  // namespace model

class PAVIMOMODEL_EXPORT CBitmapData : public CObDataChunk {
    DECLARE_SERIAL(CBitmapData)

public:
    CBitmapData();
    explicit CBitmapData(const CBitmapData& other);
    CBitmapData& operator=(const CBitmapData&) = delete;
    ~CBitmapData() override;

    void CopyNumbers(const CDataChunk& other) override;
    DWORD GetTypeTag() const override { return model::tags::kBitmap; }
    BOOL AddToDocument(model::PavimoDocServices* document) override;
    void PrepareForStore() override;
    sOBHDR* GetRecord() override { return &record_; }
    UINT GetRecordSize() const override { return sizeof(sOBHDR); }
    BYTE GetKindCode() const override { return OBTYPE_BITMAP; }
    int GetBitmapCount() const override { return 1; }
    void CollectBitmaps(CBitmapDataVector& list) override;
    bool IntersectsRect(const model::Rect& cells) const override;
    void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) override;
    // Panels that draw graphics (display flag bit 7) show pictures.
    bool IsSupportedByPanel(model::PavimoDocServices* document, const model::PanelDescription& panel) const override;
    // Brings the picture to the panel's colours (ConvertColourDepth); a
    // monochrome picture then takes the panel's two colours. FALSE without
    // a picture or when the user cancelled the conversion.
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    // Scales the picture to the new pixel size (resampled and dithered when
    // the dither attribute is set, else re-rendered in the panel palette).
    void Resize(model::Size size) override;
    void AddToDataSource(model::ClipboardDataSource& source) const override { RenderClipboard(source); }
    // Offers the picture's bytes as a packed DIB.
    void RenderClipboard(model::ClipboardDataSource& source) const;

    // Replaces the picture by its reduction to `bits` with the standard
    // table of that depth; kept as it is when the reduction fails.
    void ConvertBits(int bits, bool dither);
    // Converts the picture for the panel's colour depth: deeper panels take
    // it as it is unless its table does not fit; shallower ones reduce it,
    // interactively through the image settings. FALSE without a picture or
    // when the user cancelled.
    BOOL ConvertColourDepth(model::PavimoDocServices* document, const model::PanelDescription& panel,
                            bool interactive);

    // The DIB (owned); a new one sets the record's palette kind.
    void SetDibHandle(HGLOBAL dib);
    HGLOBAL GetDibHandle() const { return dib_; }
    // Hands the DIB to the caller, who then owns it; the bitmap has none.
    HGLOBAL ReleaseDibHandle() {
        const HGLOBAL dib = dib_;
        dib_ = 0;
        return dib;
    }
    void FreeDib();
    // Bits per pixel; a 4-bit DIB of 8 colours counts as 3.
    int GetBitCount() const;
    bool IsRgb565() const;
    model::Size GetDibSize() const;

    bool HasAttributeFlag(WORD mask) const { return (placement_.attribute & mask) != 0; }
    void SetAttributeFlag(WORD mask, bool on);
    WORD GetAttributeWord() const { return placement_.attribute; }

    std::string GetBitmapName() const;
    void SetBitmapName(const std::string& name);
    // A name that is unique in the document's bitmap list.
    void EnsureName(CBitmapDB* database);
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    // The page number; the placement's page code and index follow it.
    void SetPageNumber(int number);
    int GetPageNumber() const { return pageNumber_; }
    const sBMPUSE& GetPlacement() const { return placement_; }
    // The use's page code also tells read bitmaps (BMPUSE_PAGE_CODE_PAGE,
    // set when a bitmap is read) from new ones not placed on a page yet
    // (BMPUSE_PAGE_CODE_UNPLACED).
    void SetPageCode(WORD code) { placement_.pageCode = code; }

    void LoadFromEntry(const sBITMAPENTRY& entry, const sBMPPLACEMENT& placement, const sBMPUSE& use);
    // Fills a new table entry; false when the DIB cannot be copied.
    bool StoreToEntry(sBITMAPENTRY& entry, sBMPPLACEMENT& placement, VADDR uses) const;
    // Clipboard and catalogue form: the object base, the 31-byte block, the
    // 14-byte placement, a 32-bit DIB byte count and the DIB bytes (0: none).
    void Serialize(CArchive& ar) override;

    // A catalogue record: name, position, size, attribute and the DIB bytes;
    // the bytes taken, 0 when the record is damaged.
    std::size_t LoadFromCatalogueRecord(std::span<const BYTE> record);

    CBitmapData* nextSamePicture = nullptr;
    // Keeps its own name when the commit names the pictures, also when it
    // shows the same picture as an earlier bitmap of its chain.
    bool retainName = false;

protected:
    bool TakesArchivedKind(BYTE kind) const override { return kind == OBTYPE_BITMAP; }

private:
    sOBHDR record_{};
    sBITMAPENTRY block_{};
    sBMPUSE placement_{};
    int pageNumber_ = 0;
    std::string text_;
    HGLOBAL dib_ = 0;
};

// Two DIBs with equal headers, palettes and pixels; false for a missing one.
PAVIMOMODEL_EXPORT bool DibsEqual(HGLOBAL a, HGLOBAL b);

class PAVIMOMODEL_EXPORT CBitmapDataVector : public ob_chunk_vector<CBitmapData> {
public:
    // Chains an object to the head with an identical DIB, else appends it.
    void Merge(CBitmapData* object);
    // Takes the object out wherever it is; the next chained object takes a
    // head's place.
    bool RemoveByNumber(DWORD number);
    CBitmapData* FindSameDib(const CBitmapData& object) const;
    // The first other member of the same pixel size in the list.
    static CBitmapData* FindSameSize(const std::vector<CBitmapData*>& list, const CBitmapData& object);
    // The name of the first head showing the picture; false when none does.
    bool FindNameOfDib(HGLOBAL dib, std::string& name) const;
    // Takes each object of the list out, wherever it is.
    void RemoveAll(const std::vector<CBitmapData*>& objects);
    void EnsureNames(CBitmapDB* database);
    // Merges every page's bitmaps, its touch objects' and its fields'.
    void Rebuild(CPageVector& pages);
    CBitmapData* FindByName(const std::string& name) const;
    // No head or chained object has the name, the chain of `ignore` aside.
    bool IsNameFree(const std::string& name, const CBitmapData* ignore) const;
    std::string MakeUniqueName(const std::string& name, const std::vector<std::string>& avoid,
                               const CBitmapData* object) const;
    // The first object number from `start` (never below the provisional
    // range) that no object uses.
    DWORD FirstFreeNumber(DWORD start) const;
    void SetPageNumbers(int number);
    void SortByPosition();

    // Every use on the page of the image's table, as new objects (owned by
    // the caller): names beginning with "#", unplaced uses and uses with an
    // attribute high byte are skipped; counts are checked against blocks.
    int LoadPageBitmaps(const sBITMAPTABLE& table, int pageNumber);
    // Writes the list into the image's table: an identical picture of the
    // same name, size and attribute gains a use, any other gets an entry.
    // False when memory runs out.
    bool StoreAll(sBITMAPTABLE& table);
};

class CBitmapDB : public CBitmapDataVector {};

namespace model {
// Frees the bitmap table's DIBs, uses and entry arrays.
PAVIMOMODEL_EXPORT void FreeBitmapTable(sBITMAPTABLE& table);

// The placement entry named `name` in a table whose bitmap entries are each
// followed by as many placement entries as they count; its bitmap entry's
// index goes to `bitmapIndex`. -1 for both when absent.
PAVIMOMODEL_EXPORT int FindNameInGroupedTable(const sBITMAPTABLE& table, const std::string& name, int& bitmapIndex);
// The first bitmap entry with the name; -1 when absent.
PAVIMOMODEL_EXPORT int FindEntryName(const sBITMAPTABLE& table, const std::string& name);
// The position of a key in a list of 32-bit keys; -1 when absent.
PAVIMOMODEL_EXPORT int FindKeyIndex(const std::vector<DWORD>& keys, DWORD key);
// A placement's size in character cells, at least 1 x 1. A project file does
// not keep it, so a placement read from one holds 0 there: the size then
// comes from the placement's size in pixels and the panel's cell.
Size PlacementSizeInCells(const sBMPPLACEMENT& placement);
}  // namespace model
