#include "CommandLineParameters.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

constexpr std::size_t kMaxNameLength = 254;

bool equalText(const std::string& a, const std::string& b, bool caseSensitive) {
    if (a.size() != b.size()) return false;
    return caseSensitive ? a == b : strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

bool beginsWith(const std::string& text, const std::string& start, std::size_t length, bool caseSensitive) {
    if (text.size() < length || start.size() < length) return false;
    return caseSensitive ? text.compare(0, length, start, 0, length) == 0
                         : strncasecmp(text.c_str(), start.c_str(), length) == 0;
}

int leadingNumber(const char* text) { return std::atoi(text); }

}  // namespace

std::vector<std::string> TokenizeCommandLine(const std::string& line, std::size_t maxTokens) {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (tokens.size() < maxTokens) {
        while (at < line.size() && line[at] == ' ') ++at;
        if (at >= line.size()) break;
        std::size_t end;
        if (line[at] == '"') {
            ++at;
            end = line.find('"', at);
        } else {
            end = line.find(' ', at);
        }
        if (end == std::string::npos) end = line.size();
        tokens.push_back(line.substr(at, end - at));
        // The character that ended the token is consumed with it.
        at = end + 1;
    }
    return tokens;
}

std::string BuildCommandLine(int argc, const char* const* argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        if (i > 0) line += ' ';
        const bool quote = argument.empty() || argument.find(' ') != std::string::npos;
        line += quote ? "\"" + argument + "\"" : argument;
    }
    return line;
}

CCommandLineParameters::CCommandLineParameters(const char* switchChars, const std::string& line,
                                               std::vector<std::string> knownSwitches)
    : m_switchChars(switchChars ? switchChars : ""),
      m_tokens(TokenizeCommandLine(line, kMaxTokens)),
      m_known(std::move(knownSwitches)) {}

bool CCommandLineParameters::isSwitchChar(char c) const {
    return c != '\0' && m_switchChars.find(c) != std::string::npos;
}

bool CCommandLineParameters::isSwitchToken(const std::string& token) const {
    if (token.empty() || !isSwitchChar(token[0])) return false;
    if (token[0] != '/' || m_known.empty()) return true;
    const std::string name = token.substr(1, token.find(':') == std::string::npos ? std::string::npos : token.find(':') - 1);
    return std::any_of(m_known.begin(), m_known.end(), [&](const std::string& known) { return equalText(name, known, false); });
}

int CCommandLineParameters::FindSwitch(const char* name, BOOL caseSensitive) const {
    if (name == nullptr || *name == '\0') return 0;
    std::string wanted(name, std::min(std::strlen(name), kMaxNameLength));
    if (isSwitchChar(wanted[0])) wanted.erase(0, 1);
    std::size_t compareLength = 0;
    if (const std::size_t star = wanted.find('*'); star != std::string::npos) {
        wanted.erase(star, 1);
        if (star > 0) compareLength = star;
    }
    for (int index = 1; index < GetTokenCount(); ++index) {
        const std::string& token = m_tokens[static_cast<std::size_t>(index)];
        if (!isSwitchToken(token)) continue;
        const std::string rest = token.substr(1);
        // Once a token written with ':' has been seen, names match by prefix.
        if (rest.find(':') != std::string::npos && compareLength == 0) compareLength = wanted.size();
        const bool match = compareLength > 0 ? beginsWith(rest, wanted, compareLength, caseSensitive)
                                             : equalText(rest, wanted, caseSensitive);
        if (match) return index;
    }
    return 0;
}

CString CCommandLineParameters::GetSwitchValue(const char* name, const char* defaultValue, BOOL caseSensitive) const {
    const int index = FindSwitch(name, caseSensitive);
    if (index == 0) return defaultValue;
    const std::string& token = m_tokens[static_cast<std::size_t>(index)];
    if (const std::size_t colon = token.find(':'); colon != std::string::npos) return token.substr(colon + 1).c_str();
    if (index + 1 < GetTokenCount() && !isSwitchToken(m_tokens[static_cast<std::size_t>(index + 1)]))
        return m_tokens[static_cast<std::size_t>(index + 1)].c_str();
    return defaultValue;
}

int CCommandLineParameters::GetSwitchInt(const char* name, int defaultValue, BOOL caseSensitive) const {
    const int index = FindSwitch(name, caseSensitive);
    if (index == 0) return defaultValue;
    const CString value = GetSwitchValue(name, "\x01", caseSensitive);
    if (value == "\x01") return defaultValue;  // the switch has no value
    return leadingNumber(value.GetString());
}

CString CCommandLineParameters::GetToken(int index, BOOL join) const {
    if (index < 0 || index >= GetTokenCount()) return "";
    std::string text = m_tokens[static_cast<std::size_t>(index)];
    if (join)
        for (int next = index + 1; next < GetTokenCount(); ++next) text += " " + m_tokens[static_cast<std::size_t>(next)];
    return text.c_str();
}

CMirDataExCmdLine::CMirDataExCmdLine(const std::string& line)
    : CCommandLineParameters("-/", line,
                             {"h", "cmd", "file", "tcpip", "mpi", "port", "fw", "start", "9600", "size", "trend", "quit"}) {}
