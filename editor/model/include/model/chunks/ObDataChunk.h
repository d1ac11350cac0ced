// CObDataChunk: the abstract base of every object that lies on a page. It
// adds the packed object record whose 172-byte head (sOBHDR) every page
// object shares, placement in pixels, character cells and grid steps, the
// TrueType font description, the object's number and the fit to a new panel
// model. Each object owns a private copy of its record: copied in from the
// project image on load, edited in place, copied out on store.
#pragma once

#include <span>
#include <string>

#include "model/chunks/DataChunk.h"
#include "model/project/Region.h"
#include "modelservices/Geometry.h"
#include "modelservices/RefFieldHost.h"
#include "model/text/TTFData.h"
#include "sOBHDR.h"
#include "sPROJECT.h"
#include "pavimomodel_export.h"

namespace model {
class PanelDescription;
class ClipboardDataSource;
}
class CBitmapDataVector;
class CBitmapDB;
struct ObjectKind;

// Object type codes (record byte 0) the base itself tells apart.
#define OBTYPE_TOUCH_GROUP_RECORD 7
#define OBTYPE_TIME_BOX 11
#define OBTYPE_BITMAP 13
#define OBTYPE_DATE_FIELD 23
#define OBTYPE_TIME_FIELD 24
#define OBTYPE_NUMERIC_FIELD 29
#define OBTYPE_RECIPE_MENU 31
#define OBTYPE_GROUP 34
#define OBTYPE_TTF_TEXT 37
#define OBTYPE_TTF_MSG_FIELD 38
#define OBTYPE_TTF_MSG_FIELD_2 39

// Page numbers from here on name special pages, whose objects keep their
// drawing level plus SPECIAL_PAGE_LEVEL_OFFSET in the image.
#define FIRST_SPECIAL_PAGE_NUMBER 32812
#define SPECIAL_PAGE_LEVEL_OFFSET 101

// Highest regular object number; the search for a free one wraps to 1 past it.
#define MAX_OBJECT_NUMBER 0x7FFFFFFEu

// The controller address part of the embedded field reference, and its
// flags word, as offsets into the reference.
#define FIELDREF_ADDRESS_OFFSET 63
#define FIELDREF_ADDRESS_FLAGS_OFFSET 85
#define ADDRESS_DIRECTION_READ 0x1000
#define ADDRESS_DIRECTION_WRITE 0x2000

// SetColour5 mode that stores the colour value unchanged.
#define COLOUR5_MODE_VALUE 16

// Kind of the field-list entries that embedded references report.
#define REF_TAG_ENTRY_KIND 29

class PAVIMOMODEL_EXPORT CObDataChunk : public CDataChunk {
    DECLARE_DYNAMIC(CObDataChunk)

public:
    CObDataChunk();
    ~CObDataChunk() override = default;

    void Serialize(CArchive& ar) override;
    void SetNumber(DWORD number) override;
    // Copies also carry the name of the panel variable that shows and hides
    // the object (the reference text).
    void CopyNumbers(const CDataChunk& other) override;
    BOOL AddToDocument(model::PavimoDocServices* document) override;
    BOOL RemoveFromDocument(model::PavimoDocServices* document) override;
    void PrepareForStore() override;
    BOOL RefreshRecord() override;

    virtual BOOL InitObject() { return TRUE; }
    // A new object of the same class, initialised and copied from this one;
    // null when the class cannot be created dynamically.
    virtual CObDataChunk* Clone() const;

    // The whole packed record (it begins with sOBHDR) and its size.
    virtual sOBHDR* GetRecord() = 0;
    const sOBHDR* GetRecord() const { return const_cast<CObDataChunk*>(this)->GetRecord(); }
    virtual UINT GetRecordSize() const = 0;
    virtual BYTE GetKindCode() const = 0;
    // What an object answers whatever its record holds is its kind's row
    // (model/chunks/ObjectKinds.h): its draw class, placement and overlap
    // classes, clipboard format, touch order and type name. A class whose
    // answer depends on its record or the panel overrides the operation.
    virtual WORD GetDrawClass() const;
    virtual DWORD GetPlacementFlags() const;

    // Placement in pixels.
    virtual void SetPosition(model::Point p);
    virtual model::Point GetPosition() const;
    virtual void SetSize(model::Size s);
    virtual model::Size GetSize() const;
    virtual void SetRectExact(const model::Rect& r);
    virtual model::Rect GetRect(int flag = 0) const;
    // Normalises, snaps the top-left corner to the editor grid when snapping
    // is on (keeping the size), then takes position and size.
    virtual void SetRect(const model::Rect& r);
    // The object's area as a region: the base's is its rectangle; shapes
    // that are not rectangles give a finer one.
    virtual void GetRegion(model::Region& region) const;
    // The test the overlap operations apply after the rectangles met: the
    // two objects' regions share a pixel.
    bool RegionOverlaps(const CObDataChunk& other) const;

