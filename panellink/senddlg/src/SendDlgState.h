// State shared by the whole library (every manager and thread) and small
// helpers: the Ethernet flag and the IP address text, the baud names, the
// library's own texts, and the pauses of the sequences.
#pragma once

#include <string>

#include "afx/CString.h"
#include "win32/types.h"

namespace senddlg {

// Written on the host's thread when settings are loaded or changed; read by
// the transfer sequences on their worker threads.
bool ethernetChosen();
void setEthernetChosen(bool on);
std::string ipAddressText();
void setIpAddressText(const BYTE address[4]);
// Makes the link's route and the flag follow one manager's choice: Ethernet to
// `address`, or the serial line. Both are process-wide, so every manager sets
// them for itself, never trusting what an earlier one left.
void useRoute(bool ethernet, const BYTE address[4]);

// "150" ... "38400", then "-" for indexes 9 and 10; "-" for anything else.
const char* baudName(int index);

// A text of the library's string table.
CString text(UINT id);
CString formatText(UINT id, ...);
// Shows a message box with an OK button (Yes/No when asked), no owner.
int showMessage(const CString& message, UINT type = 0);

// A fixed pause of the sequences; the panel links' wait divisor shortens it.
void pause(DWORD milliseconds);

// Routes the panel link's status messages to the transfer windows they name:
// sent ones with SendMessage, posted ones with PostMessage. Installed once.
void routeLinkMessagesToWindows();

}  // namespace senddlg
