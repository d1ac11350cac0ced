/*
 * Holds an INI file as a list of lines, each with its text, its line ending and the kind, name and
 * value parsed from it. parse splits the bytes and serialize joins text and ending again, so lines
 * that no edit touched come out byte for byte. Lookups ignore case and use the first section of a
 * given name. Sections are passed around as index ranges, which go stale once a line is inserted
 * or erased.
 */
#include "ini_document.h"

#include <algorithm>

#include "win32/path.h"

namespace win32 {

namespace {

// Returns a view into the argument, so that text must outlive the result.
std::string_view trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The first spelling met is the one kept: "Main" followed by "MAIN" lists "Main".
void addOnce(std::vector<std::string>& names, const std::string& name)
{
    const bool seen = std::any_of(names.begin(), names.end(),
                                  [&](const std::string& other) { return equalsIgnoringCase(other, name); });
    if (!seen)
        names.push_back(name);
}

} // namespace

IniDocument::Line IniDocument::parseLine(std::string text, std::string end)
{
    Line line;
    line.text = std::move(text);
    line.end = std::move(end);
    // Taken from line.text after the move, since content points into the stored string; text
    // itself keeps its blanks for serialize.
    const std::string_view content = trim(line.text);
    if (content.empty()) {
        line.kind = Kind::Other;
    } else if (content.front() == ';') {
        line.kind = Kind::Comment;
    } else if (content.front() == '[') {
        line.kind = Kind::Section;
        const std::size_t close = content.find(']');
        // "[ Main ] x" gives "Main", and text after the bracket is ignored. Without a ']' the rest
        // of the line is the name.
        line.name = trim(content.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    } else {
        line.kind = Kind::Key;
        // The first '=' splits the line: "a = b=c" has name "a" and value "b=c". Without one the
        // whole line is the name and the value stays empty.
        const std::size_t equals = content.find('=');
        line.name = trim(content.substr(0, equals));
        if (equals != std::string_view::npos)
            line.value = trim(content.substr(equals + 1));
    }
    return line;
}

IniDocument IniDocument::parse(std::string_view bytes)
{
    IniDocument document;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t newline = bytes.find('\n', start);
        if (newline == std::string_view::npos) {
            // A last line without a break keeps an empty ending, so serialize does not add one.
            document.lines_.push_back(parseLine(std::string(bytes.substr(start)), ""));
            break;
        }
        // The newline > start test keeps the look back inside the current line. The ending is
        // stored per line, so files with mixed endings survive.
        const bool crlf = newline > start && bytes[newline - 1] == '\r';
        const std::size_t textEnd = crlf ? newline - 1 : newline;
        document.lines_.push_back(
            parseLine(std::string(bytes.substr(start, textEnd - start)), crlf ? "\r\n" : "\n"));
        start = newline + 1;
    }
    return document;
}

std::string IniDocument::serialize() const
{
    std::string bytes;
    for (const Line& line : lines_)
        bytes += line.text + line.end;
    return bytes;
}

std::optional<IniDocument::Range> IniDocument::findSection(std::string_view name) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Kind::Section || !equalsIgnoringCase(lines_[i].name, name))
            continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && lines_[end].kind != Kind::Section)
            ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::vector<std::string> IniDocument::sectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        if (line.kind == Kind::Section)
            addOnce(names, line.name);
    }
    return names;
}

std::vector<std::string> IniDocument::keyNames(std::string_view section) const
{
    std::vector<std::string> names;
    if (const auto range = findSection(section)) {
        for (std::size_t i = range->header + 1; i < range->end; ++i) {
            if (lines_[i].kind == Kind::Key)
                addOnce(names, lines_[i].name);
        }
    }
    return names;
}

std::vector<std::string> IniDocument::sectionLines(std::string_view section) const
{
    std::vector<std::string> entries;
    if (const auto range = findSection(section)) {
        for (std::size_t i = range->header + 1; i < range->end; ++i) {
            const Line& line = lines_[i];
            if (line.kind != Kind::Key)
                continue;
            // Entries are rebuilt without the blanks around '=': "a = 1" becomes "a=1". The text
            // is searched because "a" and "a=" both have an empty value.
            const bool hasValue = line.text.find('=') != std::string::npos;
            entries.push_back(hasValue ? line.name + "=" + line.value : line.name);
        }
    }
    return entries;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    const auto range = findSection(section);
    if (!range)
        return std::nullopt;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        // When a key is repeated in the section, the first one counts.
        if (lines_[i].kind == Kind::Key && equalsIgnoringCase(lines_[i].name, key))
            return lines_[i].value;
    }
    return std::nullopt;
}

