#include "shell/project/EditorGraphicsLibrary.h"

#include "graphlib/CGraphLibDlg.h"
#include "modelservices/PanelDescription.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"

// OK hands over the image in panel colours and its name; a dialog that
// kept no image chose nothing.
bool EditorGraphicsLibrary::ChoosePicture(CWnd* parent, HGLOBAL& dib, std::string& name) {
    if (CPavimoApp* app = PavGetApp()) CGraphLibDlg::SetLibraryBase(app->GetProgramFolder());
    CGraphLibDlg dialog(PavGetCurrentDoc(), &model::CurrentPanelDescription(), CGraphLibDlg::kTemplateId, parent);
    if (dialog.DoModal() != IDOK) return false;
    dib = dialog.DetachImage();
    name = dialog.GetImageName().GetString();
    return dib != 0;
}
