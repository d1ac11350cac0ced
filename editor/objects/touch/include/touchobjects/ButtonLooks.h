// The oval (styles 0 and 1), square (3 and 4) and custom-picture (5) looks
// of buttons, lights and selector switches. Styles 0 and 3 are flat; their
// panel image on a colour panel is a black and white mask.
#pragma once

#include <array>

#include "pavimotouchobjects_export.h"
#include "touchobjects/BtnBaseOb.h"

namespace touch {
// A state or position count of a record, held to the four slots the looks
// index and to at least two, since the switches divide by positions - 1.
WORD HeldStateCount(int count);
// The angle of a 3-D oval switch's lever in a position, for a face of the
// width and height: from atan(height / width) over to its mirror.
PAVIMOTOUCHOBJECTS_EXPORT long double LeverAngle(int positions, int position, int width, int height);
}  // namespace touch

class PAVIMOTOUCHOBJECTS_EXPORT COvalBtnOb : public CBtnBaseOb {
public:
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    BOOL GetOutlineRgn(CDC* dc, model::Region* out) const override;
    void UpdateFromData() override;

protected:
    // The shaded 3-D body; R becomes the face.
    virtual void Draw3DBody(HDC dc, RECT& R);
    void RingStep(HDC dc, const RECT& R, int step, DWORD& brush) const;

    BOOL m_bRing = TRUE;
    BOOL m_b3D = FALSE;
    int m_nDepth = 5;
};

// What the two lights share: their number of states and a colour for each.
class CLightStates {
public:
    int GetStateCount() const { return m_nStates; }

protected:
    void ReadLightStates(CTouchCellData* cell, std::array<DWORD, 6>& colours);
    // A right click steps the light on, back to 0 after the last state.
    int NextState(int state) const { return state + 1 >= m_nStates ? 0 : state + 1; }

    WORD m_nStates = 2;
};

class PAVIMOTOUCHOBJECTS_EXPORT COvalLightOb : public COvalBtnOb, public CLightStates {
public:
    void AttachData(CObDataChunk* chunk) override;
    BOOL OnLButtonDown(UINT flags, int x, int y) override { return FALSE; }
    BOOL OnRButtonDown(UINT flags, int x, int y) override;

protected:
    void Draw3DBody(HDC dc, RECT& R) override;
};

// What the three switches share: positions, their texts and the zone a
// press is measured in.
class CSwitchPositions {
public:
    int GetPositions() const { return m_nPositions; }
    int GetZoneWidth() const { return m_nZone; }

protected:
    void ReadPositions(CTouchCellData* cell, std::array<DWORD, 6>& colours);
    // The position a press at x moves to from the state.
    int StepFrom(int state, int x) const;
    bool HasPositionTexts(int language) const;

    WORD m_nPositions = 2;
    WORD m_nZone = 0;
    std::array<CLightMLString, 4> m_texts;
};

class PAVIMOTOUCHOBJECTS_EXPORT COvalSwitchOb : public COvalBtnOb, public CSwitchPositions {
public:
    COvalSwitchOb() { m_bRing = FALSE; }
    void SetState(int state) override { m_nState = state; }
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    BOOL GetOutlineRgn(CDC* dc, model::Region* out) const override;
    BOOL OnLButtonDown(UINT flags, int x, int y) override;
    BOOL OnLButtonUp(UINT flags, int x, int y) override { return FALSE; }

private:
    int DrawLabels(HDC dc, const RECT& R, int flags);
};

class PAVIMOTOUCHOBJECTS_EXPORT CRectBtnOb : public CBtnBaseOb {
public:
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    void UpdateFromData() override;

protected:
    // The 3-D square body; switch knobs keep their depth and get a lever.
    void Draw3DBody(HDC dc, RECT R, bool knob) const;

    BOOL m_bRing = TRUE;
    BOOL m_b3D = FALSE;
    BOOL m_bGreySides = TRUE;
    int m_nDepth = 6;
    int m_nFrame = 2;
};

class PAVIMOTOUCHOBJECTS_EXPORT CRectLightOb : public CRectBtnOb, public CLightStates {
public:
    CRectLightOb() { m_bGreySides = FALSE; }
    void AttachData(CObDataChunk* chunk) override;
    BOOL OnLButtonDown(UINT flags, int x, int y) override { return FALSE; }
    BOOL OnRButtonDown(UINT flags, int x, int y) override;
};

class PAVIMOTOUCHOBJECTS_EXPORT CRectSwitchOb : public CRectBtnOb, public CSwitchPositions {
public:
    CRectSwitchOb() { m_bRing = FALSE; }
    void SetState(int state) override { m_nState = state; }
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    BOOL OnLButtonDown(UINT flags, int x, int y) override;
    BOOL OnLButtonUp(UINT flags, int x, int y) override { return FALSE; }

protected:
    int DrawLabels(HDC dc, const RECT& R, int flags);
};

// The cell's custom pictures, one per state, scaled to the object.
class PAVIMOTOUCHOBJECTS_EXPORT CCustomPictures {
public:
    ~CCustomPictures() { Free(); }
    HGLOBAL Picture(int index) const;
    int GetPictureIndex() const { return m_nPicture; }

protected:
    void Free();
    void Build(const CTouchCellData* cell, int count, model::Size size, bool highColour);
    // The picture of the index into R: on screen the scaled one (the cell's
    // own on monochrome panels), through the transparent colour on graphic
    // panels when the cell is transparent; for the panel image scaled anew.
    // Whether a picture was drawn.
    bool DrawPicture(CPavOb& look, CDC* dc, const RECT& R, int flags, const CTouchCellData* cell, bool transparent,
                     LONG transparentColour) const;

    std::array<HGLOBAL, 4> m_pictures{};
    int m_nPicture = 0;
};

class PAVIMOTOUCHOBJECTS_EXPORT CCustomSwitchOb : public CRectSwitchOb, public CCustomPictures {
public:
    void SetState(int state) override;
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    void UpdateFromData() override;
    void RectFromData() override;
};

class PAVIMOTOUCHOBJECTS_EXPORT CCustomStateOb : public CBtnBaseOb, public CCustomPictures {
public:
    void SetState(int state) override;
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    void UpdateFromData() override;
    void RectFromData() override;
    void OnZoomChanged() override {}
    BOOL OnLButtonDown(UINT flags, int x, int y) override { return FALSE; }
    BOOL OnLButtonUp(UINT flags, int x, int y) override { return FALSE; }
    BOOL OnRButtonDown(UINT flags, int x, int y) override;
    int GetStateCount() const { return m_nStates; }

protected:
    int m_nStates = 1;
};

class PAVIMOTOUCHOBJECTS_EXPORT CCustomBtnOb : public CCustomStateOb {
public:
    BOOL OnLButtonDown(UINT flags, int x, int y) override;
    BOOL OnLButtonUp(UINT flags, int x, int y) override;
    BOOL OnRButtonDown(UINT flags, int x, int y) override { return TRUE; }
    // Shows the pressed picture; the state stays.
    int SetPressed(BOOL pressed) override;
};

class PAVIMOTOUCHOBJECTS_EXPORT CCustomIndBtnOb : public CCustomBtnOb {
public:
    void AttachData(CObDataChunk* chunk) override;
    BOOL OnRButtonDown(UINT flags, int x, int y) override;
};
