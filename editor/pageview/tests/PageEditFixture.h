// A document double for the page editing commands: real pages with test
// objects, a layer list, and a log of what the commands reported.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "ModelTestSupport.h"
#include "model/chunks/ChunkNumbering.h"
#include "model/project/DEntryData.h"
#include "model/project/GroupData.h"
#include "model/pages/PageData.h"
#include "pageview/commands/PageCmdHost.h"
#include "model/macros/MacroKeyDataVector.h"
#include "pageview/commands/PageEditHost.h"
#include "pageview/commands/NotificationCmds.h"

class FakePageHost;

// The data services over the host's pages: objects joining a page get the
// first free object number of the project, as in the editor.
class PagesDocument : public FakeDocument {
public:
    explicit PagesDocument(FakePageHost& host) : host_(host) {}
    int CountObjectUses(CObDataChunkVector& list) override;

private:
    FakePageHost& host_;
};

// The document as the page editing commands and the view's zoom see it;
// its pages are the only page list it has.
class FakePageHost : public PageEditHost, public PageCmdHost {
public:
    int DoCommand(CPavCmd* command) override { return RunCommand(command); }
    int GetCurrentPage() const override { return 1; }
    void SetCurrentPage(int) override {}
    CPageVector* GetPageVector() override { return nullptr; }
    sPROJECT* GetProject() override { return nullptr; }

    CPageData* FindEntry(int pageNumber) override {
        for (auto& page : pages)
            if (page->GetPageNumber() == pageNumber) return page.get();
        return nullptr;
    }
    std::vector<CPageData*> GetAllPages() override {
        std::vector<CPageData*> all;
        for (auto& page : pages) all.push_back(page.get());
        return all;
    }
    CLayerList& GetLayerList() override { return layers; }
    model::PavimoDocServices* GetServices() override { return &services; }
    bool RemoveObjectKeyReferences(DWORD number) override {
        return std::count(keyReferences.begin(), keyReferences.end(), number) > 0;
    }
    CMacroKeyDataVector* GetPageKeyMacros(int pageNumber) override {
        if (!FindEntry(pageNumber)) return nullptr;
        auto& list = keyLists[pageNumber];
        if (!list) list = std::make_unique<CMacroKeyDataVector>();
        return list.get();
    }
    int RunCommand(CPavCmd* command) override {
        command->SetState(PAVCMD_EXECUTED);
        const int result = command->Execute();
        if (result) ran.emplace_back(command);
        return result;
    }
    int GetCurrentPageNumber() override { return currentPage; }
    void AddModelObserver(IMvcObserver* observer) override { observers.push_back(observer); }
    void RemoveModelObserver(IMvcObserver* observer) override { std::erase(observers, observer); }
    void BroadcastCommand(CPavCmd* command) override {
        broadcasts.push_back(command->GetTypeID());
        if (tellObservers)
            for (IMvcObserver* observer : std::vector<IMvcObserver*>(observers)) observer->OnUpdate(nullptr, command);
    }
    void NotifyObservers(void*, MvcCommand* message) override {
        if (auto* command = dynamic_cast<CPavCmd*>(message)) notified.push_back(command->GetTypeID());
        if (auto* select = dynamic_cast<CSelectNodeMsg*>(message)) selectedNodes.push_back(select->GetNodeId());
        if (auto* removed = dynamic_cast<CRemoveDataChunkMsg*>(message)) removedChunks.push_back(removed->GetChunk());
    }
    bool UsesOldControllerDriver() override { return oldDriver; }
    bool OffersSvgPictures() override { return svgPictures; }
    void DefineTrendBuffers() override { ++trendBufferDialogs; }
    void ApplyTouchObjectFont(const LOGFONT& font) override { touchFonts.push_back(font.lfFaceName); }
    void RebuildPanelFont(bool fontBitmap) override { panelFontRebuilds.push_back(fontBitmap); }
    void OnCommandExecuted(void*, CPavCmd* command, void*, int flag) override {
        ++modifications;
        if (flag == 1) BroadcastCommand(command);
    }

    std::vector<std::unique_ptr<CPageData>> pages;
    PagesDocument services{*this};
    CLayerList layers = MakeDefaultLayers();
    std::vector<DWORD> keyReferences;
    std::map<int, std::unique_ptr<CMacroKeyDataVector>> keyLists;
    std::vector<UINT> broadcasts;
    std::vector<std::unique_ptr<CPavCmd>> ran;
    std::vector<IMvcObserver*> observers;
    int modifications = 0;
    std::vector<UINT> notified;
    std::vector<int> selectedNodes;
    // The observers (the views) hear of every broadcast, as the document's do.
    bool tellObservers = false;
    std::vector<CDataChunk*> removedChunks;
    bool oldDriver = false;
    bool svgPictures = false;
    int trendBufferDialogs = 0;
    std::vector<std::string> touchFonts;
    // The page the editor shows.
    int currentPage = 1;
    std::vector<bool> panelFontRebuilds;
};

class PageEditTest : public ::testing::Test {
protected:
    PageEditTest() {
        host.pages.push_back(std::make_unique<CPageData>(1));
        host.pages.push_back(std::make_unique<CPageData>(2));
    }
    ~PageEditTest() override {
        for (auto& page : host.pages) {
            CObDataChunkVector all;
            page->CollectObjects(all);
            page->RemoveObjects(nullptr, all, true);
        }
    }

    CPageData& Page(int number = 1) { return *host.FindEntry(number); }

    // A static text (kind 10) or another kind, on the layer, at the rank.
    TestObject* Add(model::Rect rect, WORD layer = 0, LONG rank = 0, int page = 1, BYTE kind = 10) {
        auto* object = new TestObject(kind, 6, rect);
        object->GetRecord()->layer = layer;
        object->SetZOrder(rank);
        EXPECT_TRUE(Page(page).AddObject(&host.services, object, false, true));
        return object;
    }
    // A new chunk with a number no object of the project uses.
    template <class T = TestObject>
    T* Make(model::Rect rect, BYTE kind = 10) {
        auto* object = new T(kind, 6, rect);
        object->SetNumber(CObDataChunk::GetFreeObjectNumber(&host.services, model::NextChunkNumber()));
        return object;
    }

    // A data-entry place with a number no object of the project uses.
    CDEntryData* MakeDataEntry() {
        auto* entry = new CDEntryData();
        entry->SetNumber(CObDataChunk::GetFreeObjectNumber(&host.services, model::NextChunkNumber()));
        return entry;
    }

    static std::vector<LONG> Ranks(const std::vector<CObDataChunk*>& objects) {
        std::vector<LONG> ranks;
        for (CObDataChunk* object : objects) ranks.push_back(object->GetZOrder());
        return ranks;
    }

    ModelEnvironment env;
    FakePageHost host;
};
