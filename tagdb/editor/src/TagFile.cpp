/*
 * Holds the text rules for tag files: column codes, the separator for a file name, quoting, and
 * the splitting of lines into fields. CCsvFile reads a line, ParseLine walks it with a small state
 * machine, and CutField undoes the doubled quotes that QuoteTagField writes. The semicolon choice
 * is one global flag, so changing it alters what both separator functions answer for CSV from then
 * on.
 */
#include "tagbench/TagFile.h"

#include <algorithm>
#include <string>

namespace {

// The short codes, four characters apart: a code is its position / 4.
constexpr std::string_view kShortCodes = "GRP TAG LAS DAT CMT SKP";

bool g_csvSemicolon = false;

// The end is exclusive. Each search resumes after the quote that was kept, so four quotes in a row
// become two, not one.
CString CutField(std::string_view line, std::size_t first, std::size_t end) {
    std::string text(line.substr(first, end - first));
    // Inside a field two quotes stand for one.
    for (std::size_t at = text.find("\"\""); at != std::string::npos; at = text.find("\"\"", at + 1)) text.erase(at, 1);
    return CString(std::string_view(text));
}

}  // namespace

// The list ends at its first kNoColumn, and anything after that is ignored; a list without one
// counts in full.
int UsedColumnCount(const ColumnList& list) {
    const auto empty = std::find(list.begin(), list.end(), kNoColumn);
    return static_cast<int>(empty - list.begin());
}

ColumnList EmptyColumnList() {
    ColumnList list;
    list.fill(kNoColumn);
    return list;
}

std::string_view ShortCodeOf(int code) {
    if (code < kTagGroup || code > kTagSkip) return {};
    // Code 4 starts at position 16 and gives "CMT".
    return kShortCodes.substr(static_cast<std::size_t>(code) * 4, 3);
}

// The match is case-sensitive, and an unknown token becomes a skipped column.
int CodeOfShortCode(std::string_view token) {
    for (int code = kTagGroup; code <= kTagSkip; ++code)
        if (token == ShortCodeOf(code)) return code;
    return kTagSkip;
}

bool CsvSemicolonChoice() { return g_csvSemicolon; }
void SetCsvSemicolonChoice(bool semicolon) { g_csvSemicolon = semicolon; }

CString FileExtension(const CString& path) {
    const int point = path.ReverseFind('.');
    const int folder = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    // A point in a folder name is no extension: in "a.b/tags" the point is at 1 and the slash at
    // 3, so the result is empty.
    if (point < 0 || point < folder) return CString();
    return path.Mid(point + 1);
}

char ExportSeparatorFor(const CString& path) {
    const CString extension = FileExtension(path);
    if (extension.CompareNoCase("TXT") == 0) return '\t';
    if (extension.CompareNoCase("CSV") == 0) return CsvSemicolonChoice() ? ';' : ',';
    return ' ';
}

char ImportSeparatorFor(const CString& path) {
    const CString extension = FileExtension(path);
    // TXT and CSV share the export rule; other names differ, with a space on export and a
    // semicolon on import.
    if (extension.CompareNoCase("TXT") == 0 || extension.CompareNoCase("CSV") == 0) return ExportSeparatorFor(path);
    return ';';
}

bool CCsvFile::readLine() {
    if (!ReadString(m_strLine)) return false;
    // Comment lines and skipped lines count too, so this is the number of lines read so far.
    ++m_nLines;
    return true;
}

void CCsvFile::SkipLines(int count) {
    for (int i = 0; i < count && readLine(); ++i) {
    }
}

// Returns 0 only at the end of the input, since a blank line parses as one empty field. A zero
// comment character turns comment skipping off.
int CCsvFile::ReadRecord(CStringArray& fields) {
    fields.RemoveAll();
    do {
        if (!readLine()) return 0;
    } while (m_cComment != 0 && !m_strLine.IsEmpty() && m_strLine[0] == m_cComment);
    return ParseLine(m_strLine.str(), fields);
}

// Appends to the array without clearing it, so after kBrokenLine it may hold the fields found
// before the break.
int CCsvFile::ParseLine(std::string_view line, CStringArray& fields) const {
    enum class State { Between, InField, InQuoted, Closed } state = State::Between;
    std::size_t first = 0;
    int count = 0;
    auto complete = [&](std::size_t end) {
        fields.Add(CutField(line, first, end));
        ++count;
    };
    for (std::size_t i = 0; i < line.size() && state != State::Closed; ++i) {
        const char ch = line[i];
        switch (state) {
        case State::Between:
            if (ch == m_cSeparator) {
                first = i;
                complete(i);
            } else if (ch == m_cQuote) {
                first = i + 1;
                state = State::InQuoted;
            } else {
                first = i;
                state = State::InField;
            }
            break;
        case State::InField:
            if (ch == m_cSeparator) {
                complete(i);
                state = State::Between;
            } else if (ch == m_cQuote) {
                return kBrokenLine;
            }
            break;
        case State::InQuoted:
            if (ch != m_cQuote) break;
            if (i + 1 == line.size()) {
                complete(i);
                state = State::Closed;
            } else if (line[i + 1] == m_cSeparator) {
                complete(i);
                // Steps over the separator, which would otherwise be read as one more, empty
                // field.
                ++i;
                state = State::Between;
            } else if (line[i + 1] == m_cQuote) {
                // Passes the second quote of a pair, so that it cannot close the field.
                ++i;
            }
            break;
        case State::Closed:
            break;
        }
    }
    switch (state) {
    case State::Between:
        // Reached on an empty line or after a final separator: "a," gives two fields, the second
        // empty.
        first = line.size();
        complete(line.size());
        break;
    case State::InField:
        complete(line.size());
        break;
    case State::InQuoted:
        return kBrokenLine;
    // The closing quote ended the line and its field is already added.
    case State::Closed:
        break;
    }
    return count;
}

CString QuoteTagField(const CString& field, char separator) {
    if (field.Find(separator) < 0 && field.FindOneOf("\"\r\n") < 0) return field;
    CString quoted = field;
    // Doubling comes before the outer quotes are added, so those stay single: 5" pipe becomes "5""
    // pipe".
    quoted.Replace("\"", "\"\"");
    return '"' + quoted + '"';
}
