// Waiting for a dialog's worker on the user-interface thread.
#pragma once

#include "win32/thread.h"

namespace transferui {

// Waits until the thread has ended while answering what other threads send
// to this one meanwhile (a worker may be waiting for such an answer).
void WaitForWorkerDispatching(HANDLE thread);

}  // namespace transferui
