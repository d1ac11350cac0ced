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

namespace model {
class TagChangeRecord;
}

class CIllumTouchCellData : public CTouchButtonData {
    DECLARE_SERIAL(CIllumTouchCellData)

public:
    CIllumTouchCellData();
    CIllumTouchCellData(const CIllumTouchCellData& other);
    ~CIllumTouchCellData() override;

    sTOUCHREC& GetTouchRecord() override { return record_.touch; }
    sILLUMTOUCHREC& GetIllumRecord() { return record_; }
    const sILLUMTOUCHREC& GetIllumRecord() const { return record_; }
    int GetTouchOrder() const override { return 3; }
    int GetStateCount() const override { return ILLUMTOUCHREC_STATES; }
    // Only the object's own colours count, not the fixed indices the base adds.
    bool UsesColourIndex(int index) const override;
    CRefField& GetLampReference() { return lamp_; }
    CRefField& GetButtonReference() { return button_; }

    // Reference operations, usage code 2: tag checks take the lamp first
    // (with the page text), the others the button first.
    void CollectTagChanges(std::vector<std::unique_ptr<model::TagChangeRecord>>& changes, const std::string& pageText);
    void CollectFieldRefs(std::vector<CRefField*>& references);
    // 0: the button's controller address, 1: the lamp's; null for others.
    const uPLCADR* GetRefAddress(int index) const;
    void SwapAddressDirection();

protected:
    BYTE KindCode() const override { return model::kTouchIlluminatedButton; }
    void SetKindDefaults() override;
    void CopyKindFields(const sTOUCHREC& source) override;
    void SerializeKindBlock(CArchive& ar) override;

private:
    sILLUMTOUCHREC record_{};
    CRefField lamp_{&record_.lamp};
    CRefField button_{&record_.button};
};
