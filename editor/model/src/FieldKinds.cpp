/*
 * Registers the field classes for serialization and picks the class that fits a record's type and
 * display kind. The caller owns the new field and must handle null for an unknown combination.
 */
#include "model/fields/FieldKinds.h"

#include "afx/CArchive.h"
#include "model/fields/FieldRecord.h"

// The registration lets an archive create the right class from its stored name on loading.
IMPLEMENT_SERIAL(CNumericField, CFieldRec, 0)
IMPLEMENT_SERIAL(CTimeField, CFieldRec, 0)
IMPLEMENT_SERIAL(CDateField, CFieldRec, 0)
IMPLEMENT_SERIAL(CTTFMsgTextField, CFieldRec, 0)
IMPLEMENT_SERIAL(CDynGraphicField, CFieldRec, 0)
IMPLEMENT_SERIAL(CBarGraphField, CFieldRec, 0)
IMPLEMENT_SERIAL(CAttributeField, CFieldRec, 0)
IMPLEMENT_SERIAL(CRecipeMenuField, CFieldRec, 0)

CFieldRec* CreateFieldForRecord(WORD fieldType, BYTE displayKind) {
    using namespace model;
    switch (fieldType) {
        case kFieldTypeDate: return new CDateField;
        case kFieldTypeTime: return new CTimeField;
        case kFieldTypeAttribute: return new CAttributeField;
        case kFieldTypeRecipeMenu: return new CRecipeMenuField;
        // Only value fields look at the display kind; for the other types it is ignored.
        case kFieldTypeValue:
            switch (displayKind) {
                case kDisplayNumeric:
                // Numeric and ASCII displays share one class, as the two bar directions do below,
                // so the class alone does not tell them apart.
                case kDisplayAscii: return new CNumericField;
                case kDisplayMessage: return new CTTFMsgTextField;
                case kDisplayBarHorizontal:
                case kDisplayBarVertical: return new CBarGraphField;
                case kDisplayGraphics: return new CDynGraphicField;
                default: return nullptr;
            }
        default: return nullptr;
    }
}
