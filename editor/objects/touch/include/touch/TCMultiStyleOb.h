// The button-like touch cells on a page: each draws through the look its
// style chooses and hands the preview's presses to it.
#pragma once

#include <memory>

#include "touch/BtnBaseOb.h"

class CTCMultiStyleOb : public CTouchOb {
public:
    CTCMultiStyleOb() = default;
    ~CTCMultiStyleOb() override;

    void SetLanguage(int language) override;
    void SetState(int state) override;
    // A new look when the style changed; else the look reads the chunk again.
    void AttachData(CObDataChunk* chunk) override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    void DrawShaded(CDC* dc, const model::Rect* target) override;
    BOOL GetOutlineRgn(CDC* dc, model::Region* out) const override;
    void UpdateFromData() override { AttachData(m_pChunk); }
    void RectFromData() override;
    void OnZoomChanged() override;
    BOOL OnLButtonDown(UINT flags, int x, int y) override;
    BOOL OnLButtonUp(UINT flags, int x, int y) override;
    BOOL OnRButtonDown(UINT flags, int x, int y) override;
    BOOL OnRButtonUp(UINT flags, int x, int y) override;
    // The cell's property sheet is not built yet: a new cell is placed with
    // its defaults, and nothing is ever changed through it.
    BOOL InitNew(CPageViewBase* view) override { return TRUE; }
    int EditProperties(CWnd* parent, CObDataChunk* copy) override { return 0; }

    // Replaces the look by the style's (none for a style without one).
    virtual void CreateStyleObject(int style);
    CBtnBaseOb* GetLook() const { return m_look.get(); }

protected:
    std::unique_ptr<CBtnBaseOb> m_look;
    int m_nStyle = -1;
};

#define TOUCH_CELL_KIND(Class, Tool)                     \
    class Class : public CTCMultiStyleOb {               \
    public:                                              \
        UINT GetKind() const override { return Tool; }   \
    };

TOUCH_CELL_KIND(CTCPanelKeyOb, 32827)
TOUCH_CELL_KIND(CTCAsciiKeyOb, 32828)

class CTCPushBtnOb : public CTCMultiStyleOb {
public:
    UINT GetKind() const override { return 32829; }
    // A maintained button toggles its pressed look and stays so on release.
    BOOL OnLButtonDown(UINT flags, int x, int y) override;
    BOOL OnLButtonUp(UINT flags, int x, int y) override;
};

class CTCIllumBtnOb : public CTCPushBtnOb {
public:
    UINT GetKind() const override { return 32830; }
    // Steps the preview's lamp on and off.
    BOOL OnRButtonDown(UINT flags, int x, int y) override;
    BOOL OnRButtonUp(UINT flags, int x, int y) override { return TRUE; }
};

class CTCSwitchOb : public CTCMultiStyleOb {
public:
    UINT GetKind() const override { return 32831; }
    void CreateStyleObject(int style) override;
};

class CTCLightOb : public CTCMultiStyleOb {
public:
    UINT GetKind() const override { return 32832; }
    void CreateStyleObject(int style) override;
};

class CTCGenericBtnOb : public CTCMultiStyleOb {
public:
    UINT GetKind() const override { return 32833; }
    void CreateStyleObject(int style) override;
    // Without graphics the colours have nothing to colour, and only a band
    // along the outline takes the mouse.
    BOOL CanApplyCommand(UINT command) const override;
    BOOL HitTest(model::Point point) const override;
};

#undef TOUCH_CELL_KIND
