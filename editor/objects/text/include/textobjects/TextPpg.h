// The text pages of the object sheets. CTextPpg holds what every text page
// shares: the text and background colours, "Transparent", the text tool
// bar with its alignment buttons and the font-size menu. The static text
// adds its size rule; the TrueType text page adds the text itself, the
// font kind and a font dialog.
#pragma once

#include "pavimotextobjects_export.h"
#include "objbase/PagePickers.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/CDropEdit.h"
#include "controls/CTextToolBarCtrl.h"
#include "mdutil/CCoolControls.h"
#include "mec/CPropertySheetExt.h"

class CObDataChunk;
class CTTFText;

class PAVIMOTEXTOBJECTS_EXPORT CTextPpg : public CPropertyPageExt {
public:
    CTextPpg(CObDataChunk* data, UINT templateId);

    BOOL OnInitDialog() override;
    // Stores the size code; with resize the object keeps its size in cells.
    virtual void SetFontSize(int sizeCode, BOOL resize);

    void EnableAlignment(bool on) { m_bAlignment = on; }
    void NotifyChanged();
    // Whether the copy's rectangle may stand on the page view's page.
    BOOL CheckPlacement(CObDataChunk* data, BOOL showMessage);
    // A size code chosen from the font-size menu: refused sizes keep the
    // old code and size.
    void ChooseFontSize(int sizeCode);

    void OnTransparent();
    void OnBackColour(NMHDR* header, LRESULT* result);
    void OnTextColour(NMHDR* header, LRESULT* result);
    void OnAlign(UINT id);
    void OnFontSizeCommand(UINT id);
    // The size menu below the tool bar's Font Size button: Double where the
    // panel has it, the large sizes where the project offers them.
    void OnFontSizeButton();
    // The size menu's items enabled and marked for the copy; the caller
    // destroys the returned menu bar (its first pop-up is the size menu).
    HMENU LoadFontSizeMenu() const;

    DECLARE_MESSAGE_MAP()

protected:
    CObDataChunk* m_pData;
    bool m_bAlignment = false;
    CColourPicker m_background;
    CColourPicker m_text;
    CTextToolBarCtrl m_toolBar;
    PickerColours m_colours;
};

class PAVIMOTEXTOBJECTS_EXPORT CStaticTextPpg : public CTextPpg {
public:
    CStaticTextPpg(CObDataChunk* data, UINT templateId = 3426) : CTextPpg(data, templateId) {}
    void SetFontSize(int sizeCode, BOOL resize) override;
};

class PAVIMOTEXTOBJECTS_EXPORT CTTFTextPpg : public CStaticTextPpg {
public:
    explicit CTTFTextPpg(CObDataChunk* data, UINT templateId = 550) : CStaticTextPpg(data, templateId) {}
    ~CTTFTextPpg() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnOK() override;

    void UpdateFontControls();
    void UpdateEditFont();
    void LoadText();
    // The edit's text into the working copy for the page language; FALSE
    // (after the message) when the texts would grow past what they hold.
    BOOL CommitText();
    LRESULT OnLanguageSelected(WPARAM, LPARAM);
    void OnFixed();
    void OnCustom();
    void OnMultilanguage();
    void OnFont();
    void OnSpecialCharacters();
    void OnEditCommand(UINT id);

    int GetPageLanguage() const { return m_nLanguage; }
    CDropEdit& GetEdit() { return m_edit; }
    // Whether the special-characters window inserts into this page's edit.
    bool IsPickerTarget() const { return m_bPickerTarget; }

    DECLARE_MESSAGE_MAP()

private:
    CTTFText* TrueTypeText() const;
    void SwitchKind(int kind);
    // The special-characters window back to the page view, when this page
    // had given it the edit.
    void ReleasePicker();

    CDropEdit m_edit;
    CEditDropTarget m_dropTarget;
    int m_nLanguage = 0;
    bool m_bSeveralLanguages = false;
    HFONT m_hEditFont = nullptr;
    HFONT m_hControlFont = nullptr;
    bool m_bPickerTarget = false;
};

// The panel-style control font the TrueType text page shows panel-font
// texts in; the application installs where it comes from (null: none).
PAVIMOTEXTOBJECTS_EXPORT void SetTextPageControlFont(std::function<HFONT()> source);

// The layout page of the date, time and recipe-menu fields: the text page
// with the choice between the panel font and a TrueType font of the field.
class PAVIMOTEXTOBJECTS_EXPORT CTTFTextLayout : public CTextPpg {
public:
    explicit CTTFTextLayout(CObDataChunk* data, UINT templateId = 656) : CTextPpg(data, templateId) {}

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void UpdateFontGroup();
    void OnFixed();
    void OnCustom();
    void OnFont();

    DECLARE_MESSAGE_MAP()

protected:
    // Whether the panel lets the object take a TrueType font.
    virtual bool OffersTrueTypeFont() const;
    // The object in the panel font keeps to whole character cells.
    virtual void FitToPanelFont();
    // The object follows a newly chosen TrueType font.
    virtual void FitToTrueTypeFont();
    // The object follows a change between the panel font and a TrueType one.
    virtual void FollowFontKind() {}
};
