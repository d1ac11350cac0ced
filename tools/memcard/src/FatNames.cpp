#include "FatNames.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace memcard::fat {

namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool refusedInLongName(unsigned char c) {
    return c < 0x20 || c >= 0x7F || std::string_view("\"*/:<>?\\|").find(char(c)) != std::string_view::npos;
}

bool refusedInShortName(unsigned char c) {
    return c <= 0x20 || c >= 0x7F || std::string_view("\"*+,./:;<=>?[\\]|").find(char(c)) != std::string_view::npos;
}

// Characters of a short name part: invalid ones become "_", spaces and dots
// go; `lossy` is set when anything was dropped or replaced.
std::string shortPart(std::string_view part, bool& lossy) {
    std::string out;
    for (char c : part) {
        if (c == ' ' || c == '.') {
            lossy = true;
            continue;
        }
        if (refusedInShortName(static_cast<unsigned char>(c))) {
            out += '_';
            lossy = true;
            continue;
        }
        out += upper(c);
    }
    return out;
}

void fill(ShortName& name, std::string_view base, std::string_view extension) {
    name.fill(' ');
    std::copy_n(base.begin(), std::min<std::size_t>(base.size(), 8), name.begin());
    std::copy_n(extension.begin(), std::min<std::size_t>(extension.size(), 3), name.begin() + 8);
}

}  // namespace

bool isStorableName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return refusedInLongName(static_cast<unsigned char>(c)); });
}

bool isExactShortName(std::string_view name) {
    const auto dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
    if (dot != std::string_view::npos && extension.empty()) return false;
    const auto fits = [](char c) {
        return !refusedInShortName(static_cast<unsigned char>(c)) && !std::islower(static_cast<unsigned char>(c));
    };
    return std::all_of(base.begin(), base.end(), fits) && std::all_of(extension.begin(), extension.end(), fits);
}

ShortName shortForm(std::string_view name) {
    const auto dot = name.find('.');
    ShortName out;
    fill(out, name.substr(0, dot), dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
    return out;
}

bool lookupShortForm(std::string_view name, ShortName& out) {
    const auto dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3 || extension.find('.') != std::string_view::npos)
        return false;
    std::string upperBase(base), upperExtension(extension);
    std::transform(upperBase.begin(), upperBase.end(), upperBase.begin(), upper);
    std::transform(upperExtension.begin(), upperExtension.end(), upperExtension.begin(), upper);
    fill(out, upperBase, upperExtension);
    return true;
}

ShortName generatedShortName(std::string_view longName, unsigned tail, bool& lossy) {
    // The extension follows the last dot (not a leading one).
    const auto dot = longName.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && dot != 0;
    lossy = false;
    std::string base = shortPart(hasExtension ? longName.substr(0, dot) : longName, lossy);
    std::string extension = hasExtension ? shortPart(longName.substr(dot + 1), lossy) : std::string();
    if (std::count(longName.begin(), longName.end(), '.') > 1) lossy = true;
    if (base.size() > 8 || extension.size() > 3) lossy = true;
    if (extension.size() > 3) extension.resize(3);
    if (base.empty()) {
        base = "_";
        lossy = true;
    }
    ShortName out;
    if (!lossy || tail == 0) {
        fill(out, base, extension);
        return out;
    }
    const std::string suffix = "~" + std::to_string(tail);
    base.resize(std::min<std::size_t>({base.size(), 5, suffix.size() < 8 ? 8 - suffix.size() : 0}));
    fill(out, base + suffix, extension);
    return out;
}

std::string displayName(const ShortName& name) {
    std::string base(name.begin(), name.begin() + 8), extension(name.begin() + 8, name.end());
    base.erase(base.find_last_not_of(' ') + 1);
    extension.erase(extension.find_last_not_of(' ') + 1);
    return extension.empty() ? base : base + "." + extension;
}

BYTE longNameChecksum(const ShortName& name) {
    BYTE sum = 0;
    for (char c : name) sum = BYTE(((sum & 1) << 7) + (sum >> 1) + BYTE(c));
    return sum;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

bool matchesPattern(std::string_view pattern, std::string_view name) {
    // Tokens: a star, a literal, or "?" (any one character).
    struct Token {
        enum Kind { star, any, literal } kind;
        char c;
    };
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '*') {
            tokens.push_back({Token::star, 0});
            if (i + 1 < pattern.size()) tokens.push_back({Token::literal, pattern[++i]});
        } else if (pattern[i] == '?') {
            tokens.push_back({Token::any, 0});
        } else {
            tokens.push_back({Token::literal, pattern[i]});
        }
    }
    // matched[j]: the first i characters of the name match the first j tokens.
    std::vector<char> matched(tokens.size() + 1, 0), next(tokens.size() + 1, 0);
    matched[0] = 1;
    for (std::size_t j = 0; j < tokens.size() && tokens[j].kind == Token::star; ++j) matched[j + 1] = 1;
    for (char c : name) {
        std::fill(next.begin(), next.end(), 0);
        for (std::size_t j = 0; j < tokens.size(); ++j) {
            const Token& t = tokens[j];
            if (t.kind == Token::star) {
                if (matched[j + 1] || matched[j]) next[j + 1] = 1;
            } else if (matched[j] && (t.kind == Token::any || upper(t.c) == upper(c))) {
                next[j + 1] = 1;
            }
        }
        for (std::size_t j = 0; j < tokens.size(); ++j)
            if (tokens[j].kind == Token::star && next[j]) next[j + 1] = 1;
        matched.swap(next);
    }
    return matched[tokens.size()] != 0;
}

}  // namespace memcard::fat
