#pragma once
// The texts the server's windows show, apart from the windows: tag values
// with their quality, ages, names of multiplied tags, the device tip and
// the tag count of the status bar; and how the settings and the command
// line are read.

#include <opccore/TagTree.h>

#include <afx/CString.h>
#include <com/oleauto.h>

namespace opcapp {

// The value as the tag list shows it, then marked or replaced by its quality.
CString TagValueText(const VARIANT& value, WORD quality);
// "Unknown" for a zero time; otherwise the span from then to now as "%H:%M:%S".
CString SinceText(const FILETIME& then, const FILETIME& now);
// The base name followed by the number zero-padded to `places` digits.
CString MultipliedTagName(const CString& base, int places, UINT number);
// The information tip of a device (controller, address or node, double
// protocol, tag file).
CString DeviceTipText(const ODevice& device);
// "<group> has <n> Tags" with the group's own tags; empty without a group.
CString TagCountText(const OTagGroup* group);

// A setting is on when its value starts with y, Y or 1.
bool IsSettingOn(const CString& value);
// The command line begins with the word "servmode" (exact case).
bool BeginsWithServiceMode(const CString& commandLine);
enum class Registration { None, Register, Unregister };
// The first of the words "RegServer" and "UnregServer" (any case) among the
// words split at "-", "/" and blanks.
Registration RegistrationRequest(const CString& commandLine);

}  // namespace opcapp
