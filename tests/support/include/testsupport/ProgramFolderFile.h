// A settings file of the program folder that a test replaces, or lets the
// program it runs change, for its own time: the file as it was is put back
// (or the test's removed, when there was none) when the object goes. Tests
// that replace or remove one run from a program folder of their own
// (pav_test OWN_PROGRAM_FOLDER), so the tests that read it as shipped see it
// so; a file kept as it is and left so is not written again, so a test that
// only keeps one needs neither. What a program changes goes to the file's user copy
// (win32/user_settings.h) in the test's own settings folder; a file the test
// replaces starts without one.
#pragma once

#include <optional>
#include <string>

namespace testsupport {

class ProgramFolderFile {
public:
    struct AsItIs {};

    // Writes `text` as the file `name` of the program folder.
    ProgramFolderFile(const std::string& name, const std::string& text);
    // Takes the file away for the test's time.
    explicit ProgramFolderFile(const std::string& name);
    // Leaves the file as it is for the test's time (a program the test starts
    // may write it).
    ProgramFolderFile(const std::string& name, AsItIs);
    ~ProgramFolderFile();
    ProgramFolderFile(const ProgramFolderFile&) = delete;
    ProgramFolderFile& operator=(const ProgramFolderFile&) = delete;

    const std::string& path() const { return path_; }
    // Where a program the test runs keeps its changes to the file.
    std::string userCopy() const;
    void write(const std::string& text) const;

private:
    std::string path_;
    std::optional<std::string> shipped_;
};

// The user's copy of the program folder's file `name`, in the test's own
// settings folder, written as a user's changes leave it and taken away when
// the object goes: the shipped file stays, so tests that hold one need no lock.
class UserCopy {
public:
    UserCopy(const std::string& name, const std::string& text);
    ~UserCopy();
    UserCopy(const UserCopy&) = delete;
    UserCopy& operator=(const UserCopy&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace testsupport