    // Placement in character cells and grid steps.
    virtual void SetPositionInCells(model::Point cells);
    virtual model::Point GetPositionInCells() const;
    virtual void SetSizeInCells(model::Size cells);
    virtual model::Size GetSizeInCells() const;
    virtual model::Size GetSizeInGridSteps() const;
    virtual void SetSizeInGridSteps(model::Size steps);
    virtual model::Size GetPixelSizeInGridSteps() const;
    virtual void SetPixelSizeInGridSteps(model::Size steps);
    virtual void SetRectInCells(const model::Rect& cells);
    virtual model::Rect GetRectInCells() const;
    virtual bool IntersectsRect(const model::Rect& cells) const;
    virtual void Resize(model::Size s) { SetSize(s); }
    virtual LONG GetExtraHeight() const { return 0; }
    // Text rows below the object's picture that are not part of it.
    virtual int GetReservedRows() const { return 0; }
    // Bits a pixel of the object's picture in a state: the panel's depth on
    // colour panels, 1 on monochrome ones.
    virtual int GetColorDepth(int state) const;

    virtual std::string GetDefaultName() const;
    virtual std::string GetTypeName() const;
    virtual bool IsSizeValid(const model::Rect& r) const;
    virtual bool CheckPlacement(const model::Rect& object, const model::Rect& page, bool showMessage) const;
    virtual bool IsSupportedByPanel(model::PavimoDocServices* document, const model::PanelDescription& panel) const {
        return true;
    }
    virtual BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                   bool showMessage);
    // Lines keep a zero extent when fitted to a new panel.
    virtual bool IsLine() const { return false; }

    virtual DWORD GetOverlapMask() const;
    virtual int GetBitmapCount() const { return 0; }
    // Appends the object's bitmaps to the list.
    virtual void CollectBitmaps(CBitmapDataVector& list) {}
    virtual int GetShownPage() const { return -1; }
    virtual int GetTouchOrder() const;
    virtual BOOL IsDataField() const { return FALSE; }
    virtual BOOL TakesExtras() const { return TRUE; }
    virtual int GetShapeCode() const { return 0; }
    virtual int GetColourCount() const;

    // Colours through the palette of the record's paletteKind
    // (model::kNoColour without a record or palette entry).
    virtual LONG GetColour1() const;
    virtual void SetColour1(LONG colour);
    virtual LONG GetColour2() const;
    virtual void SetColour2(LONG colour);
    virtual LONG GetColour3() const;
    virtual void SetColour3(LONG colour);
    virtual LONG GetTextColour() const { return GetColour2(); }
    virtual void SetTextColour(LONG colour) { SetColour2(colour); }
    virtual LONG GetColour4() const;
    // The fifth colour: its own value when set, else the palette colour of
    // its index, else model::kNoColour.
    virtual LONG GetColour5() const;
    // Mode COLOUR5_MODE_VALUE keeps the colour as it is; any other mode
    // takes the palette's nearest colour and its index.
    virtual void SetColour5(LONG colour, int mode);
    virtual void SetColour5Value(LONG value);
    // The record needs the extended form: a fifth colour drawn directly, an
    // embedded field reference, or a TrueType font of a text-bearing kind.
    virtual bool UsesExtendedRecord() const;
    virtual bool UsesColourIndex(int index) const;
    // The first palette index from start on (modulo the panel's colour count)
    // that the object does not use; -1 when all are used.
    int FindFreeColourIndex(int start) const;
    static BYTE GetPaletteKindForModel(const model::PanelDescription& panel);

    virtual void SetLanguageCount(int count) {}
    virtual BOOL InsertLanguage(int position, int source) { return FALSE; }
    virtual void DeleteLanguage(int position) {}
    virtual void MoveLanguage(int a, int b, int c) {}

    // Copies the head in from an image record (which must hold at least the
    // head, of a kind the object takes) and takes number, palette, drawing
    // level and font from it.
    virtual void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber);
    // Copies the head out into an image record of at least the head's size.
    virtual void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber);
    virtual void UpdateRecord() {}

    // Texts for the text export and import of the editor: the base has none.
    virtual std::string GetFieldText(int language, int part) const { return {}; }
    virtual std::string GetFieldTextEx(int language, int part, int flags, int width) const { return {}; }
    virtual std::string GetObjectText(int language, int part) const { return {}; }
    virtual BOOL SetObjectText(int language, const std::string& text) { return FALSE; }

    // Patterns for new objects: a class keeps the record of the last object
    // that joined a page and applies it, or its colours, to the next one.
    virtual void RememberStyle(const sOBHDR& record) {}
    virtual void ApplyRememberedStyle() {}
    virtual void ApplyRememberedColours() {}
    // Fields fit themselves to the page's text attributes.
    virtual void AdjustToTextGrid() {}
    // Called after the object took over an edited copy's contents.
    virtual void OnReplaced(model::PavimoDocServices* document) {}
    // Binds the embedded reference to its tag through the field's own tag
    // list; the base does what UpdateEmbeddedFieldRef does.
    virtual void EditReferencedField() { UpdateEmbeddedFieldRef(); }
    // The name of the clipboard format under which the editor registers the
    // object's archive form.
    virtual const char* GetClipboardFormatName() const;
    // Adds what the object offers beside its archive form (a picture, a
    // text); the base offers nothing.
    virtual void AddToDataSource(model::ClipboardDataSource& source) const {}

    // Record helpers.
    void InitObjectRecord(sOBHDR& record) const;
    void SetRecordFlag(BYTE bits, bool on);
    bool HasRecordFlag(BYTE bits) const;
    bool HasTrueTypeKind() const;
    void UsePanelFont();
    void SetTrueTypeFont(const CTTFData& font) { trueTypeFont_ = font; }
    void GetTrueTypeFont(CTTFData& font) const { font = trueTypeFont_; }
    void LoadTrueTypeFont(DWORD index);
    void StoreTrueTypeFont();
    // Embedded field reference: the controller address check through the
    // document (0 without a record or document, or while the record holds
    // no reference: refFlags bit 0), and the swap of the address's
    // direction bits.
    int ValidateRefAddress(int mode);
    void SwapRefAddressDirection();
    // The embedded reference's fields come from the field subsystem's
    // factory: without it, or while the record holds no reference (refFlags
    // bit 0), these do nothing.
    // Appends a field over the reference (valid while this object lives).
    void CollectFieldRefs(model::RefFieldList& list);
    // Appends the reference's tag binding entry, and its field, when the
    // field-list builder reports one for a field at the object's cells.
    void CollectRefTags(model::RefTagContext& context);
    // Binds the reference to its tag in the project's tag list again.
    void UpdateEmbeddedFieldRef();
    // Lets the reference's controller driver revalidate it after a change
    // of the controller setup, when the driver asks for that (through the
    // controller manager; nothing without one, or while the record holds no
    // reference).
    void ValidateFieldOnPlcChange();
    tagFIELDREC* GetFieldRef();
    // The text of the embedded field reference (carried in the archive form).
    const std::string& GetReferenceText() const { return referenceText_; }
    void SetReferenceText(std::string text) { referenceText_ = std::move(text); }

    LONG GetZOrder() const { return zOrder_; }
    void SetZOrder(LONG z) { zOrder_ = z; }
    LONG GetUserValue() const { return userValue_; }
    void SetUserValue(LONG v) { userValue_ = v; }

    // The first number from `wanted` on that no object of the document uses
    // (wrapping past MAX_OBJECT_NUMBER to 1); raises the next-number counter
    // above it. Without a document, the current one.
    static DWORD GetFreeObjectNumber(model::PavimoDocServices* document, DWORD wanted);
    // Grid step of a grid code, in pixels, for the current panel.
    static model::Size GetCharCellSize(int gridCode);

