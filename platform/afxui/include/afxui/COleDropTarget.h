// A window's drop target: registered on a window, it hears a drag entering,
// moving over and leaving it and answers the DROPEFFECT it would take. The
// data being dragged is described by a COleDataObject.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "afx/afx.h"
#include "afxui/CWnd.h"
#include "afxui/Gdi.h"
#include "win32ui/clipboard.h"
#include "win32ui/droptarget.h"
#include "win32ui/shellapi.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT COleDataObject {
public:
    COleDataObject() = default;
    explicit COleDataObject(std::vector<std::string> files) : files_(std::move(files)), hasFiles_(true) {}

    // CF_HDROP when a file list is dragged, CF_TEXT for plain text, and each
    // other format the data carries.
    BOOL IsDataAvailable(UINT format) const {
        return (format == CF_HDROP && hasFiles_) || (format == CF_TEXT && hasText_) || formats_.count(format) > 0;
    }
    // A new block with the format's bytes (plain text ends in a NUL), which
    // the caller frees; 0 when the data does not carry the format.
    HGLOBAL GetGlobalData(UINT format) const;
    // The data carries the format with these bytes.
    void SetData(UINT format, std::vector<BYTE> bytes) { formats_[format] = std::move(bytes); }
    const std::map<UINT, std::vector<BYTE>>& Formats() const { return formats_; }
    const std::vector<std::string>& Files() const { return files_; }
    // Plain text being dragged (CF_TEXT).
    static COleDataObject WithText(std::string text) {
        COleDataObject data;
        data.text_ = std::move(text);
        data.hasText_ = true;
        return data;
    }
    BOOL HasText() const { return hasText_; }
    const std::string& Text() const { return text_; }

private:
    std::vector<std::string> files_;
    bool hasFiles_ = false;
    std::string text_;
    bool hasText_ = false;
    std::map<UINT, std::vector<BYTE>> formats_;
};

class PLATFORM_AFXUI_EXPORT COleDropTarget : public CObject, private win32::ui::DropTarget {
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
    // The data dropped with the effect the last drag-over answered; TRUE
    // when the target took it.
    virtual BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point);

private:
    DWORD dragEnter(HWND window, const win32::ui::DragState& state) override;
    DWORD dragOver(HWND window, const win32::ui::DragState& state) override;
    void dragLeave(HWND window) override;
    DWORD drop(HWND window, const win32::ui::DragState& state) override;

    HWND m_hWnd = nullptr;
    DROPEFFECT m_lastEffect = DROPEFFECT_NONE;
};
