// Starting other programs and waiting for them.
//
// CreateProcess splits the command line into arguments by the Windows rules
// (CommandLineToArgv) and starts the program with posix_spawn: no shell ever
// sees the line, so nothing in an argument can run a command. The process
// handle is waitable (WaitForSingleObject) and becomes signalled when the
// program has ended; GetExitCodeProcess then answers its exit status
// (0 to 255), or 0xC0000000 plus the signal number for a program that a
// signal ended, and STILL_ACTIVE while it runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform_win32_export.h"
#include "win32/handle.h"
#include "win32/thread.h"
#include "win32/types.h"

#define CREATE_NO_WINDOW 0x08000000u
#define CREATE_NEW_PROCESS_GROUP 0x00000200u
#define NORMAL_PRIORITY_CLASS 0x00000020u
#define STARTF_USESHOWWINDOW 0x00000001u
#define STARTF_USESTDHANDLES 0x00000100u

struct STARTUPINFO {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX, dwY, dwXSize, dwYSize;
    DWORD dwXCountChars, dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPVOID lpReserved2;
    HANDLE hStdInput, hStdOutput, hStdError;
};
using LPSTARTUPINFO = STARTUPINFO*;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;  // null: the program's threads are not offered
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

extern "C" {
// `application` names the program (the first argument of the line then stays
// argument 0 only); without it the line's first argument is the program. A
// program named without a folder is looked for in the program folder, then
// in the current folder, then on PATH; "x.exe" also finds "x". The
// environment block, when given, is a sequence of "NAME=value" texts each
// ending in a zero, closed by one more zero. FALSE with the last error set
// when the program cannot be started.
PLATFORM_WIN32_EXPORT BOOL CreateProcess(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                                         LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                                         DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory,
                                         LPSTARTUPINFO startupInfo, LPPROCESS_INFORMATION processInformation);
PLATFORM_WIN32_EXPORT BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// An anonymous pipe: ReadFile on the read end answers what has arrived (it
// waits for at least one byte) and fails with ERROR_BROKEN_PIPE once every
// write end is closed and nothing is left; WriteFile writes all. With
// STARTF_USESTDHANDLES in the STARTUPINFO of CreateProcess, pipe ends given
// as hStdInput, hStdOutput or hStdError become the program's standard input,
// output and error; other handles there leave the stream as it is. The
// program gets no other end, so closing the write end here ends its output.
PLATFORM_WIN32_EXPORT BOOL CreatePipe(HANDLE* readEnd, HANDLE* writeEnd, LPSECURITY_ATTRIBUTES attributes, DWORD size);
}

namespace win32 {

// The arguments of a command line by the Windows rules: white space separates
// arguments outside double quotes; 2n backslashes before a quote give n
// backslashes and the quote opens or closes quoting, 2n + 1 give n and a
// literal quote; other backslashes are literal; "" inside quotes is a quote.
PLATFORM_WIN32_EXPORT std::vector<std::string> splitCommandLine(std::string_view line);

// One argument quoted so that splitCommandLine gives it back unchanged.
PLATFORM_WIN32_EXPORT std::string quoteArgument(std::string_view argument);

}  // namespace win32
