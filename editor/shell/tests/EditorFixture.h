// Starts the editor the way its main does, from a temporary program folder
// that holds the editor's own INI files (changed where a test needs it).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "afxui/CFileDialog.h"
#include "testsupport/FileDialogAnswer.h"
#include "testsupport/TempFolder.h"
#include "shell/frame/MainFrame.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "shell/document/ShellCommands.h"
#include "win32/path.h"
#include "win32ui/testing.h"

namespace shelltest {

// The page of the new-project sheet: the sheet's child that holds the name edit.
inline HWND wizardPage(HWND sheet) {
    for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgItem(child, 1079) != nullptr) return child;
    return nullptr;
}

// Answers the next new-project sheet as a user would: the name and the
// folder typed, then OK.
inline void answerWizard(const std::string& name, const std::string& location) {
    win32::scriptNextDialog([name, location](win32::DialogPilot& sheet) {
        win32::DialogPilot page(wizardPage(sheet.dialog()));
        page.setText(1080, location);
        page.setText(1079, name);
        sheet.press(IDOK);
    });
}

inline const win32::PopupMenuEntry* entryOf(const std::vector<win32::PopupMenuEntry>& entries, UINT command) {
    for (const auto& entry : entries)
        if (entry.id == command && !entry.popup && !entry.separator) return &entry;
    return nullptr;
}

// The pop-up of the bar that holds the command, opened as a person opens it.
inline std::vector<win32::PopupMenuEntry> popupHolding(HWND window, UINT command) {
    const HMENU bar = GetMenu(window);
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        auto entries = win32::openMenuBarPopup(window, position);
        if (entryOf(entries, command)) return entries;
    }
    return {};
}

inline bool enabledInMenu(HWND window, UINT command) {
    const auto entries = popupHolding(window, command);
    const auto* entry = entryOf(entries, command);
    return entry != nullptr && entry->enabled;
}

