/*
 * Applies a textual registry script. Names between percent signs are filled in first, the result
 * is cut into tokens, and a recursive parser with one token of lookahead builds a tree of keys
 * from them. The registry is touched only after the whole script has parsed, so a malformed one
 * changes nothing. Registering creates each key before its children and stops at the first
 * failure, leaving what was already written; unregistering takes children before their parent and
 * reports no failures.
 */
#include <com/registrar.h>

#include <win32/registry.h>

#include <cctype>
#include <cstdlib>
#include <strings.h>
#include <optional>
#include <vector>

namespace {

// A REG_DWORD is kept as decimal text, whatever base the script used, and setValue relies on that
// when it reads it back.
struct ScriptValue {
    DWORD type = REG_SZ;
    std::string text;
};

// At most one of the two flags is set, because parseKey accepts a single prefix before the name.
struct ScriptKey {
    std::string name;
    bool noRemove = false;
    bool forceRemove = false;
    // Empty when the script gives no value, and then the key's default value is left as it is.
    std::optional<ScriptValue> defaultValue;
    std::vector<std::pair<std::string, ScriptValue>> namedValues;
    std::vector<ScriptKey> children;
};

struct ScriptRoot {
    HKEY root;
    std::vector<ScriptKey> keys;
};

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Works in one pass: inserted text is not scanned again, so a percent sign inside a replacement
// stays as it is. An unclosed percent sign or an unknown name fails the whole script.
std::optional<std::string> substitute(std::string_view script, const com::RegistrarReplacements& table) {
    std::string out;
    out.reserve(script.size());
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '%') {
            out.push_back(script[i]);
            continue;
        }
        const std::size_t end = script.find('%', i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string name(script.substr(i + 1, end - i - 1));
        // Two percent signs in a row enclose an empty name and stand for one literal sign: "50%%"
        // becomes "50%".
        if (name.empty()) {
            out.push_back('%');
        } else {
            auto found = table.end();
            // Names match regardless of case, hence the walk instead of a keyed lookup. It does
            // not stop at a match, so the last of several wins.
            for (auto it = table.begin(); it != table.end(); ++it)
                if (iequals(it->first, name)) found = it;
            if (found == table.end()) return std::nullopt;
            out += found->second;
        }
        i = end;
    }
    return out;
}

// Tokens: "{" and "}" standing alone, "=", quoted texts and bare words (a
// word may start with "{", as braced class identifiers do).
class Lexer {
public:
    // Keeps only a view, so the text must outlive the lexer; tokens hold their own copies.
    explicit Lexer(std::string_view text) : m_text(text) {}

    struct Token {
        enum Kind { End, Open, Close, Equals, Quoted, Word, Bad } kind;
        std::string text;
    };

