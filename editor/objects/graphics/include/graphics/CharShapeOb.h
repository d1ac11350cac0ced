// Lines and rectangles of a page. Each object decides by its chunk's line
// style whether it is a character shape (framed with characters of the
// panel font, sized in whole cells) or a vector shape drawn in pixels; the
// character behaviour lives in the two bases, which are never made for a
// chunk of their own.
#pragma once

#include <string>

#include "pavimographicobjects_export.h"
#include "kernel/objects/PavOb.h"
#include "win32ui/gdi.h"

class CCharShapeData;
class CLineData;
class CRectData;

// Record byte 2 of a shape: what kind of line or rectangle the chunk is.
inline constexpr BYTE kShapeCharRectangle = 3;
inline constexpr BYTE kShapeVector = 4;
inline constexpr BYTE kShapeCharLine = 8;

inline constexpr UINT ID_CONVERT_TO_TEXT = 33168;

class PAVIMOGRAPHICOBJECTS_EXPORT CCharShapeOb : public CPavOb {
public:
    using CPavOb::CPavOb;
    UINT GetKind() const override { return 33021; }
    model::Size GetDefaultSize() const override;
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    // The frame ring one cell wide.
    BOOL GetOutlineRgn(CDC* dc, model::Region* out) const override;
    void RectFromData() override;
    void AppendContextMenu(CMenu* menu) override;
    // Anywhere when filled, else on the frame band only.
    BOOL HitTest(model::Point point) const override;
    // Only a rectangle that meets one of the border strips.
    BOOL IntersectsRect(const model::Rect& panelRect) const override;

    // The characters of the shape, rows separated by the panel's line break.
    const std::string& GetShapeText() const { return m_shapeText; }
    CCharShapeData* GetShapeData() const;
    // The chunk's style selects characters rather than a vector figure.
    bool IsCharacterStyle() const;

protected:
    // Rebuilds the shape text from the style's table entry and the size; a
    // style the table lacks keeps the text as it was.
    virtual void BuildShapeText();
    void DrawCharacters(CDC* dc, const model::Rect* target, int flags, bool line);

    std::string m_shapeText;
};

class PAVIMOGRAPHICOBJECTS_EXPORT CCharLineOb : public CCharShapeOb {
public:
    using CCharShapeOb::CCharShapeOb;
    ~CCharLineOb() override;
    UINT GetKind() const override;
    model::Size GetDefaultSize() const override;
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    // Keeps the line one cell thick while a handle drags it.
    int AdjustTrackRect(int handle, model::Rect* r) override;
    // Inverts a band 2 pixels wide along the line the rectangle gives, so
    // the same call again takes it away; the band's region is kept while
    // regionKept is set and freed by the first call without it.
    BOOL DrawTrackFeedback(CDC* dc, const model::Rect* r, BOOL regionKept) override;
    BOOL GetEndHandleRect(int which, RECT* out) const override;
    // After the first attach, a line thicker than one cell is cut to one.
    void RectFromData() override;
    BOOL InitNew(CPageViewBase* view) override;

    CLineData* GetLineData() const;
    bool IsVertical() const;

protected:
    void BuildShapeText() override;
    // Inverts the band and keeps or frees its region as the tracker asks.
    void InvertFeedbackBand(CDC* dc, HRGN band, BOOL regionKept);

    // The region of the drag feedback's band, kept between the tracker's
    // calls.
    HRGN m_feedbackRegion = nullptr;
    int m_bAttached = 0;
};

class PAVIMOGRAPHICOBJECTS_EXPORT CLineOb : public CCharLineOb {
public:
    using CCharLineOb::CCharLineOb;
    model::Size GetDefaultSize() const override { return {0, 0}; }
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    int AdjustTrackRect(int handle, model::Rect* r) override;
    BOOL DrawTrackFeedback(CDC* dc, const model::Rect* r, BOOL regionKept) override;
    BOOL GetEndHandleRect(int which, RECT* out) const override;
    void RectFromData() override;
    // Refuses a vector line past the page's limit.
    BOOL InitNew(CPageViewBase* view) override;
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
    // Only the line colour and the background colour apply.
    BOOL CanApplyCommand(UINT command) const override;
    BOOL HitTest(model::Point point) const override;
    // Shift snaps the line to the nearer axis.
    int ConstrainSquare(int handle, model::Rect* r) override;

    // The two ends of the line, from the chunk's start corner.
    void GetEnds(model::Point* start, model::Point* end) const;
};

class PAVIMOGRAPHICOBJECTS_EXPORT CRectOb : public CCharShapeOb {
public:
    using CCharShapeOb::CCharShapeOb;
    UINT GetKind() const override;
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    void RectFromData() override;
    // Refuses a vector rectangle past the page's limit.
    BOOL InitNew(CPageViewBase* view) override;
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
    BOOL HitTest(model::Point point) const override;
};
