// What the alarm and recipe grid editors ask of the project around them:
// the project document's changed state and save commands, the editing
// language, the page list, the panel model and the open grid documents.
// The editor installs its host; the built-in one answers as a project with
// no pages on a 40-column panel does.
#pragma once

#include <string>

#include "pavimoalarmgrids_export.h"
#include "win32/types.h"

class CAlarmData;
class CMultiPageRecipeData;

namespace alarms {

// The panel model's feature bits the grids look at.
inline constexpr DWORD kFeatureColourPanel = 0x200;
inline constexpr DWORD kFeatureGraphicAlarms = 0x2000;

class GridEditorHost {
public:
    virtual ~GridEditorHost() = default;

    // CPavimoDoc::SetDataChanged.
    virtual void SetDataChanged(bool changed) {}
    virtual bool IsProjectModified() const { return false; }
    virtual void SaveProject() {}
    virtual void SaveProjectAs() {}

    virtual int GetEditingLanguage() const { return 0; }
    virtual int GetPageCount() const { return 0; }
    // The name of page `page` (from 1) in a language.
    virtual std::string GetPageName(int page, int language) const { return {}; }

    virtual DWORD GetPanelFeatures() const { return 0; }
    // Character columns of a text panel (the panel model's).
    virtual int GetPanelColumns() const { return 40; }
    // The face and character set of the panel's current display font, and
    // whether its size value is 8 or less.
    virtual std::string GetPanelFontFace() const { return {}; }
    virtual int GetPanelFontCharset() const { return 0; }
    virtual bool IsSmallPanelFont() const { return true; }
    // The panel display settings' alarm options.
    virtual bool IsEventLogOptionOn() const { return true; }
    virtual bool IsAlarmColourOptionOn() const { return true; }

    // The project's large-recipe setting: 32000 parameter sets, not 255.
    virtual bool IsLargeRecipeProject() const { return false; }
    virtual CMultiPageRecipeData* GetMultiPageRecipe() { return nullptr; }
};

PAVIMOALARMGRIDS_EXPORT GridEditorHost& CurrentGridEditorHost();
// The caller keeps an installed host alive; null restores the built-in one.
PAVIMOALARMGRIDS_EXPORT void SetCurrentGridEditorHost(GridEditorHost* host);

// The width of a message on a text panel: its columns, 40 on a 20-column
// panel (two lines of 20).
int TextPanelMessageLength(int panelColumns);

}  // namespace alarms
