#include "model/fields/FieldDialogs.h"

#include <cstring>

#include "model/fields/FieldRec.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/RefField.h"
#include "model/fields/ValueTextFolder.h"
#include "win32/memory.h"

namespace model {

namespace {

constexpr DWORD kLimitsInUse = 0x01;

VADDR ProjectAddress() { return win32::addressOf(CurrentProjectImage()); }

// The parts every block shares: size, project and its byte 802, the page
// being edited and the resource instance.
void FillCommon(_tagDEFIELD& block) {
    std::memset(&block, 0, sizeof block);
    const FieldKindHost& host = CurrentFieldKindHost();
    block.version = kDeFieldVersion;
    block.project = ProjectAddress();
    block.tagTable = block.project ? block.project + kProjectTagTableOffset : 0;
    block.pageNumber = host.CurrentPageNumber();
    block.editorModule = host.ResourceInstance();
}

void FillDriverParts(_tagDEFIELD& block, const tagFIELDREC& record, FieldDialogDriver* driver) {
    block.plcSetup = driver ? driver->ControllerSetup() : 0;
    if (block.plcSetup) CurrentFieldKindHost().GetFieldNodeSetup(record, block.nodeSetup);
}

// A record the plug-in can be pointed at: the record itself when it lies in
// a block of the 32-bit address space, else a copy in one that is written
// back when the edit ends.
class DialogRecord {
public:
    explicit DialogRecord(tagFIELDREC& record) : record_(record), address_(win32::addressOf(&record)) {
        if (address_) return;
        address_ = copy_ = win32::heapCalloc(sizeof(tagFIELDREC));
        if (copy_) std::memcpy(win32::resolve(copy_).data(), &record, sizeof record);
    }
    ~DialogRecord() {
        if (!copy_) return;
        std::memcpy(&record_, win32::resolve(copy_).data(), sizeof record_);
        win32::heapFree(copy_);
    }
    DialogRecord(const DialogRecord&) = delete;
    DialogRecord& operator=(const DialogRecord&) = delete;

