// A document for the page commands: a project image with pages, alarm
// data, recorded key-macro lists, multi-page recipes and transfer jobs, and
// a log of what the commands reported.
#pragma once

#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "model/pages/PageVector.h"
#include "model/project/TransferPlcData.h"
#include "model/alarms/AlarmData.h"
#include "model/fields/MultiPageRecipeData.h"
#include "model/macros/MacroChangeWalks.h"
#include "model/macros/MacroKeyDataVector.h"
#include "pageview/commands/PageCmdHost.h"
#include "kernel/objects/PanelWindow.h"

namespace pagecmdtest {

// A key-macro list that writes down the page changes it hears of.
class RecordingKeyList : public CMacroKeyDataVector {
public:
    // The log is held by reference, so several lists can write to one log in order of arrival. The
    // log must outlive the list.
    explicit RecordingKeyList(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnPageInserted(int page) override { log_.push_back(name_ + " inserted " + std::to_string(page)); }
    void OnPageDeleted(int page) override { log_.push_back(name_ + " deleted " + std::to_string(page)); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class RecordingKeyLists : public model::KeyMacroLists {
public:
    explicit RecordingKeyLists(const CPageVector& pages) : pages_(pages), global_(log, "global") {}
    // Context 0 is the one context with a list. Others get null, so a walk over the contexts must
    // cope with pages that have no macros.
    CMacroKeyDataVector* GetKeyMacros(int context) override { return context == 0 ? &global_ : nullptr; }
    CMacroKeyDataVector* GetTouchKeyList() override { return nullptr; }
    int PageCount() const override { return pages_.GetPageCount(); }
    std::vector<std::string> log;

private:
    const CPageVector& pages_;
    RecordingKeyList global_;
};

// Stands in for the document and counts or logs each kind of report separately, so a test can tell
// a modification from a view hint or an alarm hint.
class FakePageHost : public PageCmdHost {
public:
    // Pages are named P1, P2 and so on after loading, so a test can recognise a page by its name
    // once inserting or deleting has changed its number. Both image and keys use members declared
    // above them, which the order of declaration has to preserve.
    explicit FakePageHost(WORD pageCount = 5) : image(env.document, pageCount), keys(pages) {
        pages.LoadPages(image.Project());
        for (int number = 1; number <= pageCount; ++number)
            pages.SetPageName(number, ("P" + std::to_string(number)).c_str());
    }
    // The destructor body runs before the members are destroyed, so the pages are deleted while
    // the project image and the environment still exist.
    ~FakePageHost() override { pages.DeleteAllPages(); }

    int DoCommand(CPavCmd* command) override {
        // The type is logged before Execute, because a command that returns nonzero is deleted
        // here and must not be touched by the caller afterwards.
        commands.push_back(static_cast<int>(command->GetTypeID()));
        const int result = command->Execute();
        if (result != 0) delete command;
        return result;
    }
    int GetCurrentPage() const override { return currentPage; }
    void SetCurrentPage(int page) override {
        currentPage = page;
        // Numbers from 32812 up become the current page but leave displayPage alone: after page 2,
        // selecting 32819 gives currentPage 32819 and displayPage 2.
        if (page < 32812) displayPage = page;
    }
    int GetDisplayPage() const override { return displayPage; }
    bool SpecialPageMenusEnabled() const override { return specialMenus; }
    CPageVector* GetPageVector() override { return &pages; }
    sPROJECT* GetProject() override { return &image.Project(); }
    CAlarmData* GetAlarmData() override { return &alarms; }
    model::KeyMacroLists* GetKeyMacroLists() override { return &keys; }
    std::vector<std::vector<CMacroKeyData*>> GetKeyMacroTableKeys() override { return keyTables; }
    CMultiPageRecipeData* GetMultiPageRecipe() override { return &recipes; }
    CTransferPlcData* GetTransferData() override { return &jobs; }
    int GetFitZoom() override { return fitZoom; }

    void BroadcastCommand(CPavCmd* command) override { hints.push_back(static_cast<int>(command->GetTypeID())); }
    void NotifyObservers(void*, MvcCommand*) override {}
    // Each report counts as a modification, but only flag 1 passes the command on as a hint. This
    // is why modified can be 1 while hints is empty.
    void OnCommandExecuted(void*, CPavCmd* command, void*, int flag) override {
        ++modified;
        if (flag == 1) BroadcastCommand(command);
    }
    // Kept apart from hints, because a command may tell the alarm documents without telling the
    // views.
    void TellAlarmDocuments(CPavCmd* command) override { alarmHints.push_back(static_cast<int>(command->GetTypeID())); }
    void CloseAlarmBlockDocument(CAlarmBlock*) override { ++closedAlarmDocuments; }
    void CommitPendingEdits() override { ++committedEdits; }
    void SelectPageNode(int page) override { selectedNodes.push_back(page); }

    std::string PageName(int number) const { return pages.GetPageDisplayName(number); }

    ModelEnvironment env;
    TestImage image;
    CPageVector pages;
    CAlarmData alarms;
    RecordingKeyLists keys;
    CMultiPageRecipeData recipes;
    CTransferPlcData jobs;
    std::vector<std::vector<CMacroKeyData*>> keyTables;
    int currentPage = 1;
    int displayPage = 1;
    bool specialMenus = true;
    int fitZoom = 100;
    int modified = 0;
    int closedAlarmDocuments = 0;
    int committedEdits = 0;
    std::vector<int> commands;
    std::vector<int> hints;
    std::vector<int> alarmHints;
    std::vector<int> selectedNodes;
};

}  // namespace pagecmdtest
