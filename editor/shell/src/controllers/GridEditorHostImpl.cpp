// The grid editors' view of the open project: the current project document,
// its page list and language table, and the panel it is made for.
#include "alarmgrids/GridEditorHost.h"

#include "model/project/MLImp.h"
#include "model/pages/PageVector.h"
#include "model/alarms/AlarmData.h"
#include "modelservices/PageListHost.h"
#include "model/panel/PanelDisplayData.h"
#include "model/panel/PanelFile.h"
#include "modelservices/PanelDescription.h"
#include "panelreports/ReportImage.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"

namespace {

class ProjectGridEditorHost : public alarms::GridEditorHost {
public:
    void SetDataChanged(bool changed) override {
        if (CPavimoDoc* doc = PavGetCurrentDoc()) doc->SetDataChanged(changed ? TRUE : FALSE);
    }
    bool IsProjectModified() const override {
        CPavimoDoc* doc = PavGetCurrentDoc();
        return doc != nullptr && doc->IsModified();
    }
    void SaveProject() override {
        if (CPavimoDoc* doc = PavGetCurrentDoc()) doc->OnFileSave();
    }
    void SaveProjectAs() override {
        if (CPavimoDoc* doc = PavGetCurrentDoc()) doc->OnFileSaveAs();
    }
    int GetEditingLanguage() const override {
        CMLImp* languages = textTable();
        return languages != nullptr ? languages->GetCurrentLanguage() : 0;
    }
    int GetPageCount() const override {
        CPavimoDoc* doc = PavGetCurrentDoc();
        CPageVector* pages = doc != nullptr ? doc->GetPageVector() : nullptr;
        return pages != nullptr ? pages->GetPageCount() : 0;
    }
    std::string GetPageName(int page, int language) const override {
        CMLImp* languages = textTable();
        return languages != nullptr ? languages->GetPageTitleIn(page, language) : std::string();
    }
    DWORD GetPanelFeatures() const override { return model::CurrentPanelDescription().DisplayFlags(); }
    int GetPanelColumns() const override { return model::CurrentPanelDescription().TextColumns(); }
    std::string GetPanelFontFace() const override {
        CPavimoDoc* doc = PavGetCurrentDoc();
        CMirakWindow* display = doc != nullptr ? doc->GetMirakWindow() : nullptr;
        return display != nullptr ? std::string(display->GetFontName().GetString()) : std::string();
    }
    // The display font's logical height is 8 or less (negative heights too).
    bool IsSmallPanelFont() const override {
        CPavimoDoc* doc = PavGetCurrentDoc();
        CMirakWindow* display = doc != nullptr ? doc->GetMirakWindow() : nullptr;
        HFONT font = display != nullptr ? display->GetCurrentPanelFont() : nullptr;
        LOGFONT logical{};
        if (font == nullptr || ::GetObject(reinterpret_cast<HGDIOBJ>(font), sizeof logical, &logical) != sizeof logical) return true;
        return logical.lfHeight <= 8;
    }
    // "Character Set" of the face's section in the panel description file.
    int GetPanelFontCharset() const override {
        const std::string face = GetPanelFontFace();
        if (face.empty()) return 0;
        return static_cast<int>(model::CDisplaysFile(model::CurrentDisplayRecord().displayType).GetFontCharacterSet(face.c_str()));
    }
    bool IsEventLogOptionOn() const override {
        const CPanelDisplayData* panel = model::CurrentPanelModel();
        return panel != nullptr && panel->enhancedAlarmEvents != 0;
    }
    bool IsAlarmColourOptionOn() const override {
        const CPanelDisplayData* panel = model::CurrentPanelModel();
        return panel != nullptr && panel->enhancedAlarmColours != 0;
    }
    bool IsLargeRecipeProject() const override {
        const CPanelDisplayData* panel = model::CurrentPanelModel();
        return panel != nullptr && panel->largeRecipes != 0;
    }
    CMultiPageRecipeData* GetMultiPageRecipe() override {
        CPavimoDoc* doc = PavGetCurrentDoc();
        return doc != nullptr ? doc->GetMultiPageRecipe() : nullptr;
    }

private:
    static CMLImp* textTable() {
        CPavimoDoc* doc = PavGetCurrentDoc();
        return doc != nullptr ? doc->GetTextTable() : nullptr;
    }
};

// A moved page keeps the alarm links and the report print records that name it.
class ProjectPageListHost : public model::PageListHost {
public:
    void PageMoved(int from, int to) override {
        CPavimoDoc* doc = PavGetCurrentDoc();
        if (doc == nullptr) return;
        if (CAlarmData* alarms = doc->GetAlarmData()) alarms->OnPageMoved(from + 1, to + 1);
        if (sPROJECT* project = doc->GetProject()) OnPageMoved(*project, from, to);
    }
};

// Installed while the editor's library is loaded.
struct Installer {
    Installer() {
        alarms::SetCurrentGridEditorHost(&host);
        model::SetCurrentPageListHost(&pages);
    }
    ~Installer() {
        if (&alarms::CurrentGridEditorHost() == &host) alarms::SetCurrentGridEditorHost(nullptr);
        if (&model::CurrentPageListHost() == &pages) model::SetCurrentPageListHost(nullptr);
    }
    ProjectGridEditorHost host;
    ProjectPageListHost pages;
} installer;

}  // namespace
