// Where a user's settings live. The program folder is shipped: once installed it is
// read-only and shared by every user, so nothing a program changes is kept there.
//
//  - The registry's user hive is stored in userSettingsFolder().
//  - A private profile (see win32/ini.h) of the program folder, or of a folder under it,
//    stays as shipped: writes go to a user copy of the same relative name under
//    userSettingsFolder(), and reads take the user copy's value first, then the shipped
//    one. Section and key lists name the user's entries first, then the shipped ones the
//    user copy does not have; deleting a key or a section from the user copy brings back
//    the shipped default. A user copy that cannot be written is told once on stderr and
//    the write fails.
#pragma once

#include <string>

#include "platform_win32_export.h"

namespace win32 {

// $XDG_CONFIG_HOME/pavimo, by default ~/.config/pavimo.
PLATFORM_WIN32_EXPORT std::string userSettingsFolder();

// $XDG_DATA_HOME/pavimo, by default ~/.local/share/pavimo: what the programs
// make for the user that is no setting (a simulated card, a log).
PLATFORM_WIN32_EXPORT std::string userDataFolder();

// userDataFolder()/fonts: the panel fonts the user made. The program folder
// is read-only once installed, so a made font is saved here and the editor
// looks here before the program folder.
PLATFORM_WIN32_EXPORT std::string userFontsFolder();

// The user copy of a file of the program folder (a native path); "" for a file elsewhere.
PLATFORM_WIN32_EXPORT std::string userCopyOf(const std::string& shippedPath);

// The user's own counterpart of a folder or file of the program folder that
// holds what the user makes (the graphics catalogues' "Symbols", say): the same
// relative name under userDataFolder(); "" for a path elsewhere. The shipped one
// is only read; what the user makes goes here and is listed beside it.
PLATFORM_WIN32_EXPORT std::string userDataCopyOf(const std::string& shippedPath);

// A file of the program folder taken whole rather than key by key: it is read from the
// user copy when that exists, else from the shipped file, and written to the user copy,
// whose folder is made first. A file elsewhere is itself both ways.
PLATFORM_WIN32_EXPORT std::string userFileToRead(const std::string& shippedPath);
PLATFORM_WIN32_EXPORT std::string userFileToWrite(const std::string& shippedPath);

} // namespace win32
