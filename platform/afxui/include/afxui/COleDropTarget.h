// A window's drop target: registered on a window, it hears a drag entering,
// moving over and leaving it and answers the DROPEFFECT it would take. The
// data being dragged is described by a COleDataObject.
#pragma once

#include <string>
#include <vector>

#include "afx/afx.h"
#include "afxui/CWnd.h"
#include "afxui/Gdi.h"
#include "win32ui/droptarget.h"
#include "win32ui/shellapi.h"

class COleDataObject {
public:
    COleDataObject() = default;
    explicit COleDataObject(std::vector<std::string> files) : files_(std::move(files)), hasFiles_(true) {}

    // CF_HDROP when a file list is dragged.
    BOOL IsDataAvailable(UINT format) const { return format == CF_HDROP && hasFiles_; }
    const std::vector<std::string>& Files() const { return files_; }

private:
    std::vector<std::string> files_;
    bool hasFiles_ = false;
};

class COleDropTarget : public CObject, private win32::ui::DropTarget {
public:
    COleDropTarget() = default;
    ~COleDropTarget() override { Revoke(); }
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    BOOL Register(CWnd* window);
    void Revoke();

    virtual DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWnd* window);

private:
    DWORD dragEnter(HWND window, const win32::ui::DragState& state) override;
    DWORD dragOver(HWND window, const win32::ui::DragState& state) override;
    void dragLeave(HWND window) override;

    HWND m_hWnd = nullptr;
};
