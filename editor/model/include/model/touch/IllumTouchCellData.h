// CIllumTouchCellData: a push button with a lamp. The button writes one
// controller address, a second one lights the lamp; four states. Its first
// reference is the lamp's, the second the button's, each attached to its
// field record inside the object's own record.
#pragma once

#include <memory>
#include <vector>

#include "model/fields/RefField.h"
#include "model/touch/TouchButtonData.h"
#include "sILLUMTOUCHREC.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CIllumTouchCellData : public CTouchButtonData {
    DECLARE_SERIAL(CIllumTouchCellData)

public:
    CIllumTouchCellData();
    CIllumTouchCellData(const CIllumTouchCellData& other);
    ~CIllumTouchCellData() override;

    sTOUCHREC& GetTouchRecord() override { return record_.touch; }
    sILLUMTOUCHREC& GetIllumRecord() { return record_; }
    const sILLUMTOUCHREC& GetIllumRecord() const { return record_; }
    int GetStateCount() const override { return ILLUMTOUCHREC_STATES; }
    // Only the object's own colours count, not the fixed indices the base adds.
    bool UsesColourIndex(int index) const override;
    CRefField& GetLampReference() { return lamp_; }
    CRefField& GetButtonReference() { return button_; }

    // 0: the button's controller address, 1: the lamp's; null for others.
    const uPLCADR* GetRefAddress(int index) const override;

protected:
    BYTE KindCode() const override { return model::kTouchIlluminatedButton; }
    void SetKindDefaults() override;
    void CopyKindFields(const sTOUCHREC& source) override;
    void SerializeKindBlock(CArchive& ar) override;
    // Tag checks take the lamp first, with the page text, then the button
    // with none; the other operations the button first.
    std::vector<CRefField*> References(ReferenceOrder order) override;
    int TagUsage() const override { return 2; }
    std::string TagCheckPageText(std::size_t position, const std::string& pageText) const override {
        return position == 0 ? pageText : std::string{};
    }

private:
    sILLUMTOUCHREC record_{};
    CRefField lamp_{&record_.lamp};
    CRefField button_{&record_.button};
};
