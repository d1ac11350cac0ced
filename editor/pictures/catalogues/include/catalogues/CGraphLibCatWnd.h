// The graphics library's catalogue window: bitmaps, drawn through a shared
// halftone palette, dragged out with the "PavDibInfo" record that names them.
#pragma once

#include <array>

#include "pavimocatalogues_export.h"
#include "catalogues/CPavCatWnd.h"
#include "mec/PavDibInfo.h"

class PAVIMOCATALOGUES_EXPORT CGraphLibCatWnd : public CPavCatWnd {
public:
    ~CGraphLibCatWnd() override;

    BOOL DoCacheData(COleDataSource* source, CCatalogueOb* object) override;
    BOOL DoPasteItem(COleDataObject* data, int index) override;
    BOOL Import() override;
    BOOL Export() override;

    // The drag record of an object labelled so: the label cut to 8
    // characters and made unique among the open project's bitmap names; no
    // name without a project.
    static sPAVDIBINFO MakeDibInfo(const CString& label);
    static UINT DibInfoFormat();

    CPalette& GetPalette() { return m_palette; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The halftone palette, shared by every catalogue object's icon.
    BOOL OnCreated() override;
    void PaintItems(CDC* dc) override;
    // One picture file as a new object at the end; FALSE when it cannot be loaded.
    BOOL ImportFile(const CString& path);

    CPalette m_palette;
};
