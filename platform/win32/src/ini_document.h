// The lines of one INI file, with lookups by the Windows rules and edits that keep every
// line they do not touch byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

class IniDocument {
public:
    static IniDocument parse(std::string_view bytes);
    std::string serialize() const;

    // Section names in file order, each once.
    std::vector<std::string> sectionNames() const;
    // Key names of the section in file order, each once; empty when there is no such section.
    std::vector<std::string> keyNames(std::string_view section) const;
    // The section's entries as "key=value" (or "key" for a line without '=').
    std::vector<std::string> sectionLines(std::string_view section) const;
    // The trimmed value of the first such key of the first such section, quotes kept.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Edits return true when the document changed.
    bool setValue(std::string_view section, std::string_view key, std::string_view value);
    bool removeKey(std::string_view section, std::string_view key);
    bool removeSection(std::string_view section);
    bool replaceSection(std::string_view section, const std::vector<std::string>& lines);

private:
    enum class Kind { Other, Comment, Section, Key };
    struct Line {
        std::string text;  // without its line break
        std::string end;   // "\r\n", "\n" or "" for a last line without a break
        Kind kind = Kind::Other;
        std::string name;   // trimmed section or key name
        std::string value;  // trimmed value of a key line
    };
    struct Range {
        std::size_t header;
        std::size_t end;  // one past the section's last line
    };

    static Line parseLine(std::string text, std::string end);
    std::optional<Range> findSection(std::string_view name) const;
    std::optional<Range> findOrAddSection(std::string_view name);
    std::string lineBreak() const;
    void appendLine(std::size_t at, std::string text);
    std::size_t lastContentLine(const Range& range) const;

    std::vector<Line> lines_;
};

} // namespace win32
