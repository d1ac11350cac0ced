// The bar graph field: the value drawn as a bar whose orientation follows
// the field's shape.
#pragma once

#include "model/fields/SizedField.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CBarGraphField : public CSizedField<172, 27, 0x42530046u> {
    DECLARE_SERIAL(CBarGraphField)

public:
    void SetDefaults() override;
    // Taller than wide: a vertical bar; otherwise a horizontal one.
    void FitToRect(const model::Rect& r) override;
    // The field sheet always offers the limits page.
    BOOL EditProperties(HWND parent) override;
};
