// Waiting for a dialog's worker on the user-interface thread.
#pragma once

#include "panellink/LinkMessages.h"
#include "win32/thread.h"

namespace transferdialogs {

// Waits until the thread has ended while answering what other threads send
// to this one meanwhile (a worker may be waiting for such an answer).
void WaitForWorkerDispatching(HANDLE thread);

// The panel link's message sink of the transfer dialogs: the link's notices
// reach the window they name (a text notice is sent, so its text lives
// while the window reads it).
void ForwardLinkNotice(const panellink::LinkMessage& message);

}  // namespace transferdialogs
