// The editor object of a page object: what the page view draws, hit-tests,
// selects and edits for one data chunk. The kinds of page objects derive
// from it; until they exist, a generic object stands for every kind and
// shows the object's outline and kind name.
#pragma once

#include <string>

#include "afx/CString.h"
#include "model/Geometry.h"
#include "model/ObDataChunk.h"
#include "win32/types.h"

class CDC;
class CMenu;
class CPageViewBase;
class CPavCmd;
class CGroupData;

class CPavOb {
public:
    explicit CPavOb(CObDataChunk* chunk = nullptr);
    virtual ~CPavOb() = default;
    CPavOb(const CPavOb&) = delete;
    CPavOb& operator=(const CPavOb&) = delete;

    CObDataChunk* GetChunk() const { return m_pChunk; }
    // Binds the object to a chunk and takes over its rectangle.
    virtual void Attach(CObDataChunk* chunk);
    // Reads the chunk again after it changed.
    virtual void Refresh();
    // The next value of a process-wide counter, taken at construction.
    DWORD GetSerial() const { return m_nSerial; }
    const model::Rect& GetRect() const { return m_rect; }
    void SetRect(const model::Rect& rect) { m_rect = rect; }

    BOOL CanResize() const { return m_bResize; }
    BOOL ReactsToInPlaceClick() const { return m_bInPlaceClick; }
    BOOL IsEditingInPlace() const { return m_bInPlaceEditing; }

    // Drawing in panel units.
    virtual void Draw(CDC* dc, const model::Rect& area, UINT flags) = 0;
    virtual BOOL HitTest(model::Point panelPoint) const;
    virtual BOOL Intersects(const model::Rect& panelRect) const;
    // Smallest size, in character cells on character panels, else pixels.
    virtual model::Size GetMinSize() const { return {1, 1}; }
    virtual BOOL AcceptsPlacement(CPageViewBase* view) { return TRUE; }
    // Property dialog and edit on a copy of the chunk: 1 for OK.
    virtual int EditProperties(CPageViewBase* view, CObDataChunk* copy) { return 0; }
    virtual int Edit(CPageViewBase* view, CObDataChunk* copy) { return 0; }
    // In-place editing: nonzero when the new chunk holds a change.
    virtual int EndInPlaceEdit(CPageViewBase* view, CObDataChunk* newChunk) { return 0; }
    virtual void StartInPlaceEdit(model::Point panelPoint) {}
    virtual void PasteTextIntoEdit(const std::string& text) {}
    // A menu command applied to a copy: nonzero when it changed the copy.
    virtual int ApplyCommand(UINT command, CObDataChunk* copy) { return 0; }
    // Whether a page view command applies to the object (asked by the
    // commands' enabling): line and background colour always, fill colour
    // unless the object has no fill; the kinds add their own.
    virtual BOOL CanApplyCommand(UINT command) const;
    // Whether the object has an edit of its own beside its property sheet.
    virtual BOOL OffersEdit() const { return FALSE; }
    // Crop marks around the object (0 or 1), as the view's switch says.
    void SetCropMarks(int shown) { m_nCropMarks = shown; }
    int GetCropMarks() const { return m_nCropMarks; }
    virtual void AddContextMenuItems(CMenu* menu) {}
    // The status bar and tooltip description.
    virtual void GetDescription(CString& text) const;
    virtual void DrawTooltip(CDC* dc, const model::Rect& area, int stage) {}
    // String id whose second line names the kind; 0 when the object has none.
    virtual UINT GetKindStringId() const { return 0; }
    // The members of the group under the point, appended to `out`.
    virtual BOOL HitTestGroupMember(CGroupData* group, model::Point panelPoint, std::vector<CPavOb*>& out) {
        return FALSE;
    }
    // The project language whose texts the object shows.
    virtual void SetLanguage(int language) { m_nLanguage = language; }
    int GetLanguage() const { return m_nLanguage; }

protected:
    CObDataChunk* m_pChunk = nullptr;
    DWORD m_nSerial;
    model::Rect m_rect;
    BOOL m_bResize = TRUE;
    BOOL m_bInPlaceClick = FALSE;
    BOOL m_bInPlaceEditing = FALSE;
    int m_nLanguage = 0;
    int m_nCropMarks = 0;
};

// Stands for every kind of page object: its outline, its kind name.
class CGenericPavOb : public CPavOb {
public:
    CGenericPavOb(CObDataChunk* chunk, std::string kindName) : CPavOb(chunk), m_kindName(std::move(kindName)) {}
    void Draw(CDC* dc, const model::Rect& area, UINT flags) override;
    void GetDescription(CString& text) const override;
    const std::string& GetKindName() const { return m_kindName; }

private:
    std::string m_kindName;
};
