#include "model/text/TextLayout.h"

#include <algorithm>

namespace model {

std::string PanelLineBreaks(std::string_view text, char separator) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r') continue;
        out.push_back(c == '\n' ? separator : c);
    }
    return out;
}

std::string WindowsLineBreaks(std::string_view text, char separator, std::size_t limit) {
    std::string out;
    out.reserve(std::min(limit, text.size() * 2));
    for (char c : text) {
        if (c == separator) {
            out += "\r\n";
        } else {
            out.push_back(c);
        }
    }
    if (out.size() > limit) out.resize(limit);
    return out;
}

std::vector<std::string> SplitText(std::string_view text, char at) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(at, start);
        pieces.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return pieces;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) return text;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string TrimTrailing(std::string text, char separator) {
    while (!text.empty() && (text.back() == ' ' || text.back() == separator)) text.pop_back();
    return text;
}

namespace {

// Wraps one paragraph (no breaks inside) into lines, until `room` lines
// are taken.
void WrapParagraph(std::string_view rest, std::size_t width, std::size_t room, std::vector<std::string>& lines) {
    if (rest.empty()) {
        if (lines.size() < room) lines.emplace_back();
        return;
    }
    while (!rest.empty() && lines.size() < room) {
        if (rest.size() <= width) {
            lines.emplace_back(rest);
            return;
        }
        const std::size_t blank = rest.substr(0, width + 1).find_last_of(' ');
        if (blank != std::string_view::npos && blank > 0) {
            lines.emplace_back(rest.substr(0, blank));
            rest.remove_prefix(blank + 1);
        } else {
            lines.emplace_back(rest.substr(0, width));
            rest.remove_prefix(width);
        }
    }
}

}  // namespace

std::vector<std::string> WrapLines(std::string_view text, int width, int maxLines, char breakChar,
                                   bool dropSeparators, char separator) {
    const std::size_t columns = static_cast<std::size_t>(std::max(1, width));
    const std::size_t room = static_cast<std::size_t>(std::max(0, maxLines));
    std::string unified(text);
    if (dropSeparators) std::replace(unified.begin(), unified.end(), separator, breakChar);
    std::vector<std::string> lines;
    for (const std::string& paragraph : SplitText(unified, breakChar)) {
        if (lines.size() >= room) break;
        WrapParagraph(paragraph, columns, room, lines);
    }
    return lines;
}

std::string WrapText(std::string_view text, int width, int maxLines, char breakChar, bool dropSeparators,
                     char separator) {
    std::string out;
    const std::vector<std::string> lines = WrapLines(text, width, maxLines, breakChar, dropSeparators, separator);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out.push_back(breakChar);
        out += lines[i];
    }
    return out;
}

void AlignTextLines(std::vector<std::string>& lines, int alignment, std::size_t count, int width) {
    if (alignment != 2 && alignment != 3) return;
    for (std::size_t i = 0; i < std::min(count, lines.size()); ++i) {
        std::string& line = lines[i];
        const int free = width - static_cast<int>(line.size());
        if (free <= 0) continue;
        line.insert(0, static_cast<std::size_t>(alignment == 3 ? free : free / 2), ' ');
    }
}

Size MeasureWrappedText(std::string_view text, int width, int height, char separator) {
    const std::vector<std::string> lines = WrapLines(text, width, height, separator, true, separator);
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    return {static_cast<LONG>(longest), static_cast<LONG>(lines.size())};
}

std::string LayOutTextLines(std::string_view text, int width, int height, int alignment, char separator) {
    std::vector<std::string> lines = WrapLines(text, width, height, separator, true, separator);
    AlignTextLines(lines, alignment, std::min<std::size_t>(lines.size(), static_cast<std::size_t>(std::max(0, height))),
                   width);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out.push_back(separator);
        out += lines[i];
    }
    return out;
}

}  // namespace model
