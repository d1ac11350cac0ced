// The keyboard property sheet: the keyboard's name, colours, placement and
// associated fields ("General"), its background ("Background") and its grid
// and panel ("Panel"). OK applies the changes: grid, panel, colour count,
// name and bitmap path together as one undoable step, the rest directly.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "afxui/CPropertySheet.h"
#include "diagram/ODCommands.h"
#include "diagram/ODProperty.h"
#include "diagram/ODViewport.h"
#include "keypad/BrushCombo.h"
#include "keypad/MirSymbol.h"

namespace keypad {

class CMirKeyModel;

class CODMirModelPPGeneral : public CPropertyPage {
public:
    enum { IDD = 108 };
    enum Control : int {
        AvoidCheck = 1019, HorzAlignList = 1021, VertAlignList = 1025, HorzFromList = 1026, VertFromList = 1027,
        FieldList = 1040, ColorsList = 1063, NameEdit = 1069, AbsoluteCheck = 1070,
    };
    CODMirModelPPGeneral() : CPropertyPage(IDD) {}
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnApply() override;

    bool m_applied = false;
    CString m_name;
    int m_colors = 16;
    int m_avoid = 0;
    int m_horzAlign = 0;  // combo index; the stored value of the second item is 2
    int m_vertAlign = 0;
    int m_horzFrom = 0;
    int m_vertFrom = 0;
    int m_absolute = 0;
    int m_fields = 0;  // bit i: field kind i is associated
};

class CODMirModelPPBgnd : public CPropertyPage {
public:
    enum { IDD = 3003 };
    enum Control : int {
        TransparentList = 1028, BitmapEdit = 1076, BrowseButton = 1077, BorderCheck = 1078, LineList = 1080,
        FaceList = 1081, ShadowList = 1082, ColorList = 1083,
    };
    CODMirModelPPBgnd() : CPropertyPage(IDD) {}
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnApply() override;

    const CPanelPalette* m_palette = nullptr;
    bool m_applied = false;
    CString m_bitmap;
    int m_border = 0;
    COLORREF m_face = 0, m_shadow = 0, m_line = 0, m_back = 0, m_transparent = 0;

private:
    void OnBrowse();
    struct ColourChoice {
        CBrushCombo& combo;
        int id;
        COLORREF& colour;
    };
    std::array<ColourChoice, 5> colourChoices();
    CBrushCombo m_faceCombo, m_shadowCombo, m_lineCombo, m_backCombo, m_transparentCombo;
    // The line each colour combo opened on: a colour the palette lacks is
    // shown as its nearest entry, and left as it was unless another is chosen.
    std::array<int, 5> m_openedLine{};
    DECLARE_MESSAGE_MAP()
};

// A panel model of "displays.ini": its display name and character grid.
struct PanelModelEntry {
    std::string name;
    int rows = 0, columns = 0, charWidth = 0, charHeight = 0;
};
// The models of section "Panel Model" in file order; none when the file or
// the section is missing. Reads are bounded like the file's own limits.
std::vector<PanelModelEntry> ReadPanelModels(const std::filesystem::path& file);

class CODMirModelPPPanel : public CPropertyPage {
public:
    enum { IDD = 3004 };
    enum Control : int { GridWidthEdit = 1003, GridHeightEdit = 1004, PanelWidthEdit = 1005, PanelHeightEdit = 1006,
                         ModelList = 1071 };
    CODMirModelPPPanel() : CPropertyPage(IDD) {}
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnApply() override;

    // "displays.ini" in the program's folder unless set.
    std::filesystem::path m_modelsFile;
    bool m_applied = false;
    int m_gridWidth = 8, m_gridHeight = 16, m_panelWidth = 640, m_panelHeight = 400;

private:
    void OnModelChange();
    std::vector<PanelModelEntry> m_models;
    DECLARE_MESSAGE_MAP()
};

class CODMirModelPropSheet : public CPropertySheet {
public:
    // Adds the settings an older file lacks to the model and loads the pages.
    CODMirModelPropSheet(CMirKeyModel& model, const diagram::CODViewport& viewport);
    // What OK applies, for every page that was shown.
    void ApplyChanges();

    CODMirModelPPGeneral m_general;
    CODMirModelPPBgnd m_background;
    CODMirModelPPPanel m_panel;

private:
    void applyPanel();
    void applyGeneral();
    void applyBackground();
    // Adds the change to the one undo step of this OK.
    void undoable(int id, diagram::ODPropertyValue value);
    // Sets a setting the undo history does not keep, marking the keypad
    // changed when the value differs from the one held.
    void setDirect(int id, diagram::ODPropertyValue value);
    PanelRect keypadOnGrid(int gridWidth, int gridHeight) const;

    std::unique_ptr<diagram::CODMacroCommand> m_step;

    CMirKeyModel& m_model;
    const diagram::CODViewport& m_viewport;
    // The values loaded, to tell what changed.
    int m_gridWidth, m_gridHeight, m_panelWidth, m_panelHeight, m_colors;
    std::string m_name, m_bitmap;
};

// The keyboard sheet over the model; true when the user chose OK.
bool ShowModelProperties(CMirKeyModel& model, const diagram::CODViewport& viewport);

}  // namespace keypad
