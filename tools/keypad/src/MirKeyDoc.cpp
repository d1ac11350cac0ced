/*
 * Connects the keypad model to the framework's document life cycle, so that emptying, loading,
 * saving and exporting a document act on the one model it holds. Loading and saving meet in
 * Serialize, which pairs the model's data with the panel geometry of its symbols.
 */
#include "keypad/MirKeyDoc.h"


#include "afx/CArchive.h"
#include "afxui/CWinApp.h"
#include "afxui/CommandIds.h"
#include "afxui/MessageMap.h"
#include "keypad/KeypadImage.h"
#include "keypad/MirKeyView.h"
#include "afxui/CWnd.h"

namespace keypad {

IMPLEMENT_DYNCREATE(CMirKeyDoc, CDocument)

BEGIN_MESSAGE_MAP(CMirKeyDoc, CDocument)
    ON_COMMAND(ID_EXPORT_ROM, OnExportRom)
END_MESSAGE_MAP()

namespace {

constexpr UINT kDownloading = 61457;

void report(LPCSTR text) {
    CWinApp* app = AfxGetApp();
    ::MessageBox(app ? app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr : nullptr, text,
                 app ? app->m_pszAppName : nullptr, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// A view whose transfer is still running blocks the close: FALSE tells the framework to stay open,
// before any question about unsaved changes is asked.
BOOL CMirKeyDoc::SaveModified() {
    for (CView* view : GetViews()) {
        auto* canvas = dynamic_cast<CMirKeyView*>(view);
        if (canvas == nullptr || !canvas->TransferRuns()) continue;
        CString text;
        if (!text.LoadString(kDownloading)) text = "Downloading !";
        report(text.GetString());
        return FALSE;
    }
    return CDocument::SaveModified();
}

void CMirKeyDoc::OnExportRom() { WriteKeypadImage(m_model, m_viewport, GetTitle().GetString(), {}); }

void CMirKeyDoc::DeleteContents() {
    m_model.InitializeProperties();
    CDocument::DeleteContents();
}

void CMirKeyDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The symbols' panel geometry is captured for the current viewport before the model is
        // written.
        m_model.StoreSymbolGeometry(m_viewport);
        m_model.Serialize(ar);
        return;
    }
    m_model.Serialize(ar);
    // This needs the symbols just read, and the colour count below needs the property just read;
    // the palette follows the file only from then on.
    m_model.RestoreSymbolGeometry(m_viewport);
    m_model.SetColorCount(m_model.GetIntProperty(CMirKeyModel::NumColors));
    SetModifiedFlag(FALSE);
    m_model.SetModified(false);
}

// Storing only fills the framework's memory archive; the keypad counts as
// saved once the file on disk has been replaced, so a failed write still
// asks on exit.
BOOL CMirKeyDoc::OnSaveDocument(LPCSTR path) {
    if (!CDocument::OnSaveDocument(path)) return FALSE;
    m_model.SetModified(false);
    return TRUE;
}

BOOL CMirKeyDoc::OnOpenDocument(LPCSTR path) {
    if (!CDocument::OnOpenDocument(path)) return FALSE;
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        report("Failed to open document.");
        return FALSE;
    }
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = this;
        ar.m_strFileName = path;
        Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        // An exception can leave the model half read, so it is put back to its defaults before the
        // user is told.
        DeleteContents();
        report("Unexpected file format.");
        return FALSE;
    }
    return TRUE;
}

}  // namespace keypad
