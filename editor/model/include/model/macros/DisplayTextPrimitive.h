// Display text (opcode 81): writes a multi-language text into the panel's
// character display at a row and a column. Record layouts:
//   one project language:  row, column, n, then n characters of language 0
//                          (parameter length n + 3);
//   several languages:     row, column, 0, then the WORD index of the
//                          normalized text in the project's string folder
//                          (parameter length 5).
// A stored multi-language record holds one reference to its folder entry,
// released when its macro block is freed; loading only reads the entry.
#pragma once

#include "CLightMLStringBasic.h"
#include "model/macros/PrimitiveData.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CPrimitiveDisplayText : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitiveDisplayText)

public:
    CPrimitiveDisplayText();
    void CopyFrom(const CPrimitiveData& source) override;
    // Recomputes the character count and the parameter length.
    void PrepareForStore() override;
    void SetDefaults() override;
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    BOOL CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC* display) override;
    std::string GetDescription() const override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;
    BOOL OnLanguageInserted(int index, int source) override;
    void OnLanguageDeleted(int index) override;
    bool GetArchiveText(std::string& text) const override;

    BYTE GetRow() const { return row_; }
    BYTE GetColumn() const { return column_; }
    BYTE GetCharacterCount() const { return count_; }
    void SetPosition(BYTE row, BYTE column) {
        row_ = row;
        column_ = column;
    }
    const CLightMLStringBasic& GetText() const { return text_; }
    void SetText(const CLightMLStringBasic& text);
    void SetNormalizedText(const std::string& normalized);

    // The characters of language 0 a single-language record carries: the
    // text cut at the panel's last column, none beyond it.
    static int FittingCount(int textLength, int column, int panelColumns);

private:
    BYTE row_ = 1;
    BYTE column_ = 1;
    BYTE count_ = 0;
    CLightMLStringBasic text_;
    // Written when the command is stored.
    mutable WORD stringIndex_ = 0;
};
