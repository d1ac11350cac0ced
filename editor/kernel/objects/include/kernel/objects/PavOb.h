// The editor object of a page object: what the page view draws, hit-tests,
// selects and edits for one data chunk. The object keeps no project data of
// its own; everything persistent is in its chunk, which it reads again on
// every attach. The kinds derive from it and register their classes with
// the kind table; a kind without a class is shown by the generic object.
#pragma once

#include <string>
#include <vector>

#include "pavimoobjectcore_export.h"
#include "afx/CString.h"
#include "modelservices/Geometry.h"
#include "model/chunks/ObDataChunk.h"
#include "model/project/Region.h"
#include "win32/types.h"
#include "win32ui/geometry.h"

class CDC;
class CMenu;
class CWnd;
class COleDataObject;
class CObPreviewWnd;
class CPageViewBase;
class CPavCmd;
class CGroupData;

// Tracker handle codes, as the trackers number them.
inline constexpr int kHandleTopLeft = 0;
inline constexpr int kHandleTopRight = 1;
inline constexpr int kHandleBottomRight = 2;
inline constexpr int kHandleBottomLeft = 3;
inline constexpr int kHandleTop = 4;
inline constexpr int kHandleRight = 5;
inline constexpr int kHandleBottom = 6;
inline constexpr int kHandleLeft = 7;
inline constexpr int kHandleMiddle = 8;

// Command ids the base answers in CanApplyCommand.
inline constexpr UINT ID_OB_LINE_COLOUR = 33069;
inline constexpr UINT ID_OB_FILL_COLOUR = 33070;
inline constexpr UINT ID_OB_TEXT_COLOUR = 33078;
inline constexpr UINT ID_OB_BACKGROUND_COLOUR = 33103;

// Arm length of a crop-mark bracket, in page pixels.
inline constexpr int kCropMarkArm = 4;

class PAVIMOOBJECTCORE_EXPORT CPavOb {
public:
    explicit CPavOb(CObDataChunk* chunk = nullptr);
    virtual ~CPavOb() = default;
    CPavOb(const CPavOb&) = delete;
    CPavOb& operator=(const CPavOb&) = delete;

