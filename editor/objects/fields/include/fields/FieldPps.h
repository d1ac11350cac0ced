// The field property sheet and the pages every field kind shares: the
// general pages (controller reference, size, signed/unsigned, the kind's
// style) and the text page. Pages write into the working copy of the chunk
// and tell the sheet of each change.
#pragma once

#include "pavimofieldobjects_export.h"
#include "objbase/PagePickers.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "afx/CString.h"
#include "mdutil/CCoolControls.h"
#include "mec/CPropertySheetExt.h"
#include "mec/CTabCtrlEx.h"
#include "mec/MECPlcDriver.h"
#include "model/fields/FieldRec.h"
#include "modelservices/FieldKindHost.h"
#include "objbase/ObPps.h"
#include "objbase/TextFontSize.h"
#include "uPLCSETUP.h"

class CPavOb;

// Dialog templates.
#define IDD_FIELD_NUMERIC_GENERAL 416
#define IDD_FIELD_LAYOUT 417
#define IDD_FIELD_BARGRAPH_GENERAL 420
#define IDD_FIELD_ATTRIBUTE_GENERAL 427
#define IDD_FIELD_TEXT 3426
#define IDD_TTF_LAYOUT 656

// Controls of the general templates.
#define IDC_FIELD_STYLE_LIST 1281
#define IDC_FIELD_STYLE_COMBO 1152
#define IDC_FIELD_PLC 2320
#define IDC_FIELD_VARIABLE 2321
#define IDC_FIELD_RECIPE 2322
#define IDC_FIELD_INDEX 2323
#define IDC_FIELD_REFERENCE 2324
#define IDC_FIELD_BROWSE 2325
#define IDC_FIELD_WIDTH 2108
#define IDC_FIELD_HEIGHT 2110
#define IDC_FIELD_DECIMAL 450
#define IDC_FIELD_HEXADECIMAL 451
#define IDC_FIELD_SIGNED 452
#define IDC_FIELD_UNSIGNED 453
#define IDC_FIELD_FIXED_POINT 454
#define IDC_FIELD_PLACEMENT 455
#define IDC_FIELD_PLACEMENT_LABEL 1411
#define IDC_FIELD_LEADING_ZEROS 456
#define IDC_FIELD_BLINK 6438
#define IDC_FIELD_REVERSE 1392
#define IDC_FIELD_HIGHLIGHT 1393
// Controls of the text templates.
#define IDC_FIELD_TEXT_COLOUR 1290
#define IDC_FIELD_BACK_COLOUR 1289
#define IDC_FIELD_TRANSPARENT 1294
#define IDC_FIELD_FONT_GROUP 6427
#define IDC_FIELD_FONT_FIXED 1300
#define IDC_FIELD_FONT_CUSTOM 1301
#define IDC_FIELD_FONT_BUTTON 1287

// Messages between the controller-side sheets and the range pages.
inline constexpr UINT kFieldReload = 0x0A01;
inline constexpr UINT kFieldCommitEdits = 0x0A02;

// Longest text a reference tooltip shows.
inline constexpr std::size_t kTooltipChars = 79;

namespace fields {

// The controller plug-in of a field, prepared for the field's network node:
// every format question of a page goes to it. Without a plug-in the
// wrapper's defaults answer.
class PAVIMOFIELDOBJECTS_EXPORT FieldDriverLink {
public:
    FieldDriverLink();
    ~FieldDriverLink();
    FieldDriverLink(const FieldDriverLink&) = delete;
    FieldDriverLink& operator=(const FieldDriverLink&) = delete;

    // Loads the driver of the record's protocol; false when none serves it
    // (the setup is then empty).
    bool Prepare(const tagFIELDREC& record);
    MECPlcDriver& Driver();
    uPLCSETUP* Setup() { return &setup_; }

