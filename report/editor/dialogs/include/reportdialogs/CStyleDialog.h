// The styles page: the template's list of text styles with their font,
// colour, line spacing and cell alignment, and a preview of the selected one.
// Every change is written into the styles at once; Cancel of the surrounding
// sheet does not take it back.
#pragma once

#include <functional>

#include "reportdialogs_export.h"
#include "afxui/afxwin.h"
#include "reportdialogs/CFontDescription.h"
#include "reportdialogs/SECListBoxEditorEx.h"

class REPORTDIALOGS_EXPORT CStyleDialog : public CPropertyPage {
    DECLARE_DYNAMIC(CStyleDialog)

public:
    CStyleDialog();

    // The container's styles; not owned.
    void SetStyles(CFontDescriptionArray* styles) { m_pStyles = styles; }
    // Called with the index of a style just removed, so that the template's
    // text items that use styles can follow the renumbering.
    void SetStyleRemovedHook(std::function<void(int)> hook) { m_onStyleRemoved = std::move(hook); }

    SECListBoxEditorEx& GetListEditor() { return m_editor; }
    // The selected style's index, -1 when the selection is not a style.
    int GetSelectedStyle() const;
    // The preview area in the page's client coordinates.
    CRect GetPreviewRect() const;

    BOOL OnInitDialog() override;

protected:
    void OnStyleSelected();
    void OnSpacingChosen();
    void OnAlignmentChosen();
    void OnEditStyleFont();
    LRESULT OnEntryDeleting(WPARAM index, LPARAM);
    LRESULT OnEntryAdded(WPARAM index, LPARAM text);
    LRESULT OnEntryRenamed(WPARAM index, LPARAM text);
    LRESULT OnPaint(WPARAM, LPARAM);

    // Selects the style in both lists and draws it again.
    void showSelection();
    void drawPreview(HDC dc);
    void chooseValue(UINT listId, int CFontDescription::*value, int count);

    CFontDescriptionArray* m_pStyles = nullptr;
    SECListBoxEditorEx m_editor;
    std::function<void(int)> m_onStyleRemoved;

    DECLARE_MESSAGE_MAP()
};
