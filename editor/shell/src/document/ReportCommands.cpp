// The panel printer commands of the project manager: "&Printer Setup..."
// "&Triggers..." and "&Reports..." over the open document's report image.
#include "panelreportdialogs/ReportCommands.h"

#include <algorithm>

#include "model/pages/PageVector.h"
#include "model/macros/MacroChangeWalks.h"
#include "kernel/objects/PanelWindow.h"

#include "shell/document/DocumentChunks.h"
#include "shell/app/Managers.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"

namespace {

class DocumentReportHost : public reports::ReportCommandHost {
public:
    explicit DocumentReportHost(CPavimoDoc& doc) : doc_(doc) {}
    sPROJECT* Project() override { return doc_.GetProject(); }
    void SetDataChanged() override { doc_.SetDataChanged(TRUE); }
    int Languages() const override {
        return doc_.GetChunks() != nullptr ? doc_.GetChunks()->chunks.languages.GetLanguageCount() : 1;
    }
    int WorkingLanguage() const override {
        return doc_.GetChunks() != nullptr ? doc_.GetChunks()->chunks.languages.GetCurrentLanguage() : 0;
    }

    std::vector<std::string> PageNames() const override {
        std::vector<std::string> names;
        CPageVector* pages = doc_.GetPageVector();
        const int count = pages != nullptr ? pages->GetPageCount() : 0;
        for (int page = 1; page <= count; ++page) names.push_back(pages->GetPageDisplayName(page));
        return names;
    }
    int PanelRows() const override { return PanelWindow().display.rows; }
    std::vector<std::string> LanguageNames() const override {
        if (doc_.GetChunks() == nullptr) return {};
        std::vector<std::string> names = doc_.GetChunks()->chunks.languages.GetLanguageNames();
        names.resize(static_cast<std::size_t>(std::max(Languages(), 1)));
        return names;
    }
    // Report macros that printed a deleted report let go of it.
    void ReportsDeleted(const std::vector<int>& numbers) override {
        model::KeyMacroLists* keys = doc_.GetKeyMacroLists();
        if (keys == nullptr) return;
        for (int number : numbers) model::NotifyReportDeleted(*keys, doc_.GetDocServices(), number);
    }

private:
    CPavimoDoc& doc_;
};

}  // namespace

void CProjectMgr::OnPrinterSetup() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    if (doc == nullptr) return;
    DocumentReportHost host(*doc);
    reports::RunPrinterSetup(PavGetApp()->m_pMainWnd, host);
}

void CProjectMgr::OnReportTriggers() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    if (doc == nullptr) return;
    DocumentReportHost host(*doc);
    reports::RunTriggers(PavGetApp()->m_pMainWnd, host);
}

void CProjectMgr::OnReports() {
    CPavimoDoc* doc = PavGetCurrentDoc();
    if (doc == nullptr) return;
    DocumentReportHost host(*doc);
    reports::RunReports(PavGetApp()->m_pMainWnd, host);
}