    // The full range of the display format for the record's address.
    void FullRange(tagFIELDREC& record, DWORD& minimum, DWORD& maximum);
    void ResetToFullRange(tagFIELDREC& record);
    // Puts crossed limits in order and clamps them (raising the maximum, or
    // lowering the minimum), in raw units when a scaling factor is a reference.
    void ValidateLimits(tagFIELDREC& record, bool raise);
    CString LimitText(tagFIELDREC& record, DWORD value);
    // An address as the reference edits show it: the bound tag's name, else
    // the plug-in's address text.
    CString AddressText(uPLCADR& address);
    // The field's reference: its panel variable's name, else its address.
    CString ReferenceText(const CFieldRec& field);
    DWORD LimitValue(tagFIELDREC& record, const CString& text);

private:
    std::unique_ptr<model::FieldDialogDriver> session_;
    MECPlcDriver none_;
    uPLCSETUP setup_{};
};

// Sets the scaling of a record to 1, 1, 0 while it lives, when a scaling
// factor of the record is a reference: limits are handled in raw units.
class ScalingNeutraliser {
public:
    explicit ScalingNeutraliser(tagFIELDREC& record);
    ~ScalingNeutraliser();
    ScalingNeutraliser(const ScalingNeutraliser&) = delete;
    ScalingNeutraliser& operator=(const ScalingNeutraliser&) = delete;

private:
    tagFIELDREC& record_;
    bool active_;
    DWORD numerator_, denominator_, offset_;
};

// The names of the project's languages, "Language n" where one has none.
PAVIMOFIELDOBJECTS_EXPORT std::vector<std::string> ProjectLanguageNames();

// The tooltip text of a reference edit: at most kTooltipChars characters.
PAVIMOFIELDOBJECTS_EXPORT std::string TooltipText(const CString& text);
// Puts the text into a tooltip request's buffer, cut to fit with its zero.
PAVIMOFIELDOBJECTS_EXPORT void FillTooltip(NMHDR* header, const CString& text);

// Whether the object may stand at its rectangle on the page view the page's
// sheet was opened from (anywhere without one); `messages` lets the view
// tell why not. The selected objects, the object's original among them, are
// no obstacles.
PAVIMOFIELDOBJECTS_EXPORT BOOL CheckPlacementOnPage(CWnd* page, CObDataChunk* data, BOOL messages);

}  // namespace fields

class PAVIMOFIELDOBJECTS_EXPORT CFieldPps : public CObPps {
    DECLARE_DYNAMIC(CFieldPps)

public:
    CFieldPps(CPavOb* preview, CObDataChunk* data, CWnd* parent);

    BOOL OnInitDialog() override;
    // The range tab is off for an indexed bargraph.
    void OnDataChanged() override;
    void SetRangeTabIndex(int index) { m_nRangeTab = index; }
    int GetRangeTabIndex() const { return m_nRangeTab; }
    BOOL IsTabEnabled(int index) const;
    // The window the sheet was opened for: the page view, or none.
    CWnd* GetOwnerWindow() const { return m_pParentWnd; }

    // The messages page of a message field, made by the maker for the
    // field's style at the tab index; the sheet owns it and makes it anew
    // when the style changes between the panel font and TrueType.
    using PageMaker = std::function<std::unique_ptr<CPropertyPage>()>;
    void SetMessagesPage(int index, PageMaker maker);
    CPropertyPage* GetMessagesPage() const { return m_pMessagesPage; }
    // 0xA04: the font style changed; the messages page is replaced.
    LRESULT OnFontStyleChanged(WPARAM wParam, LPARAM lParam);
    // 0xA03: the messages page shows another message; the preview draws it.
    LRESULT OnIndexChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    int m_nRangeTab = -1;
    int m_nMessagesTab = -1;
    std::unique_ptr<CTabCtrlEx> m_pTabs;
    PageMaker m_makeMessagesPage;
    CPropertyPage* m_pMessagesPage = nullptr;
    // Every messages page made; a replaced one lives on until the sheet
    // ends, as the sheet may still be leaving it.
    std::vector<std::unique_ptr<CPropertyPage>> m_madePages;
};