protected:
    // The row of the object's kind; null for a class without one.
    const ObjectKind* KindRow() const;

protected:
    // Writes and reads the archive form of the head (after the version word).
    // Reading refuses, with an archive error and before the record changes, a
    // head whose kind the object does not take.
    void StoreArchiveForm(CArchive& ar);
    void LoadArchiveForm(CArchive& ar);
    // Whether an archived head of `kind` may load into this object. Objects
    // whose kind is fixed by their class take only that kind.
    virtual bool TakesArchivedKind(BYTE kind) const { return true; }
    // Whether an image record (kind at byte 0) may load into this object, by
    // the same rule as an archived head.
    bool TakesRecordKind(std::span<const BYTE> image) const { return !image.empty() && TakesArchivedKind(image[0]); }

private:
    LONG zOrder_ = 0;
    LONG userValue_ = 0;
    CTTFData trueTypeFont_;
    std::string referenceText_;
};

namespace model {

// Cell conversions with the current panel's character size.
PAVIMOMODEL_EXPORT Point CellPointToPixels(Point cells);
Size CellSizeToPixels(Size cells);
PAVIMOMODEL_EXPORT Rect CellRectToPixels(const Rect& cells);
PAVIMOMODEL_EXPORT Point PixelPointToCells(Point pixels);
Size PixelsToCells(Size pixels);
PAVIMOMODEL_EXPORT Rect PixelRectToCells(const Rect& pixels);

}  // namespace model
