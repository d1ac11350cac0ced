// Key macro commands that keep their text outside their action record (in
// the project's string folder or behind a pointer of their field record):
// made by the editor's own command kinds, saved, and reopened in a fresh
// document, each comes back with its text, and the folder holds the text with
// one reference for the one command that names it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "EditorFixture.h"
#include "StringFolder.h"
#include "StringFolderEntry.h"
#include "StringFolderHost.h"
#include "model/macros/DisplayTextPrimitive.h"
#include "model/macros/MacroKeyDataVector.h"
#include "model/macros/SendCommandPrimitive.h"
#include "model/macros/StepPrimitives.h"
#include "model/project/MLImp.h"
#include "shell/document/PavimoDoc.h"
#include "win32/memory.h"

namespace {

constexpr WORD kKeyCode = 33;

struct Case {
    const char* name;
    int languages;
    std::function<CPrimitiveData*()> make;
    // The text as the reopened command holds it.
    std::function<std::string(const CPrimitiveData*)> text;
    // The text as the folder holds it when the command is not a display
    // text (whose folder text is its normalized form); empty for none.
    std::string folderText;
};

class MacroProjectStringsTest : public shelltest::EditorFixture {
protected:
    static WORD References(sPROJECT* project, WORD index) {
        sSTRINGFOLDERENTRY entry{};
        auto block = win32::resolve(pavutil2mfc::folderTableHandle(project) + index * sizeof entry, sizeof entry);
        if (block.empty()) return 0;
        std::memcpy(&entry, block.data(), sizeof entry);
        return entry.hash ? entry.refCount : 0;
    }
    static std::string FolderText(sPROJECT* project, WORD index) {
        char text[200] = {};
        return RemoveString(index, project, text, sizeof text, FALSE) ? text : "<none>";
    }
    // The first command of the pressed event of the global key, or null.
    static CPrimitiveData* Command(CPavimoDoc* doc) {
        CMacroKeyData* key = doc->GetKeyMacroLists()->GetKeyMacros(0)->FindKey(kKeyCode, FALSE);
        if (key == nullptr) return nullptr;
        const CPrimitiveDataVector* list = key->GetPrimitiveList(KEY_EVENT_PRESSED);
        return list == nullptr || list->IsEmpty() ? nullptr : list->Primitives().front();
    }
    // The index of a live folder entry holding `text`; 0 when none does.
    static WORD IndexOf(sPROJECT* project, const std::string& text) {
        const WORD count = pavutil2mfc::folderEntryCount(project);
        for (WORD index = 1; index < count; ++index)
            if (References(project, index) != 0 && FolderText(project, index) == text) return index;
        return 0;
    }
    // The command made, saved in a new project, reopened; then dropped,
    // saved and reopened again.
    void roundTrip(const Case& c, const std::string& projectName) {
        shipIniFiles();
        ASSERT_TRUE(start());
        newProjectThroughWizard(projectName);
        CPavimoDoc* doc = app->GetCurrentDoc();
        ASSERT_NE(doc, nullptr);
        if (c.languages > 1) {
            CMLImp* table = doc->GetTextTable();
            ASSERT_TRUE(table->EnableLanguages());
            ASSERT_TRUE(table->InsertLanguage(-1, "Second", 0));
        }
        auto* key = new CMacroKeyData(kKeyCode);
        CPrimitiveData* command = c.make();
        const std::string wanted = c.text(command);
        const auto* display = dynamic_cast<const CPrimitiveDisplayText*>(command);
        const std::string folderText =
            display ? std::string(display->GetText().GetNormalized().GetString()) : c.folderText;
        key->GetPrimitiveList(KEY_EVENT_PRESSED)->Append(command);
        doc->GetKeyMacroLists()->GetKeyMacros(0)->Keys().push_back(key);
        doc->SetDataChanged(TRUE);

        doc = saveCloseReopen(doc);
        ASSERT_NE(doc, nullptr);
        const CPrimitiveData* reopened = Command(doc);
        ASSERT_NE(reopened, nullptr) << "the key's command is lost";
        EXPECT_EQ(c.text(reopened), wanted);
        sPROJECT* project = doc->GetProject();
        if (!folderText.empty()) {
            const WORD index = IndexOf(project, folderText);
            EXPECT_NE(index, 0) << "the folder lost the text";
            if (index != 0) EXPECT_EQ(References(project, index), 1) << "one command names the text";
        }

        // Dropping the key and saving again gives the text back: the
        // project reopened without it no longer holds it.
        auto& keys = doc->GetKeyMacroLists()->GetKeyMacros(0)->Keys();
        ASSERT_EQ(keys.size(), 1u);
        delete keys.front();
        keys.clear();
        doc->SetDataChanged(TRUE);
        doc = saveCloseReopen(doc);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(Command(doc), nullptr);
        if (!folderText.empty()) EXPECT_EQ(IndexOf(doc->GetProject(), folderText), 0) << "the text stays behind";
        doc->OnCloseDocument();
        closeFrame();
    }
};

// A control variable step on the panel variable `name`.
CPrimitiveData* ControlVariableOn(const char* name) {
    auto* command = new CPrimitiveControlVariable;
    command->SetDefaults();
    std::vector<BYTE> record(4 + 123, 0);
    auto* action = reinterpret_cast<sACTION*>(record.data());
    command->StoreAction(action);
    const VADDR text = win32::heapCalloc(std::strlen(name) + 1);
    std::memcpy(win32::resolve(text).data(), name, std::strlen(name));
    std::memcpy(record.data() + 4 + 104, &text, sizeof text);
    command->LoadAction(action);
    win32::heapFree(text);
    return command;
}

std::string VariableName(const CPrimitiveData* command) {
    const auto* variable = dynamic_cast<const CPrimitiveControlVariable*>(command);
    if (variable == nullptr || variable->GetFieldRecord().variableName == 0) return "<none>";
    return reinterpret_cast<const char*>(win32::resolve(variable->GetFieldRecord().variableName).data());
}

TEST_F(MacroProjectStringsTest, CommandTextsComeBackFromTheSavedProject) {
    const Case cases[] = {
        {"send command", 1,
         [] {
             auto* command = new CPrimitiveSendCommand;
             command->SetDefaults();
             command->SetCommandText("START PUMP");
             return command;
         },
         [](const CPrimitiveData* c) { return dynamic_cast<const CPrimitiveSendCommand&>(*c).GetCommandText(); },
         "START PUMP"},
        {"display text in two languages", 2,
         [] {
             auto* command = new CPrimitiveDisplayText;
             command->SetPosition(1, 1);
             CLightMLStringBasic text;
             text.PutLanguage(0, "Pump on");
             text.PutLanguage(1, "Pumpe an");
             command->SetText(text);
             return command;
         },
         [](const CPrimitiveData* c) {
             const auto& text = dynamic_cast<const CPrimitiveDisplayText&>(*c).GetText();
             return std::string(text.GetLanguage(0).GetString()) + "|" + text.GetLanguage(1).GetString();
         },
         ""},
        {"control variable step", 1, [] { return ControlVariableOn("Speed"); }, VariableName, ""},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        roundTrip(c, "M" + std::to_string(++made));
        if (HasFatalFailure()) return;  // the editor is left as it was
    }
}

}  // namespace
