// CCommandLineParameters: a parsed copy of the process command line, split
// into at most 100 tokens, with switches found by name ("-x" or "/x", value
// after ':' or in the next token). CMirDataExCmdLine is the data exchanger's
// command line with its own switch names.
#pragma once

#include <string>
#include <vector>

#include "afx/CString.h"
#include "win32/types.h"

class CCommandLineParameters {
public:
    static constexpr int kMaxTokens = 100;

    // `line` is the whole command line, program name first. `knownSwitches`
    // (names without the switch character) makes a token that begins with
    // '/' a switch only when its name is one of them, so that absolute paths
    // read as values; a token that begins with another switch character is
    // always a switch. Empty: every such token is a switch.
    CCommandLineParameters(const char* switchChars, const std::string& line,
                           std::vector<std::string> knownSwitches = {});

    // Index of the token that carries the switch, 0 when absent.
    int FindSwitch(const char* name, BOOL caseSensitive = FALSE) const;
    // The switch's value, or the default when the switch or its value is missing.
    CString GetSwitchValue(const char* name, const char* defaultValue, BOOL caseSensitive = FALSE) const;
    // The value's leading decimal number (0 for other text), or the default.
    int GetSwitchInt(const char* name, int defaultValue, BOOL caseSensitive = FALSE) const;
    // The token with that index ("" outside); with `join`, the later tokens follow, one blank apart.
    CString GetToken(int index, BOOL join = FALSE) const;
    int GetTokenCount() const { return static_cast<int>(m_tokens.size()); }

private:
    bool isSwitchToken(const std::string& token) const;
    bool isSwitchChar(char c) const;

    std::string m_switchChars;
    std::vector<std::string> m_tokens;
    std::vector<std::string> m_known;
};

class CMirDataExCmdLine : public CCommandLineParameters {
public:
    explicit CMirDataExCmdLine(const std::string& line);
    virtual ~CMirDataExCmdLine() = default;

    // The value of -tcpip ("" when absent).
    CString GetTcpIpAddress() const { return GetSwitchValue("-tcpip", ""); }
};

// The command line as the system would report it: the program name and the
// arguments, one blank apart, an argument that holds a blank (or is empty)
// in double quotes.
std::string BuildCommandLine(int argc, const char* const* argv);

// Splits a command line into its tokens (blanks separate, a token that
// begins with '"' runs to the next '"'); at most `maxTokens`.
std::vector<std::string> TokenizeCommandLine(const std::string& line, std::size_t maxTokens);
