// Tag database files for the tests, made with the library's script, and a
// message-box presenter that records every text and answers as told.
#pragma once

#include <string>
#include <vector>

#include "testsupport/TempFolder.h"
#include "win32/messagebox.h"

namespace mdbtest {

// Runs SQL on a file (creating it), outside the library: another process.
void runSql(const std::string& path, const std::string& sql);
// One value of a query run outside the library ("" for none).
std::string queryText(const std::string& path, const std::string& sql);
// A new tag database file made with the library's script.
std::string makeTagDatabase(const testsupport::TempFolder& folder, const std::string& name = "tags.mdb");

class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    std::vector<std::string> texts;
    int answer = 0;  // 0: each box's default button
private:
    win32::MessageBoxPresenter previous_;
};

}  // namespace mdbtest
