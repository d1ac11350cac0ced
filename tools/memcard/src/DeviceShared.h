// State the card library keeps once for every device: the lock flag shared
// with the progress window, the progress thread's flag and the window layer.
#pragma once

#include <atomic>
#include <functional>

#include "p32ssfdcapp_export.h"
#include "afx/CFile.h"
#include "afx/CMemFile.h"
#include "afx/CString.h"
#include "memcard/CardProgress.h"
#include "afx/CThreadSync.h"

class CMirSSFDCDevice;

namespace memcard {

struct DeviceShared {
    // The flag the progress window releases once it is up. It lives as long
    // as the process, since the window's thread may come to release it after
    // the device that started the window is gone; `lock` names it while a
    // device lives.
    CThreadSync deviceLock{false};
    std::atomic<CThreadSync*> lock = nullptr;
    std::atomic<HWND> window = nullptr;
    // Set and read by the progress thread and the card operations' threads.
    std::atomic<bool> threadStarted = false;
    std::atomic<bool> threadRunning = false;
    ProgressWindowLayer layer;
    CMirSSFDCDevice* fatDevice = nullptr;
};

P32SSFDCAPP_EXPORT DeviceShared& shared();

// Sends a message to the progress window; lost when there is none.
LRESULT progress(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void progressText(UINT message, const CString& text);
// Waits (a while) for the progress window before an operation's first message.
void waitForProgressWindow();
// The usual opening of an operation: Finished disabled, size group shown, mode and message.
void progressStart(const char* mode, const char* message);
// Finished enabled and the closing message.
void progressEnd(const char* message);

// Runs an operation whose window showed its start: a failure enables
// Finished and shows the failure's text before it is thrown on. Disk file
// errors become 4115.
void framed(const std::function<void()>& body);
// Opens a disk file; 4115 with the file system's reason when it cannot be.
void openDiskFile(CFile& file, const CString& name, UINT flags);

// The disk file an upload writes: gathered in memory and put in the place of
// the named file whole, by keep; an upload that fails before leaves a file of
// that name as it was, and no partial file beside it.
class UploadFile {
public:
    explicit UploadFile(const CString& name);
    UploadFile(const UploadFile&) = delete;
    UploadFile& operator=(const UploadFile&) = delete;

    CFile& file() { return m_file; }
    // Writes the finished file over the named one; 4115 when it cannot be written.
    void keep();

private:
    CString m_name;
    CMemFile m_file;
};

// The spinner texts of the surface test.
const char* spinner(unsigned index);

}  // namespace memcard
