// How the editor's field kinds reach the field property sheet: a request of
// the data model becomes a sheet with the controller page (or tag page) and
// the network node page, on the driver that serves the record's protocol.
#pragma once

#include <functional>
#include <memory>

#include "pavimoconfig_export.h"
#include "fieldsheet/FieldSheetServices.h"
#include "modelservices/FieldKindHost.h"

class CFieldPropertySheet;
class MECPlcDriver;

namespace fieldref {

// The caption of the sheet.
inline constexpr const char* kSheetCaption = "Data Field Properties";

// A driver wrapper for one field-dialog run.
class PAVIMOCONFIG_EXPORT SheetDriver : public model::FieldDialogDriver {
public:
    SheetDriver();
    ~SheetDriver() override;
    VADDR ControllerSetup() override;
    MECPlcDriver& Wrapper() { return *driver_; }

private:
    std::unique_ptr<MECPlcDriver> driver_;
    HGLOBAL setup_ = 0;
};

// The driver of the record's protocol; null when the services load none.
PAVIMOCONFIG_EXPORT std::unique_ptr<SheetDriver> LoadDriverForField(const tagFIELDREC& record,
                                                                    fieldsheet::FieldSheetServices& services);

// Adds the request's range and scaling pages, after the controller pages;
// `entries` when the sheet edits the entries of the indirect addressing
// dialog. The pages belong to the field objects, which sit above this layer.
using CallerPageMaker =
    std::function<void(CFieldPropertySheet& sheet, const model::FieldSheetRequest& request, bool entries)>;

// Runs the sheet for the request: OK gives the controller page's tag name;
// Cancel, deleting the field and a record without a driver give not OK.
PAVIMOCONFIG_EXPORT model::FieldSheetResult RunFieldSheet(const model::FieldSheetRequest& request, HWND parent,
                                                          fieldsheet::FieldSheetServices& services,
                                                          const CallerPageMaker& addPages = {});

}  // namespace fieldref
