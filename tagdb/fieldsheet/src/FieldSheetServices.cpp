#include "fieldsheet/FieldSheetServices.h"

#include "afxui/afxwin.h"

namespace fieldsheet {

HWND FieldSheetServices::MainWindow() {
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->m_hWnd : nullptr;
}

FieldSheetServices& DefaultFieldSheetServices() {
    static FieldSheetServices defaults;
    return defaults;
}

}  // namespace fieldsheet