// A file of the program folder as the build puts it there. The settings
// files the editor writes back when it ends are read from the sources: an
// editor that a real-input test started may have changed the program
// folder's copies for that test's time.
inline std::string shippedFile(const std::string& name) {
    std::filesystem::path folder = win32::programFolder();
#ifdef PAV_EDITOR_CONFIG_DIR
    if (name == "Pavimo32.ini" || name == "Panels/userset.dat") folder = PAV_EDITOR_CONFIG_DIR;
#endif
    std::ifstream in(folder / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The shipped main INI file with `keys` in place of the keys of its
// [Panel Setup] section: the panel model a new project takes, as a user's
// last Panel Setup left it.
// The INI text with the keys of one section replaced (the section added
// when it has none).
inline std::string iniWithSection(std::string ini, const std::string& section, const std::string& keys) {
    const std::string title = "[" + section + "]\n";
    const std::size_t start = ini.find(title);
    if (start == std::string::npos) return ini + "\n" + title + keys;
    const std::size_t body = start + title.size();
    const std::size_t next = ini.find("\n[", body);
    ini.replace(body, next == std::string::npos ? std::string::npos : next + 1 - body, keys);
    return ini;
}

inline std::string mainIniWithPanelSetup(const std::string& keys) {
    return iniWithSection(shippedFile("Pavimo32.ini"), "Panel Setup", keys);
}

// The main INI file with no panel model named, as the editor shipped it
// before it named a default: a new project is the bare 4 x 40 character
// panel (or the display type a test describes as type 0), which the editor
// tests' pages, cells and coordinates are laid out for. Tests of what a fresh
// user gets take the shipped file instead.
inline std::string noModelMainIni() { return mainIniWithPanelSetup(""); }

using testsupport::FileDialogAnswer;

class EditorFixture : public ::testing::Test {
protected:
    // The program folder gets the shipped INI files unless a test changes them
    // first; the main one naming no panel model.
    void writeIni(const std::string& name, const std::string& text) { folder.write(name, text); }
    void shipIniFiles() {
        if (!std::filesystem::exists(folder.path() / "Pavimo32.ini")) writeIni("Pavimo32.ini", noModelMainIni());
        if (!std::filesystem::exists(folder.path() / "DISPLAYS32.INI"))
            writeIni("DISPLAYS32.INI", shippedFile("DISPLAYS32.INI"));
    }

    // The INI files and every panel model of the program folder.
    void shipProgramFolder() {
        shipIniFiles();
        const std::filesystem::path panels = std::filesystem::path(win32::programFolder()) / "Panels";
        for (const auto& entry : std::filesystem::directory_iterator(panels)) {
            const std::string name = "Panels/" + entry.path().filename().string();
            writeIni(name, shippedFile(name));
        }
    }

    // A saved project opened by an editor of this process on the program
    // folder as it ships.
    CPavimoDoc* openOnShippedFolder(const std::filesystem::path& project) {
        shipProgramFolder();
        if (!start()) return nullptr;
        app->OpenDocumentFile(project.string().c_str());
        return app->GetCurrentDoc();
    }

    // File New through the wizard: a project of this name in the folder's
    // "projects" folder, which is made first.
    void newProjectThroughWizard(const std::string& name = "Untitled") {
        std::filesystem::create_directories(folder.path() / "projects");
        answerWizard(name, (folder.path() / "projects").string());
        app->m_pMainWnd->SendMessage(WM_COMMAND, 57600);
    }

    // Saves the project under its name, closes it and opens the file again,
    // as a user checks that nothing was lost: the reopened document, or null.
    CPavimoDoc* saveCloseReopen(CPavimoDoc* doc) {
        const std::string path = doc->GetPathName().GetString();
        if (!doc->OnSaveDocument(path.c_str())) return nullptr;
        doc->OnCloseDocument();
        app->OpenDocumentFile(path.c_str());
        return app->GetCurrentDoc();
    }

    // Panel Setup, the model chosen on its model page; the questions about
    // fewer columns or lines answered yes.
    void choosePanelModel(const std::string& name) {
        constexpr int kModelCombo = 1152;
        win32::scriptNextDialog([&](win32::DialogPilot& sheet) {
            win32::DialogPilot::settle();
            for (HWND child = GetWindow(sheet.dialog(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
                if (GetDlgItem(child, kModelCombo) == nullptr) continue;
                win32::DialogPilot page(child);
                if (page.chooseText(kModelCombo, name)) break;
            }
            sheet.press(IDOK);
        });
        boxes.queueAnswer(IDYES);
        boxes.queueAnswer(IDYES);
        app->m_pMainWnd->SendMessage(WM_COMMAND, ID_PANEL_SETUP);
        win32::clearDialogScripts();
        boxes.clear();
    }

    BOOL start(std::vector<const char*> arguments = {}) {
        args = std::move(arguments);
        app = std::make_unique<CPavimoApp>((folder.path().string() + "/").c_str());
        app->SetCommandLine(static_cast<int>(args.size()), args.data());
        return app->InitInstance();
    }

    // Starts the editor with the shipped INI files: its main frame, or null.
    CMainFrame* startFrame() {
        shipIniFiles();
        if (!start() || app->m_pMainWnd == nullptr) return nullptr;
        return dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    }
    // Closes the frame as the user does, so that it keeps what it saves on
    // closing (bar state, options).
    void closeFrame() {
        app->m_pMainWnd->SendMessage(WM_CLOSE);
        app->ExitInstance();
        app.reset();
    }

    void TearDown() override {
        if (!app) return;
        if (app->m_pMainWnd != nullptr) {
            boxes.queueAnswer(IDNO);
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        }
        if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
        app->ExitInstance();
        app.reset();
    }

    testsupport::TempFolder folder;
    win32::MessageBoxSink boxes;
    std::vector<const char*> args;
    std::unique_ptr<CPavimoApp> app;
};

}  // namespace shelltest
