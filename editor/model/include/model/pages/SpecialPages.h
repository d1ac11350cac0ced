// Special pages: the panel's built-in screens that a project customises
// (data entry, command menu, system, password, direct access, direct page
// selection, time and date, alarm page, event page). A special page's
// number is the editor's menu command of its screen; its text lives in the
// screen's overlay record instead of a page record.
#pragma once

#include "model/project/DEntryData.h"
#include "model/project/EditBuffer.h"
#include "model/pages/PageVector.h"
#include "sOVLREC.h"
#include "pavimomodel_export.h"

#define SPECIAL_SCREENS 9
#define SYSTEM_SCREEN_START_ROW_COLOUR 10
#define SYSTEM_SCREEN_START_ROW_PLAIN 7

// The character cells of a special screen: its layers lie in the screen's
// overlay record, or in the language's entry for the screen.
class PAVIMOMODEL_EXPORT COverlayBuffer : public CEditBuffer {
    DECLARE_DYNAMIC(COverlayBuffer)

public:
    explicit COverlayBuffer(int pageNumber = FIRST_SPECIAL_PAGE_NUMBER) : CEditBuffer(pageNumber) {}

    VADDR GetLayer(model::LayerKind kind, int pageNumber, int language) const override;
    bool SetLayer(model::LayerKind kind, int pageNumber, int language, VADDR layer) override;
    // Loads and stores every language's area rows again; the language count.
    int StoreArea(const sPROJECT& project);
    void LoadArea(const sPROJECT& project);
};

class PAVIMOMODEL_EXPORT CSpecialPageData : public CPageData {
    DECLARE_DYNAMIC(CSpecialPageData)

public:
    explicit CSpecialPageData(int pageNumber = FIRST_SPECIAL_PAGE_NUMBER);

    BOOL IsSpecial() const override { return TRUE; }
    CEditBuffer& GetEditBuffer() override { return overlayBuffer_; }
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;

    int GetTypeCode() const { return model::SpecialPageCodeFromCommand(pageNumber_); }
    COverlayBuffer& GetOverlayBuffer() { return overlayBuffer_; }
    // The screen's overlay record in the image; null without one.
    sOVLREC* GetOverlay(const sPROJECT& project) const;
    void LoadOverlay(int pageNumber);
    // Writes type code and the used rows of the customised area; the data
    // entry screen also writes its places.
    void StoreOverlay(const sPROJECT& project, sOVLREC& record);
    // The places of the data entry screen (empty on the other screens).
    CDEntryDataVector& GetDataEntryPlaces() { return dataEntryPlaces_; }
    // The data entry screen takes its places from the image's record.
    void LoadDataEntryPlaces(const sPROJECT& project);
    // The screen needs its record in the image: it has objects, or its
    // places are not those a screen without a record shows.
    bool NeedsOverlay(const sPROJECT& project) const;

protected:
    int PageRows() const override;
    bool StoresList(model::PageList list) const override { return list != model::PageList::Fields; }

private:
    COverlayBuffer overlayBuffer_;
    CDEntryDataVector dataEntryPlaces_;
};

class PAVIMOMODEL_EXPORT CSpecialPageVector : public CPageVector {
public:
    void RebindRecords() override;
    int GetPageCount() const override { return static_cast<int>(size()); }

    // One page per screen 1 to 9 when the panel supports customised
    // screens; none otherwise.
    void LoadSpecialPages(const sPROJECT& project);
    // Creates the overlay table and the records of the pages that have
    // objects, and stores them. False when memory runs out.
    bool StoreSpecialPages(sPROJECT& project);
    // Frees the records of pages without objects, and the table when none
    // is left.
    void CompactOverlayTable(sPROJECT& project);
    CSpecialPageData* FindScreen(int typeCode) const;
};

namespace model {

// A zero-filled overlay record with the defaults of its screen, entered in
// the overlay table (created when missing); null when memory runs out.
PAVIMOMODEL_EXPORT sOVLREC* CreateSpecialPage(sPROJECT& project, int typeCode);
// The panel offers the old value, minimum and maximum on the data entry
// screen ("ExtDataEntrySupport").
PAVIMOMODEL_EXPORT bool HasExtendedDataEntry(const sPROJECT& project);

}  // namespace model
