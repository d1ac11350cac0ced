// CTextBoxData: the panel-image form of a multi-line static text, one text
// per line. The document makes text boxes when it commits and takes them
// away again afterwards; an image record never becomes one again.
#pragma once

#include "model/touch/TouchCellData.h"
#include "sTEXTBOXREC.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CTextBoxData : public CTouchCellData {
    DECLARE_SERIAL(CTextBoxData)

public:
    CTextBoxData();
    ~CTextBoxData() override;

    sTOUCHREC& GetTouchRecord() override { return record_.touch; }
    sTEXTBOXREC& GetTextBoxRecord() { return record_; }
    bool IsSupportedByPanel(model::PavimoDocServices* document, const model::PanelDescription& panel) const override;

    void SetDefaults() override;
    void CopyFrom(const CTouchCellData& other) override;
    void CopyCommonFromRecord(const sTOUCHREC& source) override;
    void CopyRecordOut(sTOUCHREC& target) const override;
    // The whole record with its own texts, then the head.
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    void Serialize(CArchive& ar) override;
    // Only when the panel model's TrueType fonts load; otherwise the box is
    // marked as not in use for its list to remove.
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    // The languages of the line texts follow the project's (the text of the
    // common part is not the box's).
    BOOL InsertLanguage(int position, int source) override;
    void DeleteLanguage(int position) override;
    void MoveLanguage(int from, int to, int after) override;

protected:
    BYTE KindCode() const override { return model::kTouchTextBox; }

private:
    void FreeOwnBlocks();
    sTEXTBOXREC record_{};
};
