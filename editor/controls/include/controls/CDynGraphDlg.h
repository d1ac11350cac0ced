// The editor of a dynamic graphic field's picture set, as the frames page
// uses it: it is given the field's pictures, size, minimum, frame count and
// transparent colour, and on OK hands back its pictures and transparent
// colour. Until the picture-set editor is built it runs a script a test (or
// nothing: Cancel) gives it.
#pragma once

#include <functional>
#include <memory>

#include "afxui/afxwin.h"
#include "win32/types.h"

class CBitmapDataVector;
struct sPROJECT;

class CDynGraphDlg {
public:
    using Script = std::function<INT_PTR(CDynGraphDlg& dialog)>;

    CDynGraphDlg(sPROJECT* project, const void* panelSetup, DWORD fieldHead, CWnd* parent);
    ~CDynGraphDlg();

    // Copies of the field's pictures; the dialog owns its copies.
    void SetBitmapList(const CBitmapDataVector* list, SIZE size);
    CBitmapDataVector* GetBitmapList() { return list_.get(); }
    // Hands its pictures over to the caller.
    std::unique_ptr<CBitmapDataVector> TakeBitmapList();
    SIZE GetSize() const { return size_; }
    void SetMinimum(LONG minimum) { minimum_ = minimum; }
    LONG GetMinimum() const { return minimum_; }
    void SetFrameCount(int count) { frames_ = count; }
    int GetFrameCount() const { return frames_; }
    // -1: no transparent colour.
    void SetTransparentColour(LONG colour) { transparent_ = colour; }
    LONG GetTransparentColour() const { return transparent_; }

    INT_PTR DoModal();

    // The script the next dialogs run; an empty one cancels.
    static void SetScript(Script script);

private:
    std::unique_ptr<CBitmapDataVector> list_;
    SIZE size_{0, 0};
    LONG minimum_ = 0;
    int frames_ = 0;
    LONG transparent_ = -1;
};