    Token next() {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
        if (m_pos >= m_text.size()) return {Token::End, {}};
        const char c = m_text[m_pos];
        // Tells a block's brace from one that begins a word. The price is that "}}" reads as a
        // single word, so closing braces need whitespace between them.
        auto standsAlone = [&] {
            return m_pos + 1 >= m_text.size() || std::isspace(static_cast<unsigned char>(m_text[m_pos + 1]));
        };
        if (c == '{' && standsAlone()) return ++m_pos, Token{Token::Open, {}};
        if (c == '}' && standsAlone()) return ++m_pos, Token{Token::Close, {}};
        if (c == '=') return ++m_pos, Token{Token::Equals, {}};
        if (c == '\'') {
            std::string text;
            ++m_pos;
            while (m_pos < m_text.size()) {
                if (m_text[m_pos] == '\'') {
                    // A doubled quote inside a quoted text is one quote character: 'a''b' yields
                    // a'b.
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\'') {
                        text.push_back('\'');
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    return {Token::Quoted, text};
                }
                text.push_back(m_text[m_pos++]);
            }
            // The text ended before the closing quote. No parsing function accepts a Bad token, so
            // the script fails.
            return {Token::Bad, {}};
        }
        std::string word;
        while (m_pos < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[m_pos])) &&
               m_text[m_pos] != '=' && m_text[m_pos] != '\'')
            word.push_back(m_text[m_pos++]);
        return {Token::Word, word};
    }

    // Reads a token and rewinds, so the following next returns the same one again.
    Token peek() {
        const std::size_t saved = m_pos;
        Token t = next();
        m_pos = saved;
        return t;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

std::optional<HKEY> rootKey(std::string_view name) {
    if (iequals(name, "HKCR") || iequals(name, "HKEY_CLASSES_ROOT")) return HKEY_CLASSES_ROOT;
    if (iequals(name, "HKCU") || iequals(name, "HKEY_CURRENT_USER")) return HKEY_CURRENT_USER;
    if (iequals(name, "HKLM") || iequals(name, "HKEY_LOCAL_MACHINE")) return HKEY_LOCAL_MACHINE;
    return std::nullopt;
}

// Reads both tokens before checking either; at the end of the text next simply keeps answering
// End.
std::optional<ScriptValue> parseValue(Lexer& lex) {
    const Lexer::Token type = lex.next();
    const Lexer::Token text = lex.next();
    if (type.kind != Lexer::Token::Word || text.kind != Lexer::Token::Quoted) return std::nullopt;
    if (iequals(type.text, "s")) return ScriptValue{REG_SZ, text.text};
    if (iequals(type.text, "d")) {
        char* end = nullptr;
        // Base 0 lets the prefix choose: "0x10" gives 16, "010" gives 8 and "10" gives 10. The
        // first is stored as "16".
        const unsigned long number = std::strtoul(text.text.c_str(), &end, 0);
        // The empty text needs its own test, since strtoul would leave end at the terminator and
        // it would pass as zero.
        if (text.text.empty() || *end) return std::nullopt;
        return ScriptValue{REG_DWORD, std::to_string(number)};
    }
    return std::nullopt;
}

bool parseBody(Lexer& lex, ScriptKey& key);

// The caller has already taken the first token, as it had to look at it to know that a key begins
// here.
bool parseKey(Lexer& lex, Lexer::Token first, ScriptKey& key) {
    // Only a bare word is a prefix; a key really called NoRemove can be written in quotes.
    if (first.kind == Lexer::Token::Word && iequals(first.text, "NoRemove")) {
        key.noRemove = true;
        first = lex.next();
    } else if (first.kind == Lexer::Token::Word && iequals(first.text, "ForceRemove")) {
        key.forceRemove = true;
        first = lex.next();
    }
    if (first.kind != Lexer::Token::Word && first.kind != Lexer::Token::Quoted) return false;
    // A name is one level of the tree, so a path with backslashes is refused and deeper keys must
    // be nested in braces.
    if (first.text.empty() || first.text.find('\\') != std::string::npos) return false;
    key.name = first.text;
    if (lex.peek().kind == Lexer::Token::Equals) {
        lex.next();
        key.defaultValue = parseValue(lex);
        if (!key.defaultValue) return false;
    }
    if (lex.peek().kind == Lexer::Token::Open) {
        lex.next();
        return parseBody(lex, key);
    }
    return true;
}

// Starts after the opening brace and consumes the closing one. If the text ends first, the End
// token goes to parseKey, which refuses it.
bool parseBody(Lexer& lex, ScriptKey& key) {
    for (;;) {
        Lexer::Token t = lex.next();
        if (t.kind == Lexer::Token::Close) return true;
        // As a bare word this introduces a named value, so a subkey of that name has to be quoted.
        if (t.kind == Lexer::Token::Word && iequals(t.text, "val")) {
            const Lexer::Token name = lex.next();
            if ((name.kind != Lexer::Token::Word && name.kind != Lexer::Token::Quoted) ||
                lex.next().kind != Lexer::Token::Equals)
                return false;
            auto value = parseValue(lex);
            if (!value) return false;
            key.namedValues.emplace_back(name.text, *value);
            continue;
        }
        ScriptKey child;
        if (!parseKey(lex, t, child)) return false;
        key.children.push_back(std::move(child));
    }
}

std::optional<std::vector<ScriptRoot>> parseScript(std::string_view text) {
    Lexer lex(text);
    std::vector<ScriptRoot> roots;
    for (;;) {
        const Lexer::Token t = lex.next();
        // The end of the text is accepted only between root blocks. An empty script therefore
        // gives an empty list and later succeeds without doing anything.
        if (t.kind == Lexer::Token::End) return roots;
        if (t.kind != Lexer::Token::Word) return std::nullopt;
        const auto root = rootKey(t.text);
        if (!root || lex.next().kind != Lexer::Token::Open) return std::nullopt;
        // A nameless key that lets parseBody serve for the root's block too; only its children are
        // kept.
        ScriptKey holder;
        if (!parseBody(lex, holder)) return std::nullopt;
        roots.push_back({*root, std::move(holder.children)});
    }
}

HRESULT fromRegistry(LONG rc) { return HRESULT_FROM_WIN32(static_cast<DWORD>(rc)); }

// A null name addresses the key's default value.
LONG setValue(HKEY key, const char* name, const ScriptValue& value) {
    if (value.type == REG_DWORD) {
        const DWORD number = static_cast<DWORD>(std::strtoul(value.text.c_str(), nullptr, 10));
        return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    }
    // The stored size counts the terminating zero, hence the one added.
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.text.c_str()),
                         static_cast<DWORD>(value.text.size() + 1));
}

