// The card program's start: the window framework on the calling thread,
// which serves the windows (progress window, code selection, message boxes)
// while the card work runs on a thread of its own.
#include "MirSSFDC.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "CardRun.h"
#include "memcard/CardProgress.h"
#include "win32/messagebox.h"
#include "win32/thread.h"
#include "win32ui/application.h"
#include "win32ui/messages.h"

namespace {

bool startFramework() {
    win32::ensureGuiApplication();
    return true;
}

// Takes the window layer's messages (and lets Qt work) until there are none.
void pumpMessages() {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

// Ends the progress window of the run and waits until its thread is gone.
// Called off the GUI thread, whose modal loop runs the window.
void closeProgressWindow() {
    while (memcard::progressThreadRunning()) {
        if (HWND window = memcard::progressWindow()) PostMessage(window, WM_COMMAND, IDOK, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Runs the work while this thread serves the windows; the progress window
// goes with the run.
int runServingWindows(CardRun& run) {
    std::atomic<bool> done = false;
    int code = 0;
    std::thread worker([&] {
        code = run.Run();
        closeProgressWindow();
        done = true;
    });
    while (!done) {
        pumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    worker.join();
    return code;
}

}  // namespace

int MirSSFDCMain(int argc, const char* const* argv) {
    const std::time_t start = std::time(nullptr);
    if (!startFramework()) {
        std::fprintf(stderr, "Fatal Error: MFC initialization failed\n");
        std::printf("Total time used for operation(s) is %ld seconds.\n", long(std::time(nullptr) - start));
        return 1;
    }
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    CardRun run(std::move(arguments));
    const int code = runServingWindows(run);
    std::fflush(stdout);
    return code;
}
