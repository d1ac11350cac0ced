// A value box: the area of the keypad where the panel shows the value being
// edited, or its old, minimum or maximum value.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "keypad/KeypadImageRecord.h"
#include "keypad/MirSymbol.h"

namespace keypad {

class CSymValue : public CODMirSymbol {
    DECLARE_SERIAL(CSymValue)

public:
    CSymValue() = default;
    // The base part; boxes of schemas before 6 had one font size only.
    void Serialize(CArchive& ar) override;

    enum Property : int {
        BackColor = 65620,
        ForeColor = 65621,
        Alignment = 65622,
        ValueType = 65623,
        FontSize = 65627,
    };

    const char* GetClassName() const override { return "CSymValue"; }
    std::unique_ptr<diagram::CODComponent> Clone() const override;
    std::string GetTypeName() const override { return "Value"; }
    // The "Value Box" sheet over the selection.
    bool ShowProperties(const std::vector<diagram::CODComponent*>& selection,
                        const diagram::CODViewport& viewport) override;

    bool InitSymbol(int width, int height) override;
    // The background colour with the short names of the type and the font
    // size ("Edit/Reg") in the foreground colour, vertically centred.
    void DrawFace(HDC dc, const RECT& rect) override;
    // The value box's record (type 22), placed relative to the keypad's
    // top-left corner. None while the box is not in a keyboard model, whose
    // identifiers and palette the record needs.
    std::vector<std::unique_ptr<KeypadImageRecord>> GetImageRecords(const diagram::CODViewport& viewport) override;

protected:
    CSymValue(const CSymValue&) = default;
};

}  // namespace keypad
