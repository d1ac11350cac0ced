#include "fieldref/FieldSheetRunner.h"

#include <cstring>
#include <optional>

#include "afxui/afxwin.h"
#include "fieldsheet/FieldIndirectDlg.h"
#include "fieldsheet/FieldNetNodePpg.h"
#include "fieldsheet/FieldPropertySheet.h"
#include "mec/MECPlcDriver.h"
#include "model/fields/FieldRec.h"
#include "uPLCSETUP.h"
#include "win32/memory.h"

namespace fieldref {

namespace {

constexpr BYTE kSystemVariable = 1;
// An indirect field: its record selects one of its extra records.
constexpr BYTE kIndirectField = 0x01;

// The node page joins the sheet when the request offers it and the project
// has a choice of nodes; never for a panel system variable.
void AddNodePage(CFieldPropertySheet& sheet, const model::FieldSheetRequest& request,
                 fieldsheet::FieldSheetServices& services) {
    const tagFIELDREC* record = sheet.GetRecord();
    if (!request.netNodePage || record == nullptr || record->usage == kSystemVariable) return;
    auto page = std::make_unique<CFieldNetNodePpg>(request.block, services);
    if (!page->IsValid()) return;
    sheet.AddPage(page.get());
    sheet.OwnPage(page.release());
}

}  // namespace

SheetDriver::SheetDriver() : driver_(std::make_unique<MECPlcDriver>()) {}

SheetDriver::~SheetDriver() {
    if (setup_ != 0) GlobalFree(setup_);
    driver_->FreeDrivers();
}

// The plug-in's setup copied into a block of the 32-bit address space, so
// that a field-page context can point at it.
VADDR SheetDriver::ControllerSetup() {
    uPLCSETUP setup{};
    if (!driver_->IsValid() || !driver_->GetPlcSetup(&setup)) return 0;
    if (setup_ == 0) setup_ = GlobalAlloc(GHND, sizeof(uPLCSETUP));
    auto* copy = win32::resolveAs<uPLCSETUP>(setup_);
    if (copy == nullptr) return 0;
    std::memcpy(copy, &setup, sizeof setup);
    return setup_;
}

// A panel variable's field is served by the panel's system-variable driver,
// whatever protocol code its address still carries.
std::unique_ptr<SheetDriver> LoadDriverForField(const tagFIELDREC& record, fieldsheet::FieldSheetServices& services) {
    auto driver = std::make_unique<SheetDriver>();
    const BOOL loaded = record.usage == kSystemVariable
                            ? services.LoadSysVarDriver(driver->Wrapper())
                            : services.LoadDriverForProtocol(driver->Wrapper(), record.address.record.protocolCode);
    if (!loaded || !driver->Wrapper().IsValid()) return nullptr;
    return driver;
}

// The sheet and the indirect dialog tell the caller's field which record they
// edit, so the field never points at a record the sheet has let go.
class FieldFollower final : public FieldRecordFollower {
public:
    explicit FieldFollower(CFieldRec* field) : field_(field) {}
    void SetFieldRecord(tagFIELDREC* record) override { field_->SetFieldRecord(record); }

private:
    CFieldRec* field_;
};

model::FieldSheetResult RunFieldSheet(const model::FieldSheetRequest& request, HWND parent,
                                      fieldsheet::FieldSheetServices& services, const CallerPageMaker& addPages) {
    model::FieldSheetResult result;
    _tagDEFIELD* context = request.block;
    const tagFIELDREC* record = context != nullptr ? win32::resolveAs<tagFIELDREC>(context->field) : nullptr;
    if (record == nullptr) return result;
    const std::unique_ptr<SheetDriver> driver = LoadDriverForField(*record, services);
    if (driver == nullptr) return result;

    CWnd* parentWnd = parent != nullptr ? CWnd::FromHandle(parent) : nullptr;
    std::optional<FieldFollower> follower;
    if (request.field != nullptr) follower.emplace(request.field);
    FieldRecordFollower* field = follower ? &*follower : nullptr;
    CFieldPropertySheet sheet(context, &driver->Wrapper(), kSheetCaption, parentWnd, 0, &services);
    sheet.SetRefField(field);
    AddNodePage(sheet, request, services);
    sheet.AddControllerPage(TRUE, request.controllerPageFlag);
    const bool indirect = request.indirectDialog && (record->indexFlags & kIndirectField) != 0;
    if (addPages) addPages(sheet, request, indirect);
    if (indirect) {
        // The entries register their own tags; the selector keeps its own.
        CFieldIndirectDlg dialog(context, &driver->Wrapper(), &sheet, parentWnd, field);
        result.ok = dialog.DoModal() == 1;
        return result;
    }
    const INT_PTR ended = sheet.DoModal();
    result.ok = ended == 1;
    if (result.ok) {
        CString name;
        sheet.GetControllerTagName(name);
        result.tagName = name.GetString();
    }
    return result;
}

}  // namespace fieldref
