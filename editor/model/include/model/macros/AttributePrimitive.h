// Attribute (opcode 90): gives a rectangle of character cells a display
// attribute. Record: BYTE row, column (from 1), width, height, attributes
// (bit 0 reverse, bit 1 highlight, bit 2 blink) at parameter offsets 0 to 4.
#pragma once

#include "model/macros/PrimitiveData.h"
#include "modelservices/MacroParamDialogs.h"
#include "pavimomodel_export.h"

#define ATTRIBUTE_REVERSE 0x01
#define ATTRIBUTE_HIGHLIGHT 0x02
#define ATTRIBUTE_BLINK 0x04

class PAVIMOMODEL_EXPORT CPrimitiveAttribute : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitiveAttribute)

public:
    CPrimitiveAttribute();
    void CopyFrom(const CPrimitiveData& source) override;
    // The cell under the page view's cursor, one cell large, no attribute.
    void SetDefaults() override;
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    // Invalid on panel models with pixel graphics objects.
    BOOL CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC* display) override;
    std::string GetDescription() const override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;

    const model::AttributeParameters& GetParameters() const { return parameters_; }
    void SetParameters(const model::AttributeParameters& parameters) { parameters_ = parameters; }

    // Moves and cuts a confirmed rectangle into a text grid of `rows` x
    // `columns`: a row or column of 0 or beyond the grid becomes 1, width
    // and height are cut to what is left of the grid.
    static void FitToGrid(model::AttributeParameters& parameters, int rows, int columns);

private:
    model::AttributeParameters parameters_{};
};
