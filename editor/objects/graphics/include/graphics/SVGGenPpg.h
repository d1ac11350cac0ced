// The General page of vector objects: line colour, weight and style, fill
// colour and transparency, all written straight into the working copy.
#pragma once

#include <span>
#include <vector>

#include "controls/CDelayEdit.h"
#include "objbase/PagePickers.h"
#include "mdutil/CCoolControls.h"
#include "mec/CPropertySheetExt.h"

class CSVGDataChunk;
class COvalData;

// The page's template and controls.
#define IDD_SVG_GENERAL 3428
#define IDC_SVG_LINE_STYLES 1281
#define IDC_SVG_WEIGHT 2108
#define IDC_SVG_WEIGHT_SPIN 6099
#define IDC_SVG_LINE_COLOUR 6088
#define IDC_SVG_FILL_COLOUR 6087
#define IDC_SVG_BACK_COLOUR 6089
#define IDC_SVG_TRANSPARENT 6090
#define IDC_SVG_WEIGHT_LABEL 6102

// Line weights the panel draws.
inline constexpr int kMinLineWeight = 1;
inline constexpr int kMaxLineWeight = 8;

class CSVGGenPpg : public CPropertyPageExt {
public:
    explicit CSVGGenPpg(CSVGDataChunk* data, UINT templateId = IDD_SVG_GENERAL);

    BOOL OnInitDialog() override;

    // The styles a kind offers: "name;code" entries, negative codes left out.
    static const std::vector<const char*>& SolidLineStyles();
    static const std::vector<const char*>& CharacterLineStyles();
    static const std::vector<const char*>& AllLineStyles();

    void OnLineColour(NMHDR* header, LRESULT* result);
    void OnFillColour(NMHDR* header, LRESULT* result);
    void OnTransparent();
    void OnWeightChanged();
    void OnStyleChanged(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

protected:
    // Fills the style list and selects the copy's style (or the code given).
    void FillStyles(std::span<const char* const> entries, int selected = -1);
    // Puts the fill colour picker in its placeholder's place; false when
    // the template has none.
    bool PlaceFillPicker();
    // After the style list set a new style in the copy, before the sheet
    // hears of it.
    virtual void OnStyleSet() {}

    CSVGDataChunk* m_pData;
    CColourPicker m_lineColour;
    CColourPicker m_fillColour;
    CListCtrl m_styles;
    // Typed weights are checked once the typing stopped.
    CDelayEdit m_weight;
    int m_bListReady = 0;
    int m_bEditReady = 0;
    PickerColours m_colours;
};

class COvalGenPpg : public CSVGGenPpg {
public:
    explicit COvalGenPpg(COvalData* data);
    BOOL OnInitDialog() override;
};
