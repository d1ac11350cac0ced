// What the rest of the layer needs of the cross-process windows.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "win32/types.h"

namespace win32::ui {

// Starts answering other processes, once per process (at the first top-level window).
void announceWindowsToOtherProcesses();
bool isRemoteWindow(HWND window);
BOOL postToRemoteWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The names of registered messages, numbered from 0xC000, and their lock.
std::vector<std::string>& registeredMessageNames();
std::mutex& registeredMessageMutex();

}  // namespace win32::ui
