// The button-like touch cells on a page: each draws through the look its
// style chooses and hands the preview's presses to it.
#pragma once

#include <memory>

#include "pavimotouchobjects_export.h"
#include "afxui/CPropertySheet.h"
#include "touchobjects/BtnBaseOb.h"

class CTCColorPpg;
class CTouchCellData;

class PAVIMOTOUCHOBJECTS_EXPORT CTCMultiStyleOb : public CTouchOb {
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
    // The cell's sheet on the working copy: the kind's General page, the
    // Layout page, the Attributes page and the custom-bitmap page.
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;

    // Replaces the look by the style's (none for a style without one).
    virtual void CreateStyleObject(int style);
    CBtnBaseOb* GetLook() const { return m_look.get(); }

protected:
    // A second object of the own class, for the sheet's preview.
    virtual std::unique_ptr<CTCMultiStyleOb> MakePreview() const = 0;
    // The kind's General page on the working copy; null when the copy is
    // not the kind's chunk.
    virtual std::unique_ptr<CPropertyPage> MakeGeneralPage(CObDataChunk* copy) const = 0;
    // The page view (or none) that owns the sheet.
    virtual CWnd* SheetParent(CWnd* parent) const { return parent; }
    // The Layout page; the kinds whose looks take on and off colours show them.
    virtual std::unique_ptr<CTCColorPpg> MakeLayoutPage(CTouchCellData* copy) const;
    virtual bool ShowsOnOffColours() const { return true; }
    // Indicator light and selector switch use the object Attributes page.
    virtual bool UsesObjectAttributes() const { return false; }

    std::unique_ptr<CBtnBaseOb> m_look;
    int m_nStyle = -1;
};

#define TOUCH_CELL_SHEET(Class)                                                          \
    void GetDescription(CString& text) const override;                                   \
                                                                                         \
protected:                                                                               \
    std::unique_ptr<CTCMultiStyleOb> MakePreview() const override { return std::make_unique<Class>(); } \
    std::unique_ptr<CPropertyPage> MakeGeneralPage(CObDataChunk* copy) const override;   \
                                                                                         \
public:

class PAVIMOTOUCHOBJECTS_EXPORT CTCPanelKeyOb : public CTCMultiStyleOb {
public:
    UINT GetKind() const override { return 32827; }
    TOUCH_CELL_SHEET(CTCPanelKeyOb)
};

class PAVIMOTOUCHOBJECTS_EXPORT CTCAsciiKeyOb : public CTCMultiStyleOb {
public:
    UINT GetKind() const override { return 32828; }
    TOUCH_CELL_SHEET(CTCAsciiKeyOb)
};

class PAVIMOTOUCHOBJECTS_EXPORT CTCPushBtnOb : public CTCMultiStyleOb {
public:
    UINT GetKind() const override { return 32829; }
    TOUCH_CELL_SHEET(CTCPushBtnOb)
    // A maintained button toggles its pressed look and stays so on release.
    BOOL OnLButtonDown(UINT flags, int x, int y) override;
    BOOL OnLButtonUp(UINT flags, int x, int y) override;

protected:
    CWnd* SheetParent(CWnd*) const override { return nullptr; }
};

class PAVIMOTOUCHOBJECTS_EXPORT CTCIllumBtnOb : public CTCPushBtnOb {
public:
    UINT GetKind() const override { return 32830; }
    TOUCH_CELL_SHEET(CTCIllumBtnOb)
    // Steps the preview's lamp on and off.
    BOOL OnRButtonDown(UINT flags, int x, int y) override;
    BOOL OnRButtonUp(UINT flags, int x, int y) override { return TRUE; }

protected:
    CWnd* SheetParent(CWnd* parent) const override { return parent; }
    // Its lamp colours are on its General page.
    bool ShowsOnOffColours() const override { return false; }
};

class PAVIMOTOUCHOBJECTS_EXPORT CTCSwitchOb : public CTCMultiStyleOb {
public:
    UINT GetKind() const override { return 32831; }
    void CreateStyleObject(int style) override;
    TOUCH_CELL_SHEET(CTCSwitchOb)

protected:
    CWnd* SheetParent(CWnd*) const override { return nullptr; }
    bool UsesObjectAttributes() const override { return true; }
    bool ShowsOnOffColours() const override { return false; }
    std::unique_ptr<CTCColorPpg> MakeLayoutPage(CTouchCellData* copy) const override;
};

class PAVIMOTOUCHOBJECTS_EXPORT CTCLightOb : public CTCMultiStyleOb {
public:
    UINT GetKind() const override { return 32832; }
    void CreateStyleObject(int style) override;
    TOUCH_CELL_SHEET(CTCLightOb)

protected:
    bool UsesObjectAttributes() const override { return true; }
    bool ShowsOnOffColours() const override { return false; }
};

class PAVIMOTOUCHOBJECTS_EXPORT CTCGenericBtnOb : public CTCMultiStyleOb {
public:
    UINT GetKind() const override { return 32833; }
    void CreateStyleObject(int style) override;
    TOUCH_CELL_SHEET(CTCGenericBtnOb)
    // Without graphics the colours have nothing to colour, and only a band
    // along the outline takes the mouse.
    BOOL CanApplyCommand(UINT command) const override;
    BOOL HitTest(model::Point point) const override;
};

#undef TOUCH_CELL_SHEET