// The base of the general pages.
class CFieldGenPpg : public CPropertyPageExt {
public:
    CFieldGenPpg(CFieldRec* data, UINT templateId);
    ~CFieldGenPpg() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    virtual void UpdateControls();

    void OnPlc();
    void OnVariable();
    void OnRecipe();
    void OnIndex();
    void OnBrowse();
    void OnWidthChanged();
    void OnHeightChanged();
    void OnToolTipText(NMHDR* header, LRESULT* result);

    void NotifyFieldChanged();
    // "Signed" and "Unsigned" of the pages that only set the bit.
    void OnSignedBit();
    void OnUnsignedBit();
    void SelectReferenceRadio();
    void RememberReference(const CString& text);
    BOOL CheckFieldPlacement(CFieldRec* data, BOOL growing);

    tagFIELDREC& Record() { return *m_pData->GetFieldRecord(); }
    fields::FieldDriverLink& Link() { return m_driver; }

    DECLARE_MESSAGE_MAP()

protected:
    // A reference remembered per source, with its table and limits.
    struct Remembered {
        CString text;
        uPLCADR address{};
        bool set = false;
        std::vector<BYTE> table;  // count x 111 bytes
        WORD count = 0;
    };

    // Before the limits are reset for a new data format: the record's
    // format takes what the page shows of it.
    virtual void SettleShownFormat() {}
    // The size shown in "Width" and "Height" for the field's font.
    model::Size ShownSize() const;
    void SetShownSize(model::Size size);
    void FillSizeEdits();
    // Restores the remembered reference of a source into the field.
    void Restore(const Remembered& from);
    void LoadReferenceText();
    // The "Style" list from the hidden combo box's "name;value" entries,
    // entry i with picture i of the bitmap.
    void FillStyleList(CListCtrl& list, std::initializer_list<const char*> entries, UINT bitmapId, int grow);
    static int SelectStyleValue(CListCtrl& list, int value);

    CFieldRec* m_pData;
    fields::FieldDriverLink m_driver;
    Remembered m_index, m_plc, m_variable, m_recipe;
    // Limit and scaling reference flags of the last PLC or recipe reference:
    // flags A bits 2-7 and flags B bits 0-3.
    BYTE m_rememberedFlagsA = 0, m_rememberedFlagsB = 0;
    DWORD m_rememberedMin = 0, m_rememberedMax = 1;
    bool m_limitsRemembered = false;
    DWORD m_rememberedIndexMin = 0, m_rememberedIndexMax = 0;
    BOOL m_bBusy = FALSE;
    BOOL m_bVariableChosen = FALSE;
    // The pictures of the "Style" list; the page owns them.
    HIMAGELIST m_hStyleImages = nullptr;
};

class CFieldNumericGenPpg : public CFieldGenPpg {
public:
    explicit CFieldNumericGenPpg(CFieldRec* data);
    BOOL OnInitDialog() override;
    void UpdateControls() override;

    void OnStyleChanged(NMHDR* header, LRESULT* result);
    void OnDecimal();
    void OnHexadecimal();
    void OnFixedPoint();
    void OnLeadingZeros();
    void OnPlacementChanged();
    void OnNumericWidthChanged();
    void OnSigned();
    void OnUnsigned();

    DECLARE_MESSAGE_MAP()

protected:
    // A base the page cannot show (a bit format's binary, kept by the
    // controller dialog for a word) becomes the decimal the page shows, so
    // the limits are read and written in the base the user sees.
    void SettleShownFormat() override;

private:
    void OrderLimitsAfterFormatChange();

    CListCtrl m_styles;
};

