// A colour box: a rectangle filled with one panel colour, the background
// colour of its chunk, which its General page picks.
#pragma once

#include "pavimographicobjects_export.h"
#include "objbase/PagePickers.h"
#include "mec/CPropertySheetExt.h"
#include "kernel/objects/PavOb.h"

class CColorBoxData;

#define IDD_COLOR_BOX_GENERAL 3431
#define IDC_COLOR_BOX_STYLES 1281
#define IDC_COLOR_BOX_COLOUR 6089

class PAVIMOGRAPHICOBJECTS_EXPORT CColorBoxOb : public CPavOb {
public:
    using CPavOb::CPavOb;
    UINT GetKind() const override { return 33036; }
    // 8 by 4 character cells.
    model::Size GetDefaultSize() const override;
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    // What lies in the box's rectangle tinted with the box colour through
    // the panel's monochrome pattern.
    void DrawShaded(CDC* dc, const model::Rect* target) override;
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
    // The fill and background colour commands set the box colour; the line
    // and text colour have nothing to change.
    BOOL CanApplyCommand(UINT command) const override;
    // " Color box R r  G g  B b".
    void GetDescription(CString& text) const override;

    CColorBoxData* GetData() const;
    // The box colour as an RGB value.
    DWORD GetBoxColour() const;
};

class PAVIMOGRAPHICOBJECTS_EXPORT CColorBoxGenPpg : public CPropertyPageExt {
public:
    explicit CColorBoxGenPpg(CColorBoxData* data);
    BOOL OnInitDialog() override;
    void OnColour(NMHDR* header, LRESULT* result);

    const PickerColours& GetPickerColours() const { return m_colours; }

    DECLARE_MESSAGE_MAP()

private:
    CColorBoxData* m_pData;
    CColourPicker m_colour;
    CListCtrl m_styles;
    PickerColours m_colours;
};
