// CLightTouchCellData: an indicator light showing one controller address as
// one of two to four states, each with its own lamp colour, text and
// pictures. Panel models enable it with their own display flag, it has its
// own clipboard format, and it sorts before the other touch objects.
#pragma once

#include <memory>
#include <vector>

#include "model/fields/RefField.h"
#include "model/touch/TouchButtonData.h"
#include "sLIGHTTOUCHREC.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CLightTouchCellData : public CTouchButtonData {
    DECLARE_SERIAL(CLightTouchCellData)

public:
    CLightTouchCellData();
    CLightTouchCellData(const CLightTouchCellData& other);
    ~CLightTouchCellData() override;

    sTOUCHREC& GetTouchRecord() override { return record_.touch; }
    sLIGHTTOUCHREC& GetLightRecord() { return record_; }
    const sLIGHTTOUCHREC& GetLightRecord() const { return record_; }
    // The record's count, held to the four slots.
    int GetStateCount() const override { return model::ClampStateCount(record_.stateCount); }
    WORD GetStateColour(int state) const;
    void SetStateColour(int state, WORD colour);
    CRefField& GetReference() { return reference_; }

    // The panel model's touch-objects display flag, not its touch screen.
    bool IsSupportedByPanel(model::PavimoDocServices* document, const model::PanelDescription& panel) const override;
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    bool UsesColourIndex(int index) const override;
    bool IsSameAs(const CTouchCellData& other) const override;

    const uPLCADR* GetRefAddress(int index) const override { return index == 0 ? &record_.lamp.address : nullptr; }

protected:
    BYTE KindCode() const override { return model::kTouchIndicatorLight; }
    int ArchivedStateCount() const override { return GetStateCount(); }
    void SetKindDefaults() override;
    void CopyKindFields(const sTOUCHREC& source) override;
    void SerializeKindBlock(CArchive& ar) override;
    // The state count (refused unless 2 to 4) and the four colour words.
    void SerializeAfterReserved(CArchive& ar) override;
    std::vector<CRefField*> References(ReferenceOrder) override { return {&reference_}; }
    int TagUsage() const override { return 4; }

private:
    void ColoursFromMonochrome(BYTE newMode);

    sLIGHTTOUCHREC record_{};
    CRefField reference_{&record_.lamp};
};
