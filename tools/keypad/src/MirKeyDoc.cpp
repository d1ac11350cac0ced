#include "keypad/MirKeyDoc.h"

#include <cstdlib>

#include "afx/CArchive.h"
#include "afx/CMemFile.h"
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
        m_model.StoreSymbolGeometry(m_viewport);
        m_model.Serialize(ar);
    } else {
        m_model.Serialize(ar);
        m_model.RestoreSymbolGeometry(m_viewport);
        m_model.SetColorCount(m_model.GetIntProperty(CMirKeyModel::NumColors));
    }
    SetModifiedFlag(FALSE);
    m_model.SetModified(false);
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
        DeleteContents();
        report("Unexpected file format.");
        return FALSE;
    }
    return TRUE;
}

BOOL CMirKeyDoc::OnSaveDocument(LPCSTR path) {
    CMemFile memory;
    try {
        CArchive ar(&memory, CArchive::store);
        ar.m_pDocument = this;
        Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        report("Failed to save document.");
        return FALSE;
    }
    const DWORD length = memory.GetLength();
    BYTE* bytes = memory.Detach();
    bool written = false;
    try {
        CFile file;
        if (file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) {
            file.Write(bytes, length);
            file.Close();
            written = true;
        }
    } catch (CException* e) {
        e->Delete();
    }
    std::free(bytes);
    if (!written) {
        report("Failed to save document.");
        return FALSE;
    }
    return CDocument::OnSaveDocument(path);
}

}  // namespace keypad
