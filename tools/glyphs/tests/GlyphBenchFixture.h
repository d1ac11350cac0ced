// Starts the font editor as the program does, with no display, a private copy
// of the panel model file, and file dialogs and message boxes answered by the
// test.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "glyphs/FonWriter.h"
#include "GlyphBenchApp.h"
#include "afxui/CFileDialog.h"
#include "testsupport/TempFolder.h"
#include "win32ui/testing.h"

namespace glyphs::testing {

inline const char* const kDisplays =
    "[Panel Model]\nMODEL1=DTYPE1\nMODEL11=DTYPE11\nMODEL6=DTYPE6\n"
    "[DTYPE1]\nCharWidth=8\nCharHeight=8\nDownloadChar=32,127;160,255\nFont=ONE\n"
    "[DTYPE1 Fonts]\nONE=one.fon\nTESTFONT=font.fon\n"
    "[DTYPE11]\nCharWidth=8\nCharHeight=8\nDownloadChar=32,255\n"
    "[DTYPE11 Fonts]\nONLY=only.fon\n"
    "[DTYPE6]\nCharWidth=6\nCharHeight=8\nDownloadChar=32,255\n"
    "[DTYPE6 Fonts]\nSIX=six.fon\n";

class GlyphBenchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousPresenter = AfxSetFileDialogPresenter([this](CFileDialog& dialog) -> INT_PTR {
            fileDialogFolders.emplace_back(dialog.m_strInitialDir.GetString());
            if (fileAnswers.empty()) return IDCANCEL;
            dialog.m_strFileName = fileAnswers.front().c_str();
            fileAnswers.pop_front();
            return IDOK;
        });
        displays = folder.write("DISPLAYS32.INI", kDisplays).string();
        ASSERT_TRUE(app::startGlyphBench({}));  // the open dialog is cancelled: no font
        app::app().displaysPath = displays;
    }

    void TearDown() override {
        app::app().modified = false;
        app::shutDownGlyphBench();
        win32::DialogPilot::settle();
        win32::clearDialogScripts();
        AfxSetFileDialogPresenter(previousPresenter);
    }

    // Writes a font file and opens it as the "f" argument would.
    std::string openFont(const FonFontSpec& spec, const std::string& name = "font.fon") {
        const std::string path = folder.write(name, writeFon(FonFileSpec{{spec}}).bytes).string();
        app::app().commandLineFont = path;
        EXPECT_TRUE(app::openFont(false));
        return path;
    }

    void command(int id) { SendMessage(app::app().main, WM_COMMAND, id, 0); }

    testsupport::TempFolder folder;
    std::string displays;
    std::deque<std::string> fileAnswers;
    std::vector<std::string> fileDialogFolders;  // where each file dialog started
    win32::MessageBoxSink boxes;
    FileDialogPresenter previousPresenter;
};

inline FonFontSpec fontSpec(int width, int height, int first = 32, int last = 255) {
    FonFontSpec spec;
    spec.width = width;
    spec.height = height;
    spec.first = first;
    spec.last = last;
    return spec;
}

}  // namespace glyphs::testing
