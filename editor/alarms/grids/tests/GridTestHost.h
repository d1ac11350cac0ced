// A project for the grid editors' tests: named pages, an editing language,
// a panel model, and a record of the changed state.
#pragma once

#include <map>
#include <string>

#include "alarmgrids/GridEditorHost.h"
#include "model/alarms/AlarmData.h"

namespace alarms::testing {

class TestHost : public GridEditorHost {
public:
    TestHost() { SetCurrentGridEditorHost(this); }
    ~TestHost() override { SetCurrentGridEditorHost(nullptr); }

    void SetDataChanged(bool changed) override {
        dataChanged = changed;
        ++changes;
    }
    bool IsProjectModified() const override { return dataChanged; }
    int GetEditingLanguage() const override { return language; }
    int GetPageCount() const override { return static_cast<int>(pages.size()); }
    std::string GetPageName(int page, int) const override {
        auto found = pages.find(page);
        return found != pages.end() ? found->second : std::string();
    }
    DWORD GetPanelFeatures() const override { return features; }
    int GetPanelColumns() const override { return columns; }
    bool IsLargeRecipeProject() const override { return largeRecipes; }
    CMultiPageRecipeData* GetMultiPageRecipe() override { return multiPage; }

    bool dataChanged = false;
    int changes = 0;
    int language = 0;
    std::map<int, std::string> pages;
    DWORD features = 0;
    int columns = 40;
    bool largeRecipes = false;
    CMultiPageRecipeData* multiPage = nullptr;
};

// An alarm set with one block of `alarms` empty alarms and classes named
// "A", "B", ... numbered from 1.
inline CAlarmBlock* AddBlock(CAlarmData& data, int alarms) {
    auto* block = new CAlarmBlock;
    block->AddRecords(alarms);
    data.AddBlock(block);
    return block;
}

inline void AddClasses(CAlarmData& data, int count) {
    for (int i = 0; i < count; ++i) {
        auto* group = new CAlarmGroupData(std::string(1, static_cast<char>('A' + i)));
        group->SetClassNumber(static_cast<WORD>(i + 1));
        data.GetClasses().push_back(group);
    }
}

}  // namespace alarms::testing