    VADDR Address() const { return address_; }
    tagFIELDREC* Get() const { return win32::resolveAs<tagFIELDREC>(address_); }

private:
    tagFIELDREC& record_;
    VADDR address_ = 0;
    VADDR copy_ = 0;
};

void TakeTag(tagFIELDREC& record, const std::string& name, DWORD flags) {
    const int tag = CurrentFieldKindHost().FindOrAddTag(name, record.address.record.protocolCode,
                                                        record.address.record.nodeKey, record.address,
                                                        (flags & kDlgFlagTagBit) != 0);
    record.address.record.tagListIndex = static_cast<SHORT>(tag);
}

}  // namespace

void InitFieldDlgParams(_tagDEFIELD& block) {
    FillCommon(block);
    block.newField = 1;
    block.kindFlags = kDlgFlagsObjectPage;
}

void InitFieldDlgParamsBasic(_tagDEFIELD& block) {
    FillCommon(block);
    block.newField = 1;
}

int RunFieldDialog(_tagDEFIELD& block, HWND parent, FieldDialogDriver* driver, int flag) {
    tagFIELDREC* record = win32::resolveAs<tagFIELDREC>(block.field);
    if (!driver || !record) return 0;
    FieldSheetRequest request;
    request.block = &block;
    request.netNodePage = record->usage != kSourcePanelVariable;
    request.controllerPageFlag = flag;
    const FieldSheetResult result = CurrentFieldKindHost().RunFieldSheet(request, parent);
    if (!result.ok) return 0;
    TakeTag(*record, result.tagName, block.kindFlags);
    return 1;
}

int RunFieldAddressDialog(CFieldRec& field, _tagDEFIELD& block, HWND parent) {
    tagFIELDREC* own = field.GetFieldRecord();
    if (!own) return 0;
    FieldKindHost& host = CurrentFieldKindHost();
    const std::unique_ptr<FieldDialogDriver> driver = host.LoadDriverForField(*own);
    if (block.newField == 1 || own->fieldClass != kFieldTypeValue) block.newField = 1;
    // A reference edited here never carries an extra block.
    own->indexFlags &= static_cast<BYTE>(~kExtraBlock);
    DialogRecord record(*own);
    block.field = record.Address();
    FillDriverParts(block, *own, driver.get());
    return RunFieldDialog(block, parent, driver.get(), 1);
}

int RunExtraAddressDialog(tagFIELDREC& extra, HWND parent) {
    FieldKindHost& host = CurrentFieldKindHost();
    const std::unique_ptr<FieldDialogDriver> driver = host.LoadDriverForField(extra);
    DialogRecord record(extra);
    _tagDEFIELD block;
    FillCommon(block);
    block.field = record.Address();
    block.kindFlags = kDlgFlagsExtraRecord;
    block.newField = extra.fieldClass != kFieldTypeValue ? 1 : 0;
    FillDriverParts(block, extra, driver.get());
    return RunFieldDialog(block, parent, driver.get(), 0) ? 1 : 0;
}

int RunRecordAddressDialog(tagFIELDREC& record, _tagDEFIELD& block, HWND parent) {
    const std::unique_ptr<FieldDialogDriver> driver = CurrentFieldKindHost().LoadDriverForField(record);
    _tagDEFIELD common;
    FillCommon(common);
    block.version = common.version;
    block.project = common.project;
    block.tagTable = common.tagTable;
    block.pageNumber = common.pageNumber;
    block.editorModule = common.editorModule;
    DialogRecord edited(record);
    block.field = edited.Address();
    FillDriverParts(block, record, driver.get());
    const int result = RunFieldDialog(block, parent, driver.get(), 0);
    // The edited copy goes with this call.
    block.field = 0;
    return result;
}

BOOL RunFieldPropertySheet(CFieldRec& field, HWND parent, const SheetPreparation& prepare,
                           const SheetCompletion& finish) {
    tagFIELDREC* own = field.GetFieldRecord();
    if (!own) return FALSE;
    FieldKindHost& host = CurrentFieldKindHost();
    const std::unique_ptr<FieldDialogDriver> driver = host.LoadDriverForField(*own);
    if (!driver) return FALSE;
    DialogRecord record(*own);
    tagFIELDREC* edited = record.Get();
    if (!edited) return FALSE;
    _tagDEFIELD block;
    field.FillDlgParams(block, driver.get());
    block.field = record.Address();
    block.kindFlags |= kDlgFlagsProperties;
    FieldSheetRequest request;
    request.block = &block;
    request.netNodePage = true;
    request.indirectDialog = true;
    request.scalingPage = true;
    prepare(*edited, request);
    const FieldSheetResult result = host.RunFieldSheet(request, parent);
    if (finish) finish(*edited, result.ok);
    if (result.ok && !result.tagName.empty()) TakeTag(*edited, result.tagName, block.kindFlags);
    return result.ok ? TRUE : FALSE;
}

}  // namespace model

// ---- the field's own operations ---------------------------------------------

BOOL CFieldRec::FillDlgParams(_tagDEFIELD& block, model::FieldDialogDriver* driver) {
    model::FillCommon(block);
    if (record_) {
        block.field = win32::addressOf(record_);
        model::FillDriverParts(block, *record_, driver);
    }
    return TRUE;
}

BOOL CFieldRec::EditAddress(HWND parent, DWORD newObject) {
    if (!record_) return FALSE;
    const std::unique_ptr<model::FieldDialogDriver> driver = model::CurrentFieldKindHost().LoadDriverForField(*record_);
    model::DialogRecord record(*record_);
    _tagDEFIELD block;
    FillDlgParams(block, driver.get());
    block.field = record.Address();
    block.newField = newObject;
    return model::RunFieldDialog(block, parent, driver.get(), 0);
}

BOOL CFieldRec::EditProperties(HWND parent) {
    CRefField sheetField;
    return model::RunFieldPropertySheet(*this, parent, [&](tagFIELDREC& edited, model::FieldSheetRequest& request) {
        sheetField.SetFieldRecord(&edited);
        request.field = &sheetField;
        request.limitsPage = (edited.display.access & model::kLimitsInUse) != 0;
    });
}
