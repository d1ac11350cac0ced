// The meter's Background page: a picture of its own behind the gauge,
// picked from the symbol folders, taken from the graphics library or drawn
// in the bitmap editor.
#pragma once

#include <string>

#include "pavimotouchobjects_export.h"
#include "mec/CPropertySheetExt.h"
#include "model/pages/PictureServices.h"

class CFileListTree;
class CMainViewerWnd;
class CMeterInstrumentData;
class CViewerList;
class CViewerWnd;

class PAVIMOTOUCHOBJECTS_EXPORT CTCMeterBkgdPpg : public CPropertyPageExt {
public:
    explicit CTCMeterBkgdPpg(CMeterInstrumentData* data);
    ~CTCMeterBkgdPpg() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    void OnCustomBackground();
    void OnLoad();
    void OnEdit();
    void OnFileSelected(NMHDR* header, LRESULT* result);
    // A file chosen in the tree, as the tree reports it.
    void TakeFile(const CString& path);

    CFileListTree* GetTree() const { return m_pTree; }
    CMainViewerWnd* GetViewer() const { return m_pViewer; }

    DECLARE_MESSAGE_MAP()

private:
    void UpdateBackgroundControls();
    void ShowPicture();
    // Takes the picture as the background (converted to 16 bits on a 16-bit
    // panel), named by its first 8 characters; a block that is no whole
    // picture is freed and changes nothing.
    void StorePicture(HGLOBAL dib, const std::string& name);
    void FreePicture();
    void NotifyChanged();

    CMeterInstrumentData* m_pMeter;
    bool m_bInitialised = false;
    CFileListTree* m_pTree = nullptr;
    CMainViewerWnd* m_pViewer = nullptr;
    CViewerList* m_pViewers = nullptr;
    CViewerWnd* m_pPictureViewer = nullptr;
    // The viewer keeps pointers to the colour tables.
    model::ColourTable m_colours16, m_colours256, m_reduction256, m_greys;
};
