#include "shell/controllers/EditorControllerCommandHost.h"

#include "shell/controllers/FieldKindGdiHost.h"
#include "controllers/KeptProtocolModule.h"
#include "eCONSTRACTION.h"
#include "fieldref/FieldSheetRunner.h"
#include "mec/MECPlcDriver.h"
#include "model/fields/FieldDialogs.h"
#include "model/fields/PlcAddress.h"
#include "shell/controllers/AddressValidation.h"
#include "shell/app/Managers.h"
#include "win32/module.h"
#include "win32/resources.h"

namespace {

// A field's plug-in, as the field sheet loads it, for one command.
class SheetCommandDriver : public model::CommandDriver {
public:
    explicit SheetCommandDriver(std::unique_ptr<fieldref::SheetDriver> driver) : driver_(std::move(driver)) {}

    std::string ValueToText(sDISPFORMAT& display, DWORD value, uPLCADR& address) override {
        char text[260] = {};
        driver_->Wrapper().ConvertMaxMin2String(&display, value, text, &address);
        text[sizeof text - 1] = '\0';
        return text;
    }
    void TextToValue(sDISPFORMAT& display, DWORD& value, const std::string& text, uPLCADR& address) override {
        std::string copy = text;
        driver_->Wrapper().ConvertString2MaxMin(&display, &value, copy.data(), &address, CONSTR_CONVERT);
    }
    void FullRange(sDISPFORMAT& display, DWORD& maximum, DWORD& minimum, uPLCADR& address) override {
        char none[1] = {};
        driver_->Wrapper().ConvertString2MaxMin(&display, &maximum, none, &address, CONSTR_MAXIMUM);
        driver_->Wrapper().ConvertString2MaxMin(&display, &minimum, none, &address, CONSTR_MINIMUM);
    }
    std::string LoadText(UINT id) override {
        char text[260] = {};
        LoadString(driver_->Wrapper().GetHandle(), id, text, sizeof text);
        return text;
    }

private:
    std::unique_ptr<fieldref::SheetDriver> driver_;
};

}  // namespace

bool CEditorControllerCommandHost::RunFieldAddressDialog(tagFIELDREC& record, _tagDEFIELD& block, HWND parent) {
    return model::RunRecordAddressDialog(record, block, parent) == 1;
}

std::unique_ptr<model::CommandDriver> CEditorControllerCommandHost::LoadDriverForField(const tagFIELDREC& record) {
    CEditorFieldSheetServices services;
    std::unique_ptr<fieldref::SheetDriver> driver = fieldref::LoadDriverForField(record, services);
    if (driver == nullptr) return nullptr;
    return std::make_unique<SheetCommandDriver>(std::move(driver));
}

model::DriverCapability CEditorControllerCommandHost::FirstProtocolCapability() {
    return QueryDriverCapability(controllers::KeptFirstProtocolModule().Get());
}

std::unique_ptr<model::TagBinding> CEditorControllerCommandHost::CheckTagBinding(tagFIELDREC& record, int usageCode,
                                                                                const std::string& label) {
    CPlcAddress address;
    address.SetRecord(&record.address);
    auto row = address.CheckTagBinding(usageCode, 0, 0, label);
    if (row) row->address = nullptr;  // the wrapper goes with this call
    return row;
}

std::string CEditorControllerCommandHost::FindTagNameForAddress(const uPLCADR& address) {
    return g_pControllerMgr != nullptr ? std::string(g_pControllerMgr->FindTagNameForAddress(address).GetString())
                                       : std::string();
}
