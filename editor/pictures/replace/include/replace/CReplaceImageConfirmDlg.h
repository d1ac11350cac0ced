// "Confirm Images": the project bitmaps that have a file in the chosen
// folder, each with its current picture and the file converted for the
// panel, and the viewer's dithering options. OK converts the files again
// with the options chosen and hands the records to the caller.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pavimoimagereplace_export.h"
#include "afxui/afxwin.h"
#include "controls/CCustomImageListBox.h"
#include "model/pages/BitmapData.h"
#include "pageview/commands/ProjectSettingsCmds.h"

class CLeadViewerWnd;
class CViewerPps;

class PAVIMOIMAGEREPLACE_EXPORT CReplaceImageConfirmDlg : public CDialog {
public:
    CReplaceImageConfirmDlg(std::string folder, const CBitmapDB* bitmaps, CReplaceBmpDataVector& result,
                            CWnd* parent = nullptr);
    ~CReplaceImageConfirmDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The file of a bitmap in a folder: the folder, one separator, the name
    // and ".bmp"; empty when the name could leave the folder or no such file
    // exists.
    static std::string BitmapFileIn(const std::string& folder, const std::string& name);

    CCustomImageListBox& GetList() { return m_list; }
    CLeadViewerWnd* GetViewer() const { return m_pViewer; }
    CViewerPps* GetSheet() const { return m_pSheet; }

protected:
    void PostNcDestroy() override;

private:
    // The file read, handed to the viewer and taken back in the panel's
    // colours; 0 when it cannot be read.
    HGLOBAL ConvertFile(const std::string& path);
    void GiveViewerColourTables(int bits);
    BOOL BuildViewerAndSheet();
    void DestroyParts();
    void FreePreviews();

    std::string m_strFolder;
    const CBitmapDB* m_pBitmaps;
    CReplaceBmpDataVector& m_result;
    CCustomImageListBox m_list;
    CLeadViewerWnd* m_pViewer = nullptr;
    CViewerPps* m_pSheet = nullptr;
    CStringArray m_colourNames;
    // The pairs shown, their converted pictures owned here.
    std::vector<std::unique_ptr<CCustomImageListBox::PicturePair>> m_previews;
};