class CFieldBargraphGenPpg : public CFieldGenPpg {
public:
    explicit CFieldBargraphGenPpg(CFieldRec* data);
    BOOL OnInitDialog() override;
    void UpdateControls() override;
    void OnStyleChanged(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    CListCtrl m_styles;
};

class CFieldAttributeGenPpg : public CFieldGenPpg {
public:
    explicit CFieldAttributeGenPpg(CFieldRec* data);
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void UpdateControls() override;
    void OnStyleChanged(NMHDR* header, LRESULT* result);
    void OnBlink();
    void OnReverse();
    void OnHighlight();

    DECLARE_MESSAGE_MAP()

private:
    bool IsDynamic() const;
    CListCtrl m_styles;
};

// The text page of fields: text and background colour, transparency and,
// on the numeric sheet's layout template, the fixed or TrueType font.
class PAVIMOFIELDOBJECTS_EXPORT CFieldTextPpg : public CPropertyPageExt {
public:
    explicit CFieldTextPpg(CFieldRec* data, UINT templateId = IDD_FIELD_TEXT);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // Stores the panel font size code; with resize the field keeps its size
    // in characters of the new size.
    virtual void SetFontSize(int sizeCode, BOOL resize);

    void OnTextColour(NMHDR* header, LRESULT* result);
    void OnBackColour(NMHDR* header, LRESULT* result);
    void OnTransparent();
    void OnFixedFont();
    void OnCustomFont();
    void OnFontButton();
    void UpdateFontControls();
    // The size menu below the tool bar's "Font Size" button.
    void OnFontSizeButton();
    void OnFontSizeCommand(UINT id);
    // A size chosen from the size menu; a field that would leave the page
    // keeps its old size code and size. True when the size stands.
    bool ChooseFontSize(int sizeCode);
    // The size menu as the button shows it; the caller destroys it.
    HMENU LoadFontSizeMenu() const;
    const CTextToolBarCtrl& GetToolBar() const { return m_toolBar; }

    DECLARE_MESSAGE_MAP()

protected:
    bool IsNumeric() const;
    void ShowFontSizeButton(bool show);
    void EnableFontSizeButton(bool enable);

    CFieldRec* m_pData;
    CColourPicker m_textColour;
    CColourPicker m_backColour;
    PickerColours m_colours;
    CTextToolBarCtrl m_toolBar;
};

// A bargraph shows no characters: its text page offers no font size.
class CBargraphTextPpg : public CFieldTextPpg {
public:
    explicit CBargraphTextPpg(CFieldRec* data) : CFieldTextPpg(data, IDD_FIELD_TEXT) {}
    BOOL OnInitDialog() override;
};

#define IDD_FIELD_MSG_LAYOUT 549
#define IDC_MSG_FONT_FIXED 2330
#define IDC_MSG_FONT_CUSTOM 2331
#define IDC_MSG_FONT_MULTILANGUAGE 2332
#define IDC_MSG_FONT_BUTTON 1270
// The font style of a TrueType message field changed between fixed and not.
inline constexpr UINT kFieldFontStyleChanged = 0x0A04;

// The layout page of TrueType message fields: the panel font, a font of
// the field's own or each language's font of the project.
class PAVIMOFIELDOBJECTS_EXPORT CFieldTextMsgLayout : public CFieldTextPpg {
public:
    explicit CFieldTextMsgLayout(CFieldRec* data);
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    void UpdateStyleControls();
    void OnMsgFixed();
    void OnMsgCustom();
    void OnMsgMultilanguage();
    void OnMsgFont();
    // Keeps the first line of every message in every language.
    void TruncateMessagesToFirstLine();
    LRESULT OnLanguageSelected(WPARAM wParam, LPARAM lParam);
    int GetLanguage() const { return m_nLanguage; }

    DECLARE_MESSAGE_MAP()

private:
    int m_nLanguage = 0;
    BOOL m_bFixedAtActivation = FALSE;
};

namespace fields {
// Runs the field sheet of a kind on the working copy: 1 (IDOK) when
// confirmed.
int RunFieldSheet(UINT kind, CWnd* parent, CObDataChunk* copy);
}  // namespace fields
