// CTimeBoxData: a touch object that shows the panel's date and time in the
// parts and order the user chose, in the panel's fixed font. It may name an
// internal variable, whose use it counts while it is in the document.
#pragma once

#include <string>

#include "model/touch/TouchCellData.h"
#include "sTIMEBOXREC.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CTimeBoxData : public CTouchCellData {
    DECLARE_SERIAL(CTimeBoxData)

public:
    CTimeBoxData();
    ~CTimeBoxData() override;

    sTOUCHREC& GetTouchRecord() override { return record_.touch; }
    sTIMEBOXREC& GetTimeBoxRecord() { return record_; }
    const sTIMEBOXREC& GetTimeBoxRecord() const { return record_; }
    bool IsSupportedByPanel(model::PavimoDocServices* document, const model::PanelDescription& panel) const override;

    void SetDefaults() override;
    void CopyFrom(const CTouchCellData& other) override;
    void CopyCommonFromRecord(const sTOUCHREC& source) override;
    void CopyRecordOut(sTOUCHREC& target) const override;
    void Serialize(CArchive& ar) override;
    // A transparent box stores its transparent colour as its text background.
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    // ... and takes its text colour back from the word at 266 when loaded.
    void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) override;

    // The variable's uses follow the box into and out of the document.
    BOOL AddToDocument(model::PavimoDocServices* document) override;
    BOOL RemoveFromDocument(model::PavimoDocServices* document) override;
    // The box takes the place of `replaced`: one use moves between their
    // variables when they differ.
    BOOL ReplaceInDocument(model::PavimoDocServices* document, const CTimeBoxData& replaced);

    std::string GetVariableName() const;
    void SetVariableName(const std::string& name);
    // The text's size in characters from the items shown and the placement.
    model::Size GetTextSize() const;
    // With the panel font the rectangle is first made as large as the text
    // (right and bottom move); then it is set as any other.
    void SetRect(const model::Rect& r) override;
    // With the panel font, the size in cells becomes the text size times the
    // cell factor of the font size code; other fonts keep the size.
    void FitSizeToText();

    // Font size codes: the style byte of the image holds them in its own
    // numbering.
    static BYTE HeaderSizeCodeFromImage(BYTE imageCode);
    static BYTE ImageSizeCodeFromHeader(BYTE headerCode);

protected:
    BYTE KindCode() const override { return model::kTouchTimeBox; }

private:
    void InitTimeBoxRecord();
    void FreeOwnBlocks();

    sTIMEBOXREC record_{};
};
