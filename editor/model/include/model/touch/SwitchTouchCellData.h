// CSwitchTouchCellData: a selector switch of two to four positions. Each
// position has its own controller reference, label (in every language),
// colour and pictures; on text panels the labels are laid out side by side
// or on two rows.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/fields/RefField.h"
#include "model/touch/TouchButtonData.h"
#include "sSWITCHTOUCHREC.h"
#include "pavimomodel_export.h"

class CLightMLStringBasic;

class PAVIMOMODEL_EXPORT CSwitchTouchCellData : public CTouchButtonData {
    DECLARE_SERIAL(CSwitchTouchCellData)

public:
    CSwitchTouchCellData();
    CSwitchTouchCellData(const CSwitchTouchCellData& other);
    ~CSwitchTouchCellData() override;

    sTOUCHREC& GetTouchRecord() override { return record_.touch; }
    sSWITCHTOUCHREC& GetSwitchRecord() { return record_; }
    const sSWITCHTOUCHREC& GetSwitchRecord() const { return record_; }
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
    // The text tools on the label of one position, in the record text's
    // forms. A position without a label exports an empty text, has no
    // 16-bit text and takes no import (answering an empty previous text).
    using CTouchCellData::GetTextAsUnicode;
    using CTouchCellData::GetTextForExport;
    using CTouchCellData::SetTextFromImport;
    using CTouchCellData::SetTextFromUnicode;
    std::string GetTextForExport(int language, int state) const;
    std::string SetTextFromImport(int language, const std::string& text, int state);
    std::optional<std::u16string> GetTextAsUnicode(int language, int state) const;
    std::string SetTextFromUnicode(int language, const std::u16string& text, int state);
    // Puts one language's entry into a present label as it is (an undo
    // restores what the import replaced); answers its previous entry (empty,
    // with nothing stored, when the position has no label).
    std::string ReplaceLabelEntry(int language, int state, const std::string& entry);
    bool UsesColourIndex(int index) const override;
    // Also the counts, and below the count the colours and labels.
    bool IsSameAs(const CTouchCellData& other) const override;
    // Whether any label differs by language (the record text is not used).
    bool HasLanguageVariants() const override;
    int GetTextRows() const override;
    // The labels of a language laid out in rows x width characters.
    std::string RenderText(int language) const override;

    // The controller address of position 0 to 3; null for others.
    const uPLCADR* GetRefAddress(int index) const override;

protected:
    BYTE KindCode() const override { return model::kTouchSelectorSwitch; }
    int ArchivedStateCount() const override { return GetStateCount(); }
    void SetKindDefaults() override;
    void CopyKindFields(const sTOUCHREC& source) override;
    // An archive whose state count is not 2 to 4 is refused as damaged.
    void SerializeKindBlock(CArchive& ar) override;
    void SerializeAfterReserved(CArchive& ar) override;
    // The positions below the count; the address checks take all four.
    std::vector<CRefField*> References(ReferenceOrder order) override;
    int TagUsage() const override { return 3; }

private:
    void EditLabels(const std::function<void(CLightMLStringBasic&)>& edit);
    // The label of a position; 0 for none and for positions past the slots.
    VADDR Label(int state) const;

    sSWITCHTOUCHREC record_{};
    // Attached to their field records by the defaults of construction.
    std::array<CRefField, SWITCHTOUCHREC_STATES> references_;
};
