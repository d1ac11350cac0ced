#include "model/fields/FieldKinds.h"

#include "model/fields/FieldRecord.h"

CFieldRec* CreateFieldForRecord(WORD fieldType, BYTE displayKind) {
    using namespace model;
    switch (fieldType) {
        case kFieldTypeDate: return new CDateField;
        case kFieldTypeTime: return new CTimeField;
        case kFieldTypeAttribute: return new CAttributeField;
        case kFieldTypeRecipeMenu: return new CRecipeMenuField;
        case kFieldTypeValue:
            switch (displayKind) {
                case kDisplayNumeric:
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
