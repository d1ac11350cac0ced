// CKeyTouchData: the layout and behaviour that panel keys and ASCII keys
// share: a reserved word and a key or character code, two states, no
// controller reference, and the reader of the previous generation's
// clipboard records.
#pragma once

#include "model/touch/TouchButtonData.h"
#include "sKEYTOUCHREC.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CKeyTouchData : public CTouchButtonData {
public:
    ~CKeyTouchData() override;

    sTOUCHREC& GetTouchRecord() override { return record_.touch; }
    sKEYTOUCHREC& GetKeyRecord() { return record_; }
    const sKEYTOUCHREC& GetKeyRecord() const { return record_; }
    int GetStateCount() const override { return KEYTOUCHREC_STATES; }
    WORD GetCode() const { return record_.code; }
    void SetCode(WORD code) { record_.code = code; }

    // After the common part and its text: the reserved word and the code
    // (16 bits each), two state texts and two picture names, each
    // NUL-terminated, and for the picture styles (5 and 7) two bitmaps.
    // The bytes taken; 0 when the record runs past the buffer.
    std::size_t ReadFromClipBuffer(std::span<const BYTE> buffer, int languages) override;

protected:
    CKeyTouchData() = default;
    void SetKindDefaults() override;
    void CopyKindFields(const sTOUCHREC& source) override;
    void SerializeKindBlock(CArchive& ar) override;

private:
    sKEYTOUCHREC record_{};
};

class PAVIMOMODEL_EXPORT CFuncTouchCellData : public CKeyTouchData {
    DECLARE_SERIAL(CFuncTouchCellData)

public:
    CFuncTouchCellData();
    CFuncTouchCellData(const CFuncTouchCellData& other);
    // "F n" for the function keys (codes 33 to 68), else the key's name;
    // empty for a code without one.
    std::string GetKeyText() const;

protected:
    BYTE KindCode() const override { return model::kTouchPanelKey; }
};

class PAVIMOMODEL_EXPORT CAsciiTouchCellData : public CKeyTouchData {
    DECLARE_SERIAL(CAsciiTouchCellData)

public:
    CAsciiTouchCellData();
    CAsciiTouchCellData(const CAsciiTouchCellData& other);
    // The character of the code's low byte; empty for code 0.
    std::string GetCharText() const;

protected:
    BYTE KindCode() const override { return model::kTouchAsciiKey; }
};

namespace model {
// The string id of a panel key's name; 0xFFFF for a code without a name.
PAVIMOMODEL_EXPORT UINT GetPanelKeyNameId(WORD code);
}  // namespace model
