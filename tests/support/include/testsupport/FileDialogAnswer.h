// Answers a program's file dialogs with a path, or Cancel while it is empty;
// the presenter before it comes back when it goes. For tests of programs on
// the class library's windows.
#pragma once

#include <string>

#include "afxui/CFileDialog.h"

namespace testsupport {

class FileDialogAnswer {
public:
    FileDialogAnswer()
        : previous_(AfxSetFileDialogPresenter([this](CFileDialog& dialog) -> INT_PTR {
              if (answer.empty()) return IDCANCEL;
              dialog.m_strFileName = answer.c_str();
              return IDOK;
          })) {}
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;
    ~FileDialogAnswer() { AfxSetFileDialogPresenter(previous_); }

    std::string answer;

private:
    FileDialogPresenter previous_;
};

}  // namespace testsupport
