#include "fieldsheet/FieldSheetServices.h"

#include "afxui/afxwin.h"
#include "mec/MECPlcDriver.h"

namespace fieldsheet {

HWND FieldSheetServices::MainWindow() {
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->m_hWnd : nullptr;
}

BOOL FieldSheetServices::LoadSysVarDriver(MECPlcDriver& driver) { return driver.LoadSysVarDriver(); }

FieldSheetServices& DefaultFieldSheetServices() {
    static FieldSheetServices defaults;
    return defaults;
}

}  // namespace fieldsheet
