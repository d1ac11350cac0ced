// CSwitchTouchCellData: a selector switch of two to four positions. Each
// position has its own controller reference, label (in every language),
// colour and pictures; on text panels the labels are laid out side by side
// or on two rows.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "model/fields/RefField.h"
#include "model/touch/TouchButtonData.h"
#include "sSWITCHTOUCHREC.h"

class CLightMLStringBasic;

namespace model {
class TagChangeRecord;
}

class CSwitchTouchCellData : public CTouchButtonData {
    DECLARE_SERIAL(CSwitchTouchCellData)

public:
    CSwitchTouchCellData();
    CSwitchTouchCellData(const CSwitchTouchCellData& other);
    ~CSwitchTouchCellData() override;

    sTOUCHREC& GetTouchRecord() override { return record_.touch; }
    sSWITCHTOUCHREC& GetSwitchRecord() { return record_; }
    const sSWITCHTOUCHREC& GetSwitchRecord() const { return record_; }
    int GetTouchOrder() const override { return 7; }
    // The record's count, held to the four slots.
    int GetStateCount() const override { return model::ClampStateCount(record_.stateCount); }
    int GetShownStateCount() const override { return GetStateCount(); }
    WORD GetStateColour(int state) const;
    void SetStateColour(int state, WORD colour);
    CRefField& GetReference(int state) { return references_[static_cast<std::size_t>(state)]; }

    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    // The languages of the labels follow the project's.
    BOOL InsertLanguage(int position, int source) override;
    void DeleteLanguage(int position) override;
    void MoveLanguage(int from, int to, int after) override;
    bool UsesColourIndex(int index) const override;
    // Also the counts, and below the count the colours and labels.
    bool IsSameAs(const CTouchCellData& other) const override;
    // Whether any label differs by language (the record text is not used).
    bool HasLanguageVariants() const override;
    int GetTextRows() const override;
    // The labels of a language laid out in rows x width characters.
    std::string RenderText(int language) const override;

    // Reference operations, usage code 3, on the positions below the count.
    void CollectTagChanges(std::vector<std::unique_ptr<model::TagChangeRecord>>& changes, const std::string& pageText);
    void CollectFieldRefs(std::vector<CRefField*>& references);
    // The controller address of position 0 to 3; null for others.
    const uPLCADR* GetRefAddress(int index) const;
    void SwapAddressDirection();

protected:
    BYTE KindCode() const override { return model::kTouchSelectorSwitch; }
    int ArchivedStateCount() const override { return GetStateCount(); }
    void SetKindDefaults() override;
    void CopyKindFields(const sTOUCHREC& source) override;
    // An archive whose state count is not 2 to 4 is refused as damaged.
    void SerializeKindBlock(CArchive& ar) override;
    void SerializeAfterReserved(CArchive& ar) override;

private:
    void EditLabels(const std::function<void(CLightMLStringBasic&)>& edit);

    sSWITCHTOUCHREC record_{};
    // Attached to their field records by the defaults of construction.
    std::array<CRefField, SWITCHTOUCHREC_STATES> references_;
};
