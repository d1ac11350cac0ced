#include "reportapp/CRepPavCmdLine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "reportshell/CStoredSetting.h"
#include "win32/file.h"

namespace {

// Stands for a blank inside a value while the text is split at blanks.
constexpr char kProtectedBlank = static_cast<char>(0xF7);

// A slash that starts a word of letters only ("/t", "/PREVIEW"): a switch.
// Slashes inside paths ("/tmp/a b.tpl") or starting a path of more than one
// folder are not, so a path keeps its blanks on this platform too.
bool startsSwitch(const std::string& text, std::size_t at) {
    if (at >= text.size() || text[at] != '/') return false;
    if (at > 0 && text[at - 1] != ' ') return false;
    std::size_t end = at + 1;
    while (end < text.size() && text[end] != ' ') {
        if (std::isalpha(static_cast<unsigned char>(text[end])) == 0) return false;
        ++end;
    }
    return end > at + 1;
}

// Quotes go; the first blank after a switch separates it from its value;
// further blanks in a value are protected unless only blanks lie between
// them and the next switch. The character that moves into a removed quote's
// place is passed over, so a blank right after a closing quote ends the value.
std::string protectValueBlanks(std::string text) {
    bool inSwitch = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            text.erase(i, 1);
            continue;
        }
        if (startsSwitch(text, i)) inSwitch = true;
        if (text[i] == ' ' && !inSwitch) {
            std::size_t next = i;
            while (next < text.size() && text[next] == ' ') ++next;
            if (!startsSwitch(text, next)) text[i] = kProtectedBlank;
        }
        if (text[i] == ' ') inSwitch = false;
    }
    return text;
}

bool takesValue(const std::string& token) {
    return token == "/t" || token == "/td" || token == "/p" || token == "/pd" || token == "/test";
}

CString folderOf(bool (CStoredSetting::*get)(CString&), CStoredSetting& settings) {
    CString folder;
    (settings.*get)(folder);
    return folder;
}

}  // namespace

CRepPavCmdLine::CRepPavCmdLine(const CString& text, CStoredSetting* settings) {
    CStoredSetting own;
    CStoredSetting* used = settings != nullptr ? settings : g_pStoredSetting;
    walk(Tokens(text), used != nullptr ? *used : own);
    m_document.templateAndProject = HasTemplateAndProject();
    m_document.asksNothing = m_document.templateAndProject && m_bQuit && !m_bPreview;
}

namespace {

bool isRelative(const CString& path) {
    const std::string text = path.GetString();
    if (text.empty() || text[0] == '/' || text[0] == '\\') return false;
    return !(text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) != 0 && text[1] == ':');
}

void anchor(CString& path) {
    if (!isRelative(path)) return;
    char full[MAX_PATH];
    const DWORD length = ::GetFullPathName(path.GetString(), MAX_PATH, full, nullptr);
    if (length > 0 && length < MAX_PATH) path = full;
}

}  // namespace

void CRepPavCmdLine::AnchorRelativePaths() {
    anchor(m_document.templatePath);
    anchor(m_strProjectPath);
}

void CRepPavCmdLine::ClearProjectPath() {
    m_strProjectPath.Empty();
    m_document.templateAndProject = false;
    m_document.asksNothing = false;
}

CString CRepPavCmdLine::JoinArguments(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        if (!text.empty()) text += ' ';
        const bool quote = argument.find(' ') != std::string::npos;
        text += quote ? "\"" + argument + "\"" : argument;
    }
    return CString(text.c_str());
}

std::vector<std::string> CRepPavCmdLine::Tokens(const CString& text) {
    const std::string scanned = protectValueBlanks(text.GetString());
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < scanned.size()) {
        const std::size_t start = scanned.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        const std::size_t end = std::min(scanned.find(' ', start), scanned.size());
        std::string token = scanned.substr(start, end - start);
        if (!tokens.empty())
            for (char& c : token)
                if (c == kProtectedBlank) c = ' ';
        tokens.push_back(token);
        at = end;
    }
    return tokens;
}

// Each token is tried against every switch; a switch's value is the next
// token, which is then tried in its own turn.
void CRepPavCmdLine::walk(const std::vector<std::string>& tokens, CStoredSetting& settings) {
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const std::string& token = tokens[k];
        if (takesValue(token) && k + 1 == tokens.size()) return;
        const CString value = takesValue(token) ? CString(tokens[k + 1].c_str()) : CString();
        if (token == "/t") m_document.templatePath = value;
        else if (token == "/td") m_document.templatePath = folderOf(&CStoredSetting::GetTemplateDirectory, settings) + value;
        else if (token == "/p") m_strProjectPath = value;
        else if (token == "/pd") m_strProjectPath = folderOf(&CStoredSetting::GetProjectDirectory, settings) + value;
        else if (token == "/nosplash") m_bShowSplash = false;
        else if (token == "/min") m_bMinimize = true;
        else if (token == "/test") {
            // Only flags 0 to 15 exist; another number sets none.
            const long flag = std::strtol(value.GetString(), nullptr, 10);
            if (flag >= 0 && flag < kTestFlags) m_bTestFlags[flag] = true;
        } else if (token == "/hide") m_bHide = true;
        else if (token == "/preview" || token == "/PREVIEW") m_bPreview = true;
        else if (token == "/quit") m_bQuit = true;
    }
}
