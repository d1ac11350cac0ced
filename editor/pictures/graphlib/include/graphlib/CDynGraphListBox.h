// The frames of a dynamic graphic as a picture list: each item's caption is
// the frame's name and its data the frame's packed DIB, none for an empty
// frame ("Blank"). Pictures, bitmaps and image files dropped on a frame
// replace it, brought to the panel's colours first.
#pragma once

#include <string>

#include "pavimographlib_export.h"
#include "controls/CImageListBox.h"

class PageEditHost;
namespace model {
class PanelDescription;
}

class PAVIMOGRAPHLIB_EXPORT CDynGraphListBox : public CImageListBox {
public:
    CDynGraphListBox(PageEditHost* project, const model::PanelDescription* panel)
        : m_pProject(project), m_pPanel(panel) {}
    ~CDynGraphListBox() override;

    // The number of the first frame, shown in the captions.
    void SetNumberOffset(int offset) { m_nOffset = offset; }
    int GetNumberOffset() const { return m_nOffset; }

    BOOL GetItemText(int index, CString& text) override;
    BOOL OnDropItem(COleDataObject* data, DROPEFFECT effect, CPoint point) override;
    DROPEFFECT OnDragOverItem(COleDataObject* data, DWORD keyState, CPoint point) override;
    void OnDragLeaveItem() override;
    void OnDeleteKey(int index) override;

    // Takes the image over: fitted to the panel, it replaces the frame's
    // picture (freed) under the name and is selected. FALSE when fitting
    // gave nothing.
    BOOL SetFrameImage(int index, LPCSTR name, HGLOBAL image);
    // The frame becomes an empty one ("Blank"), its picture freed.
    void ClearFrame(int index);
    // The image as the panel can show it: unchanged when its depth fits,
    // else through the image settings (Cancel keeps it).
    HGLOBAL FitImageToPanel(HGLOBAL image);
    // The first file of the list loaded as a packed DIB; its base name (8
    // characters) in `name`. 0 when it cannot be loaded.
    HGLOBAL LoadDroppedFile(HGLOBAL fileList, CString& name);

    HGLOBAL GetFrameImage(int index) const;
    CString GetFrameName(int index) const;
    int PanelDepth() const;
    // Frees every frame's picture and empties the list.
    void FreeFrames();

protected:
    // The frames' pictures go with the window.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    PageEditHost* m_pProject;
    const model::PanelDescription* m_pPanel;
    int m_nOffset = 0;
};