    // The operations every kind answers, in the order the kinds override them.
    // The tool command of the kind (also its name string); 0 for none.
    virtual UINT GetKind() const { return 0; }
    // Stores the rectangle normalized.
    virtual void SetRect(const model::Rect& rect);
    virtual model::Rect* GetRect(model::Rect* out) const;
    // Stores the rectangle as it is (an object read from its chunk keeps it).
    virtual void SetRawRect(const model::Rect& rect) { m_rect = rect; }
    virtual WORD GetOverlapMask() const;
    virtual void SetLanguage(int language) { m_nLanguage = language; }
    virtual void SetState(int state) { m_nState = state; }
    // 4 character widths by 1 character height.
    virtual model::Size GetDefaultSize() const;
    // Binds the object to a chunk: order number and rectangle from it.
    virtual void AttachData(CObDataChunk* chunk);
    virtual void SetSizePos(int cx, int cy, int x, int y);
    // Draws into target (null: the object's own rectangle). Nonzero flags
    // draw for the panel image, without editor marks.
    virtual void Draw(CDC* dc, const model::Rect* target, int flags) {}
    // Draws and then shades the outline with a 50 % pattern.
    virtual void DrawShaded(CDC* dc, const model::Rect* target);
    // The resize rectangle of a handle, after the tracker's own adjustment;
    // Shift keeps the object square.
    virtual int AdjustTrackRect(int handle, model::Rect* r);
    // Nonzero when the object drew the drag feedback itself.
    virtual BOOL DrawTrackFeedback(CDC* dc, const model::Rect* r, BOOL regionKept) { return FALSE; }
    // End-point handles of objects that have them (lines).
    virtual BOOL GetEndHandleRect(int which, RECT* out) const { return FALSE; }
    // The area the object covers, in the units of the drawing DC.
    virtual BOOL GetOutlineRgn(CDC* dc, model::Region* out) const;
    virtual void SpareVoidHook() {}
    // Reads everything from the chunk again.
    virtual void UpdateFromData() { AttachData(m_pChunk); }
    virtual void RectFromData();
    virtual void OnZoomChanged() {}
    // A packed DIB of the object drawn at a state and language, which the
    // caller frees; null when it cannot be made or the object has no area.
    virtual HGLOBAL RenderToDib(int state, int language, int flags);
    virtual int SpareQueryHook(int, int, int) { return 0; }
    virtual int AttachPreview(CObPreviewWnd* preview) { return 1; }
    virtual int OnInserted(CPageViewBase* view) { return 1; }
    // 0 cancels the insertion of a new object.
    virtual BOOL InitNew(CPageViewBase* view) { return TRUE; }
    // The property sheet and the contents edit on a working copy: 1 (OK)
    // when the copy was changed; EditContents answers 2 when the kind has
    // nothing to edit.
    virtual int EditProperties(CWnd* parent, CObDataChunk* copy) { return 1; }
    virtual int EditContents(CWnd* parent, CObDataChunk* copy) { return 2; }
    virtual BOOL BeginInPlaceEdit(CWnd* view, int x, int y) { return FALSE; }
    // Nonzero when the working copy holds a change.
    virtual BOOL EndInPlaceEdit(CWnd* view, CObDataChunk* copy) { return FALSE; }
    virtual void AppendContextMenu(CMenu* menu) {}
    // A command of the object's context menu applied to a working copy:
    // nonzero when it changed the copy.
    virtual BOOL OnContextCommand(UINT command, CObDataChunk* copy) { return FALSE; }
    // Whether a page view command applies to the object: line and background
    // colour always, fill colour unless the object has no fill.
    virtual BOOL CanApplyCommand(UINT command) const;
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) { return FALSE; }
    virtual BOOL OnLButtonDown(UINT flags, int x, int y) { return FALSE; }
    virtual BOOL OnLButtonDblClk(UINT flags, int x, int y) { return FALSE; }
    virtual BOOL OnLButtonUp(UINT flags, int x, int y) { return FALSE; }
    virtual BOOL OnRButtonDown(UINT flags, int x, int y) { return FALSE; }
    virtual int SpareMouseHook(int, int, int) { return 0; }
    virtual BOOL OnRButtonUp(UINT flags, int x, int y) { return FALSE; }
    virtual int SpareInputHook(int, int, int) { return 0; }
    virtual BOOL OnChar(UINT ch, UINT repeat, UINT flags, BOOL fromCharInsert) { return FALSE; }
    virtual BOOL OnMouseMove(UINT flags, int x, int y) { return FALSE; }
    virtual BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) { return FALSE; }
    // The point lies in the object (right and bottom edges excluded).
    virtual BOOL HitTest(model::Point panelPoint) const;
    virtual BOOL OnDropData(COleDataObject* data, int effect, int x, int y) { return FALSE; }
    // The kind's name: the text after the first newline of its string.
    virtual void GetDescription(CString& text) const;
    virtual BOOL DrawToolTip(CDC* dc, const model::Rect& area, int stage) { return FALSE; }
    virtual BOOL IntersectsRect(const model::Rect& panelRect) const;
    // Corner brackets in the crop-mark colour; none for group members.
    virtual void DrawCropMarks(CDC* dc, const model::Rect* target);
    virtual void DrawDottedFrame(CDC* dc, const model::Rect* target);
    // Makes the rectangle square at a handle, keeping the larger side at a
    // corner and setting the other side at an edge; 1 when it changed.
    virtual int ConstrainSquare(int handle, model::Rect* r);

    // Beside the operations.
    CObDataChunk* GetChunk() const { return m_pChunk; }
    const model::Rect& GetRect() const { return m_rect; }
    // The process-wide serial number, from 100 on, never reused.
    DWORD GetId() const { return m_nId; }
    LONG GetOrder() const { return m_nOrder; }
    int GetLanguage() const { return m_nLanguage; }
    int GetState() const { return m_nState; }
    BOOL IsContentsEditable() const { return m_bContentsEditable; }
    BOOL IsEditingInPlace() const { return m_bInPlaceEditing; }
    // Whether a resize may turn the rectangle inside out.
    BOOL MayInvert() const { return m_bMayInvert; }
    void SetCropMarks(int shown) { m_nCropMarks = shown; }
    int GetCropMarks() const { return m_nCropMarks; }
    // The object drawn into its own rectangle for the page view.
    void Draw(CDC* dc) { Draw(dc, nullptr, 0); }
    HGLOBAL RenderToDib() { return RenderToDib(0, 0, 0); }
    // A packed DIB stretched into target (null: the object's rectangle).
    void DrawDibImage(CDC* dc, HGLOBAL dib, const model::Rect* target) const;

    // What the page view asks beside the operations.
    BOOL CanResize() const { return m_bResize; }
    // Smallest size, in character cells on character panels, else pixels.
    virtual model::Size GetMinSize() const { return {1, 1}; }
    virtual BOOL AcceptsPlacement(CPageViewBase* view) { return TRUE; }
    // Whether the object has an edit of its own beside its property sheet.
    virtual BOOL OffersEdit() const { return FALSE; }
    // String id whose second line names the kind; 0 when the object has none.
    virtual UINT GetKindStringId() const { return GetKind(); }
    // The members of the group under the point, appended to `out`.
    virtual BOOL HitTestGroupMember(CGroupData* group, model::Point panelPoint, std::vector<CPavOb*>& out) {
        return FALSE;
    }
    virtual void PasteTextIntoEdit(const std::string& text) {}
    // A group's member objects; null for an object that has none.
    virtual const std::vector<CPavOb*>* GetMemberList() const { return nullptr; }

protected:
    // The rectangle to draw into: the target, else the object's own.
    model::Rect DrawRect(const model::Rect* target) const { return target ? *target : m_rect; }

    WORD m_bContentsEditable = 0;
    WORD m_nCropMarks = 0;
    WORD m_bInPlaceEditing = 0;
    WORD m_bMayInvert = 1;
    model::Rect m_rect;
    CObDataChunk* m_pChunk = nullptr;
    int m_nLanguage = 0;
    int m_nState = 0;
    LONG m_nOrder = 0;
    DWORD m_nId;
    BOOL m_bResize = TRUE;
};

// The base of the touch objects: inserted only after their sheet was
// confirmed; their colour commands follow their style.
class PAVIMOOBJECTCORE_EXPORT CTouchOb : public CPavOb {
public:
    using CPavOb::CPavOb;
    model::Size GetDefaultSize() const override;
    BOOL InitNew(CPageViewBase* view) override;
    BOOL CanApplyCommand(UINT command) const override;
};

// Stands for every kind of page object whose class is not built: its
// outline, its kind name.
class PAVIMOOBJECTCORE_EXPORT CGenericPavOb : public CPavOb {
public:
    CGenericPavOb(CObDataChunk* chunk, std::string kindName) : CPavOb(chunk), m_kindName(std::move(kindName)) {}
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    void GetDescription(CString& text) const override;
    // A kind without its class has no sheet: nothing is ever changed.
    int EditProperties(CWnd* parent, CObDataChunk* copy) override { return 0; }
    const std::string& GetKindName() const { return m_kindName; }

private:
    std::string m_kindName;
};
