// The panel link as the data exchanger's workers use it: the process-wide
// link settings, opening and closing a connection (serial with the line
// speed agreed with the panel, Ethernet or MPI), switching the panel between
// operation and configuration mode, and the status codes the workers post to
// the main window.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "TransferJob.h"
#include "win32/types.h"

// Link kinds.
constexpr int kLinkSerial = 0;
constexpr int kLinkEthernet = 1;
constexpr int kLinkMpi = 2;
constexpr int kLinkMemoryCard = -1;
constexpr int kLinkUsbStick = -2;

// Status codes that are no string ids.
constexpr UINT kStatusFileSize = 5000;
constexpr UINT kStatusProgress = 5010;
constexpr UINT kStatusBaudIndex = 5020;

// Baud indexes.
constexpr int kBaud9600 = 6;
constexpr int kBaud19200 = 7;
constexpr int kBaud38400 = 8;
constexpr int kBaudLan = 9;
constexpr int kBaudMpi = 10;

// Process-wide link settings; the workers read them while the user-interface
// thread may change them between runs.
extern std::atomic<int> g_linkKind;
extern std::atomic<BOOL> g_force9600;
extern std::atomic<DWORD> g_stopFlag;

// The text shown for a baud index ("" outside 0 to 10).
const char* BaudIndexName(int index);

// Where the workers' status codes go: posted as WM_COMMAND (code as id,
// value as lParam) to the window set here, the main dialog.
void SetStatusWindow(HWND window);
HWND StatusWindow();
void PostStatus(UINT code, LPARAM value = 0);
// Posts a status whose value is a text ("Cannot load " and a file name): the
// text travels as a copy that the dialog frees.
void PostStatusText(UINT code, const std::string& text);
// Tests watch the codes here; an empty sink posts them again.
using StatusSink = std::function<void(UINT code, LPARAM value)>;
StatusSink SetStatusSink(StatusSink sink);

// While a run of several steps is on, the steps' final statuses are only
// shown: the filter sees every status before it is posted and may change it.
// Returns the filter that was in place.
using StatusFilter = std::function<void(UINT& code, LPARAM& value)>;
StatusFilter SetStatusFilter(StatusFilter filter);
// A status shown without ending the run (lParam: the string id to show).
constexpr UINT kStatusStepResult = 5030;

// Routes the serial link's progress messages to the window they are for.
void RouteLinkMessagesToWindows();

// The connection routines; each runs on a worker thread, and a connection
// opened on a thread is closed on it.
BOOL ConnectPanel(int portIndex);
BOOL OpenPanelLink(int portIndex);
void ClosePanelLink();
void StartOperationMode(int portIndex);
DWORD SwitchToConfigurationMode(TransferJob* job);
DWORD OperationModeThread(TransferJob* job);

// The pattern of the short upload threads: connect, identify, optionally
// read the application resources, run the operation, post its result and
// close. The job is freed before the connection opens.
struct ShortUpload {
    bool readsApplicationResources = false;
    std::function<bool()> operation;
    UINT successId = 0;
    UINT failureId = 0;
};
void RunShortUpload(TransferJob* job, const ShortUpload& upload);