HRESULT registerKey(HKEY parent, const ScriptKey& key) {
    // The result is ignored because the key need not exist yet; what matters is that creation
    // starts from an empty key.
    if (key.forceRemove) RegDeleteTree(parent, key.name.c_str());
    HKEY opened = nullptr;
    LONG rc = RegCreateKeyEx(parent, key.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr);
    if (rc != ERROR_SUCCESS) return fromRegistry(rc);
    HRESULT hr = S_OK;
    if (key.defaultValue) {
        rc = setValue(opened, nullptr, *key.defaultValue);
        if (rc != ERROR_SUCCESS) hr = fromRegistry(rc);
    }
    for (const auto& [name, value] : key.namedValues) {
        // A failure ends both loops but not the function, so the handle is still closed below.
        if (FAILED(hr)) break;
        rc = setValue(opened, name.c_str(), value);
        if (rc != ERROR_SUCCESS) hr = fromRegistry(rc);
    }
    for (const ScriptKey& child : key.children) {
        if (FAILED(hr)) break;
        hr = registerKey(opened, child);
    }
    RegCloseKey(opened);
    return hr;
}

void unregisterKey(HKEY parent, const ScriptKey& key) {
    // Takes the whole subtree, including keys and values the script does not mention.
    if (key.forceRemove) {
        RegDeleteTree(parent, key.name.c_str());
        return;
    }
    HKEY opened = nullptr;
    if (RegOpenKeyEx(parent, key.name.c_str(), 0, KEY_ALL_ACCESS, &opened) != ERROR_SUCCESS) return;
    // Children go first, so that the count below sees only the subkeys that remain.
    for (const ScriptKey& child : key.children) unregisterKey(opened, child);
    DWORD subKeys = 0;
    RegQueryInfoKey(opened, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr);
    RegCloseKey(opened);
    // A key that something else filled in is not the script's to take away.
    if (!key.noRemove && subKeys == 0) RegDeleteKey(parent, key.name.c_str());
}

}  // namespace

namespace com {

HRESULT applyRegistryScript(std::string_view script, const RegistrarReplacements& replacements, bool registering) {
    const auto text = substitute(script, replacements);
    if (!text) return E_FAIL;
    const auto roots = parseScript(*text);
    if (!roots) return E_FAIL;
    for (const ScriptRoot& root : *roots) {
        for (const ScriptKey& key : root.keys) {
            if (registering) {
                const HRESULT hr = registerKey(root.root, key);
                if (FAILED(hr)) return hr;
            } else {
                unregisterKey(root.root, key);
            }
        }
    }
    return S_OK;
}

// Prepares a text for use between quotes in a script. It must be applied to a replacement
// beforehand, because substitution happens before the quotes are read: it's becomes it''s and is
// read back as it's.
std::string registrarQuoted(std::string_view text) {
    std::string out;
    for (char c : text) {
        out.push_back(c);
        if (c == '\'') out.push_back('\'');
    }
    return out;
}

}  // namespace com