// The first line that has an ending decides the style for added lines; a file without line breaks
// gets CRLF.
std::string IniDocument::lineBreak() const
{
    for (const Line& line : lines_) {
        if (!line.end.empty())
            return line.end;
    }
    return "\r\n";
}

void IniDocument::appendLine(std::size_t at, std::string text)
{
    const std::string end = lineBreak();
    // The line before may be the unterminated last line of the file. Without an ending it would
    // run into the new one when serialized.
    if (at > 0 && lines_[at - 1].end.empty())
        lines_[at - 1].end = end;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), parseLine(std::move(text), end));
}

// One past the last line of the section that is not blank, so new keys go before the
// blank lines that separate it from the next section.
std::size_t IniDocument::lastContentLine(const Range& range) const
{
    // With the header at 0, a key at 1, blank lines at 2 and 3 and an end of 4, this gives 2. It
    // stops just after the header, so an all-blank section gives header + 1.
    std::size_t at = range.end;
    while (at > range.header + 1 && trim(lines_[at - 1].text).empty())
        --at;
    return at;
}

// A new section goes to the end of the file, after a blank line.
std::optional<IniDocument::Range> IniDocument::findOrAddSection(std::string_view section)
{
    if (const auto range = findSection(section))
        return range;
    // An empty file, or one that already ends in a blank line, gets no further blank line.
    if (!lines_.empty() && !trim(lines_.back().text).empty())
        appendLine(lines_.size(), "");
    appendLine(lines_.size(), "[" + std::string(section) + "]");
    // Computed after the insertions; the new section is a header with no content, so end is header
    // + 1.
    return Range{lines_.size() - 1, lines_.size()};
}

bool IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    const auto range = findOrAddSection(section);
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        Line& line = lines_[i];
        if (line.kind != Kind::Key || !equalsIgnoringCase(line.name, key))
            continue;
        // Stored values are trimmed, so the new one is trimmed for the comparison. False lets the
        // caller skip the write. The '=' test makes a bare "a" set to an empty value count as a
        // change, to "a=".
        if (line.value == trim(value) && line.text.find('=') != std::string::npos)
            return false;
        // The key's spelling in the file and the line's own ending are kept, but blanks around '='
        // are not.
        line = parseLine(line.name + "=" + std::string(value), line.end);
        return true;
    }
    appendLine(lastContentLine(*range), std::string(key) + "=" + std::string(value));
    return true;
}

bool IniDocument::removeKey(std::string_view section, std::string_view key)
{
    const auto range = findSection(section);
    if (!range)
        return false;
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(range->header + 1);
    const auto last = lines_.begin() + static_cast<std::ptrdiff_t>(range->end);
    // Takes out repeats of the key as well, so a second one does not come to light after the first
    // is gone. The other lines keep their order.
    const auto kept = std::remove_if(first, last, [&](const Line& line) {
        return line.kind == Kind::Key && equalsIgnoringCase(line.name, key);
    });
    if (kept == last)
        return false;
    lines_.erase(kept, last);
    return true;
}

bool IniDocument::removeSection(std::string_view section)
{
    const auto range = findSection(section);
    if (!range)
        return false;
    // Comments and blank lines go with the section, up to the next header or the end of the file.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
    return true;
}

// Reports a change even when the new lines equal the old ones, so a call leads to a write.
// Comments among the old content are replaced too.
bool IniDocument::replaceSection(std::string_view section, const std::vector<std::string>& lines)
{
    const auto range = findOrAddSection(section);
    // The blank lines after the old content stay, to keep the gap before the next section.
    const std::size_t contentEnd = lastContentLine(*range);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header + 1),
                 lines_.begin() + static_cast<std::ptrdiff_t>(contentEnd));
    // Moves on by one per line, so the entries keep their order and land before the blank lines
    // that were kept.
    std::size_t at = range->header + 1;
    for (const std::string& text : lines)
        appendLine(at++, text);
    return true;
}

} // namespace win32
