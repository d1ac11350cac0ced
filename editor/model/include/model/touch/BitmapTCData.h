// CBitmapTCData: the panel-image form of a placed bitmap beyond the first
// 511 of the project's bitmap table, made when the document commits. The
// panel check never passes, so an image record never stays on a page.
#pragma once

#include <string>

#include "model/touch/TouchCellData.h"
#include "sBITMAPENTRY.h"
#include "sBITMAPTCREC.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CBitmapTCData : public CTouchCellData {
    DECLARE_SERIAL(CBitmapTCData)

public:
    CBitmapTCData();
    ~CBitmapTCData() override;

    sTOUCHREC& GetTouchRecord() override { return record_.touch; }
    const sBITMAPTCREC& GetBitmapRecord() const { return record_; }
    bool IsSupportedByPanel(model::PavimoDocServices*, const model::PanelDescription&) const override { return false; }
    int GetStateCount() const override { return 0; }
    int GetShownStateCount() const override { return 0; }

    void SetDefaults() override;
    void CopyFrom(const CTouchCellData& other) override;
    void CopyCommonFromRecord(const sTOUCHREC& source) override;
    void CopyRecordOut(sTOUCHREC& target) const override;
    // The whole record with its own texts and picture, then the head.
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;

    // Takes size, cells, bitmap and name from a bitmap of the table and one
    // of its placements.
    void InitFromBitmapEntry(const sBITMAPENTRY& bitmap, const sBMPPLACEMENT& names, const sBMPUSE& placement);
    std::string GetBitmapName() const;

protected:
    BYTE KindCode() const override { return model::kTouchBitmap; }

private:
    void FreeOwnBlocks();
    sBITMAPTCREC record_{};
};
