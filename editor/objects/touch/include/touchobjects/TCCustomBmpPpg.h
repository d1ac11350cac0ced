// The "&Custom" page of the touch cell sheet: the cell's states, each
// state's picture, a picture for a state from the graphics library, and
// the bitmap editor on a state's picture.
#pragma once

#include <string>

#include "pavimotouchobjects_export.h"
#include "controls/CStaticDib.h"
#include "mec/CPropertySheetExt.h"
#include "touchobjects/TCPageIds.h"

class CPavBmpEditDlg;
class CTouchCellData;


namespace touch {

// The graphics library as the page reaches it: a picture chosen by the
// user, with its name. The editor installs the real library; without one
// "Load ..." offers nothing.
class GraphicsLibrary {
public:
    virtual ~GraphicsLibrary() = default;
    // True when the user chose a picture; `dib` becomes the caller's.
    virtual bool ChoosePicture(CWnd* parent, HGLOBAL& dib, std::string& name) = 0;
};
PAVIMOTOUCHOBJECTS_EXPORT void SetGraphicsLibrary(GraphicsLibrary* library);
PAVIMOTOUCHOBJECTS_EXPORT GraphicsLibrary* CurrentGraphicsLibrary();

// Starts the bitmap editor on a blank canvas of the panel's depth: a white
// picture on panels deeper than 15 bits, handed back in `blank` (the
// caller's), else a bitmap with the panel's palette.
bool StartBlankCanvas(CPavBmpEditDlg& editor, LONG width, LONG height, int depth, HGLOBAL* blank);

// A packed DIB whose header describes a picture that lies inside its block.
bool IsWholeDib(HGLOBAL dib);
// The bits per pixel of a whole DIB; 0 for a block that is none.
int DibBitCount(HGLOBAL dib);
// On a 16-bit panel a picture of more than 15 bits becomes a 5-6-5 one and
// the original is freed; any other picture comes back as it is.
HGLOBAL ToPanelDepth(HGLOBAL dib);
// The frame the bitmap editor leaves out around a Windows Custom generic
// button's picture: 3 object pixels in bitmap pixels.
PAVIMOTOUCHOBJECTS_EXPORT SIZE ComputeFrameBorder(SIZE bitmap, SIZE object);

}  // namespace touch

class CTCCustomBmpPpg : public CPropertyPage {
public:
    explicit CTCCustomBmpPpg(CTouchCellData* data);
    ~CTCCustomBmpPpg() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnStateChanged();
    void OnLoad();
    void OnEdit();
    void ShowStateBitmap(int state);
    int SelectedState() const;
    HGLOBAL GetShownDib() const { return m_hShown; }

    DECLARE_MESSAGE_MAP()

private:
    // Stores a DIB the page made or was handed as the state's picture; a
    // DIB that does not describe itself is refused (false) and the state
    // keeps its picture.
    bool StorePicture(int state, HGLOBAL dib, const std::string& name);
    // The editor edits only the inside of the frame.
    bool FrameMode() const;
    // A picture made for a state without one is named from "B_", unique in
    // the project and among the cell's states.
    void NameNewPicture(int state);
    void NotifyChanged();

    CTouchCellData* m_pData;
    CStaticDib m_preview;
    HGLOBAL m_hShown = 0;
};
