// The combo boxes of the main tool bars: the page list, the project
// language, the zoom and the active layer. Each follows the open project
// through the document's commands, which the tool bar manager passes on,
// fills itself when it becomes enabled, and runs the matching command of the
// document when the user chooses an entry.
#pragma once

#include "pavimoshell_export.h"
#include "afxui/Controls.h"
#include "mvc/MvcCommand.h"

class CPavimoDoc;

class CPavToolBarCombo : public CComboBox {
public:
    // A command the document ran.
    virtual void OnDocumentCommand(MvcCommand* command) = 0;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Fills the list on being enabled (and empties it on being disabled).
    virtual void OnEnabled(bool enabled) = 0;
    virtual void OnSelectionChanged() {}
    void OnSelChange() { OnSelectionChanged(); }
    // The open project's document, or null.
    static CPavimoDoc* document();
    // The index of the first item with the data; -1 when none has it.
    int findData(DWORD_PTR data) const;
    DECLARE_MESSAGE_MAP()
};

// The pages of the project by name, or the special panel pages while one of
// them is edited.
class PAVIMOSHELL_EXPORT CPavPageCombo : public CPavToolBarCombo {
public:
    void OnDocumentCommand(MvcCommand* command) override;
    void Fill();
    void SelectCurrentPage();
    bool IsSpecialPageMode() const { return m_bSpecialPages; }

protected:
    void OnEnabled(bool enabled) override;
    void OnSelectionChanged() override;

    int m_nLastSelected = -1;
    bool m_bSpecialPages = false;
};

// The project's languages; "Default" in a disabled box with fewer than two.
class PAVIMOSHELL_EXPORT CPavLangCombo : public CPavToolBarCombo {
public:
    void OnDocumentCommand(MvcCommand* command) override;
    void Fill();
    void SelectCurrentLanguage();

protected:
    void OnEnabled(bool enabled) override;
    void OnSelectionChanged() override;
};

// The zoom: a list of zooms and "Best Fit", and an edit part that takes a
// typed percentage.
class PAVIMOSHELL_EXPORT CZoomCombo : public CPavToolBarCombo {
public:
    static constexpr DWORD_PTR kBestFit = 65535;

    void OnDocumentCommand(MvcCommand* command) override;
    void FillList();
    // Shows the panel display's zoom in the edit part.
    void ShowZoom();
    // Runs the zoom the edit part's text begins with; a text without a zoom
    // shows the zoom again.
    void ApplyTypedZoom();
    BOOL PreTranslateMessage(MSG* message) override;
    void DrawItem(LPDRAWITEMSTRUCT item);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnEnabled(bool enabled) override;
    void OnSelectionChanged() override;
    void runZoom(int zoom);
    void OnKillFocus() { ApplyTypedZoom(); }
    DECLARE_MESSAGE_MAP()
};

// The project's layers; the active layer selected.
class PAVIMOSHELL_EXPORT CPavLayerCombo : public CPavToolBarCombo {
public:
    void OnDocumentCommand(MvcCommand* command) override;
    void Fill();
    // Selects the layer (the first item when it is not listed).
    void SelectLayer(DWORD layer);

protected:
    void OnEnabled(bool enabled) override;
    void OnSelectionChanged() override;
    void afterLayersDeleted();
};
