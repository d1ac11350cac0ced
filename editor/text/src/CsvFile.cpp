/*
 * Reads and writes delimited text records with quoted fields, either as bytes or as 16-bit units.
 * Both forms share one parser, parseFields, whose Ending tells the readers whether a line is
 * complete, a comment, broken or still inside a quoted field; fieldResult turns that into a count
 * or an error code. Reading splits at m_cInputSeparator, which the two detection methods may
 * replace from the header row, while writing keeps m_cSeparator. The wide side reads ahead into
 * m_readBuffer, so going back to the start has to pass through SeekToBegin.
 */
#include "projecttext/CsvFile.h"

#include <algorithm>
#include <cstring>

namespace {

// The header row's first field (the editor's string 59411).
constexpr std::string_view kHeaderWord = "Details";
constexpr std::string_view kVersionMark = "# Version ID";
constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kReadChunk = 4096;

// Open asks the caller for another line, while Broken is final: only an unclosed quote can be
// mended by more text.
enum class Ending { Fields, Comment, Broken, Open };

template <typename Char>
using Text = std::basic_string<Char>;

// Turns each doubled quote into one: the inner text a""b comes out as a"b. A single quote is
// copied as it is.
template <typename Char>
Text<Char> undoubled(std::basic_string_view<Char> text, Char quote) {
    Text<Char> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == quote && i + 1 < text.size() && text[i + 1] == quote) ++i;
    }
    return out;
}

// One pass over a line. A quoted field left open at the end is "Open" (the
// record may go on in the next line) unless a quote inside it was followed
// by something other than a quote or the separator, which makes it broken.
template <typename Char>
Ending parseFields(std::basic_string_view<Char> line, Char separator, Char quote, Char comment,
                   std::vector<Text<Char>>& fields) {
    // A comment character of 0 switches comment lines off. Only the first character counts;
    // further in, the same character is plain text.
    if (!line.empty() && comment != 0 && line.front() == comment) return Ending::Comment;
    enum class State { FieldStart, Unquoted, Quoted, Closed } state = State::FieldStart;
    std::size_t begin = 0;
    bool stray = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Char c = line[i];
        switch (state) {
        case State::FieldStart:
            if (c == separator) {
                fields.emplace_back();
            } else if (c == quote) {
                begin = i + 1;
                stray = false;
                state = State::Quoted;
            } else {
                begin = i;
                state = State::Unquoted;
            }
            break;
        case State::Unquoted:
            if (c == separator) {
                fields.emplace_back(line.substr(begin, i - begin));
                state = State::FieldStart;
            } else if (c == quote) {
                // A quote is accepted only at the start of a field.
                return Ending::Broken;
            }
            break;
        case State::Quoted:
            if (c != quote) break;
            if (i + 1 == line.size()) {
                fields.push_back(undoubled(line.substr(begin, i - begin), quote));
                state = State::Closed;
            } else if (line[i + 1] == separator) {
                fields.push_back(undoubled(line.substr(begin, i - begin), quote));
                // Skips the separator; left in place, FieldStart would read it as one more, empty
                // field.
                ++i;
                state = State::FieldStart;
            } else if (line[i + 1] == quote) {
                // Passes over both quotes of a pair, so that the second is not taken for the
                // closing one. undoubled joins them when the field is complete.
                ++i;
            } else {
                stray = true;
            }
            break;
        case State::Closed: break;
        }
    }
    switch (state) {
    case State::Quoted: return stray ? Ending::Broken : Ending::Open;
    case State::Unquoted: fields.emplace_back(line.substr(begin)); break;
    // A line ending in a separator has one more, empty field: a;b; gives a, b and an empty third.
    case State::FieldStart: fields.emplace_back(); break;
    case State::Closed: break;
    }
    return Ending::Fields;
}

// Counts only the fields from first on, because the Parse methods append to a list that may
// already hold some. Short records are padded with empty fields: two found with four expected
// return 4. Longer ones are not cut, and a negative expected turns the padding off.
template <typename Char>
int fieldResult(Ending ending, int expected, std::vector<Text<Char>>& fields, std::size_t first) {
    if (ending == Ending::Comment) return 0;
    if (ending != Ending::Fields) return CCsvFile::kBrokenQuote;
    if (expected >= 0 && fields.size() - first < static_cast<std::size_t>(expected))
        fields.resize(first + static_cast<std::size_t>(expected));
    return static_cast<int>(fields.size() - first);
}

template <typename Char>
bool needsQuotes(std::basic_string_view<Char> field, Char separator, Char quote) {
    return std::any_of(field.begin(), field.end(),
                       [&](Char c) { return c == separator || c == quote || c == Char('\r') || c == Char('\n'); });
}

// The counterpart of undoubled: with a semicolon as separator, the field a"b;c is written as
// "a""b;c", and a field without special characters goes out unquoted.
template <typename Char>
Text<Char> quotedWhenNeeded(std::basic_string_view<Char> field, Char separator, Char quote) {
    if (!needsQuotes(field, separator, quote)) return Text<Char>(field);
    Text<Char> out(1, quote);
    for (Char c : field) {
        out.push_back(c);
        if (c == quote) out.push_back(quote);
    }
    out.push_back(quote);
    return out;
}

// The separator, quote and comment characters as 16-bit units: the byte
// widened with its sign, as the files always had them.
char16_t widened(char c) { return static_cast<char16_t>(static_cast<short>(static_cast<signed char>(c))); }

// Enough for finding the ASCII version mark. Units from 0x80 up become question marks, also in the
// version text that is returned.
std::string narrowed(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    return out;
}

}  // namespace

CCsvFile::CCsvFile(char separator, char quote)
    : m_cSeparator(separator), m_cQuote(quote), m_cInputSeparator(separator) {}

int CCsvFile::ParseLineA(std::string_view line, int expected, std::vector<std::string>& fields) const {
    if (line.empty()) return 0;
    const std::size_t first = fields.size();
    return fieldResult(parseFields<char>(line, m_cInputSeparator, m_cQuote, m_cComment, fields), expected, fields,
                       first);
}

int CCsvFile::ParseLineW(std::u16string_view line, int expected, std::vector<std::u16string>& fields) const {
    if (line.empty()) return kNoMemory;
    const std::size_t first = fields.size();
    return fieldResult(parseFields<char16_t>(line, widened(m_cInputSeparator), widened(m_cQuote), widened(m_cComment),
                                             fields),
                       expected, fields, first);
}

// Searches only the comment lines at the top of the file; a blank line or the first line of
// another kind ends the search. That line has then been read, so SeekToBegin is needed to see it
// again.
CString CCsvFile::ReadVersion() {
    const auto nextLine = [this](std::string& line) {
        if (m_bUnicode) {
            bool atEnd = false;
            line = narrowed(ReadLineW(&atEnd));
            return !atEnd;
        }
        CString text;
        if (!ReadString(text)) return false;
        line = text.GetString();
        return true;
    };
    std::string line;
    bool found = false;
    while (nextLine(line)) {
        if (line.find(kVersionMark) != std::string::npos) {
            found = true;
            break;
        }
        if (line.empty() || line.front() != m_cComment) break;
    }
    if (!found) return "";
    while (!line.empty() && line.back() == ',') line.pop_back();
    // The version is the text between the first and the second colon, blanks included: "# Version
    // ID: 3.1:x" gives " 3.1". Without a second colon it runs to the end of the line, from which
    // trailing commas are already gone.
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return "";
    const std::size_t second = line.find(':', colon + 1);
    return line.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1).c_str();
}

// Takes the character behind a header word of seven letters as the input separator: "Details;Name"
// has its semicolon at index 7. The position alone decides. The fields parsed here serve only to
// pass over blank and comment lines and are then dropped.
BOOL CCsvFile::DetectSeparatorA(int expected) {
    CString line;
    std::vector<std::string> fields;
    while (ReadString(line)) {
        fields.clear();
        if (ParseLineA(line.GetString(), expected, fields) == 0) continue;
        if (static_cast<std::size_t>(line.GetLength()) > kHeaderWord.size())
            m_cInputSeparator = line.GetString()[kHeaderWord.size()];
        return TRUE;
    }
    return FALSE;
}

int CCsvFile::DetectSeparatorW(int expected) {
    std::vector<std::u16string> fields;
    for (;;) {
        bool atEnd = false;
        const std::u16string line = ReadLineW(&atEnd);
        if (atEnd) return 0;
        fields.clear();
        if (ParseLineW(line, expected, fields) == 0) continue;
        // The separator is kept as a char, so only the low byte of the unit is taken.
        if (line.size() > kHeaderWord.size()) m_cInputSeparator = static_cast<char>(line[kHeaderWord.size()] & 0xFF);
        return 0;
    }
}

// Appends one record to fields and returns its field count, or 0 at the end of the file. m_nLines
// counts lines of the file, not records: a record spread over three lines adds 3.
int CCsvFile::ReadRecordA(CStringArray& fields, int expected) {
    CString line;
    while (ReadString(line)) {
        ++m_nLines;
        std::string text = line.GetString();
        std::vector<std::string> found;
        Ending ending = text.empty() ? Ending::Comment
                                     : parseFields<char>(text, m_cInputSeparator, m_cQuote, m_cComment, found);
        // A quoted field may hold line ends: it goes on in the next lines.
        while (ending == Ending::Open) {
            if (!ReadString(line)) {
                // The file ended inside a quoted field, so no further line can close it.
                ending = Ending::Broken;
                break;
            }
            ++m_nLines;
            text += '\n';
            text += line.GetString();
            // The joined text is parsed again from its start, so the fields of the earlier try
            // must go first. The line a;"b followed by c";d ends as three fields, the middle one
            // holding the line end.
            found.clear();
            ending = parseFields<char>(text, m_cInputSeparator, m_cQuote, m_cComment, found);
        }
        const int result = fieldResult(ending, expected, found, 0);
        if (result == 0) continue;
        for (const std::string& field : found) fields.Add(field.c_str());
        return result;
    }
    return 0;
}

int CCsvFile::ReadRecordW(std::vector<std::u16string>& fields, int expected) {
    const char16_t separator = widened(m_cInputSeparator), quote = widened(m_cQuote), comment = widened(m_cComment);
    for (;;) {
        bool atEnd = false;
        std::u16string text = ReadLineW(&atEnd);
        if (atEnd) return 0;
        ++m_nLines;
        // A blank line ends the reading here just as the end of the file does, while ReadRecordA
        // passes over it.
        if (text.empty()) return 0;
        std::vector<std::u16string> found;
        Ending ending = parseFields<char16_t>(text, separator, quote, comment, found);
        while (ending == Ending::Open) {
            const std::u16string next = ReadLineW(&atEnd);
            if (atEnd) {
                ending = Ending::Broken;
                break;
            }
            ++m_nLines;
            text += u'\n';
            text += next;
            found.clear();
            ending = parseFields<char16_t>(text, separator, quote, comment, found);
        }
        const int result = fieldResult(ending, expected, found, 0);
        if (result == 0) continue;
        fields.insert(fields.end(), found.begin(), found.end());
        return result;
    }
}

void CCsvFile::WriteRecordA(const CStringArray& fields) {
    std::string line;
    for (int i = 0; i < fields.GetSize(); ++i) {
        if (i > 0) line += m_cSeparator;
        line += quotedWhenNeeded<char>(fields[i].GetString(), m_cSeparator, m_cQuote);
    }
    // A text-mode read by the C runtime takes this character as the end of the file and would lose
    // the rest.
    std::replace(line.begin(), line.end(), kCtrlZ, '?');
    line += '\n';
    WriteString(line.c_str());
}

void CCsvFile::WriteRecordW(const std::vector<std::u16string>& fields) {
    const char16_t separator = widened(m_cSeparator), quote = widened(m_cQuote);
    std::u16string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += separator;
        line += quotedWhenNeeded<char16_t>(fields[i], separator, quote);
    }
    line += u'\n';
    WriteTextW(line);
}

void CCsvFile::WriteTextW(std::u16string_view text) { writeUnits(text); }

// The units read ahead belong to the old position; if they were kept, ReadLineW would return them
// before the first line.
void CCsvFile::SeekToBegin() {
    m_readBuffer.clear();
    m_readAt = 0;
    CStdioFileUC::SeekToBegin();
}

void CCsvFile::writeUnits(std::u16string_view text) {
    CFile* file = UnicodeFile();
    if (file == nullptr) return;
    std::vector<BYTE> bytes;
    bytes.reserve(text.size() * 2 + 16);
    const auto put = [&bytes](char16_t unit) {
        bytes.push_back(static_cast<BYTE>(unit & 0xFF));
        bytes.push_back(static_cast<BYTE>(unit >> 8));
    };
    // Each unit goes out low byte first, with \r put before each \n: the text "A\n" becomes the
    // bytes 41 00 0D 00 0A 00.
    for (char16_t unit : text) {
        if (unit == u'\n') put(u'\r');
        put(unit);
    }
    if (!bytes.empty()) file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Units come through a buffer: a file of many short lines is not read two
// bytes at a time. A last odd byte is no unit.
bool CCsvFile::readUnit(char16_t& unit) {
    if (m_readAt >= m_readBuffer.size()) {
        CFile* file = UnicodeFile();
        if (file == nullptr) return false;
        std::vector<BYTE> bytes(kReadChunk * 2);
        const UINT read = file->Read(bytes.data(), static_cast<UINT>(bytes.size()));
        // Two bytes make a unit, so a read of 0 or 1 bytes leaves the buffer empty, which counts
        // as the end of the file.
        m_readBuffer.resize(read / 2);
        for (std::size_t i = 0; i < m_readBuffer.size(); ++i)
            m_readBuffer[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        m_readAt = 0;
        if (m_readBuffer.empty()) return false;
    }
    unit = m_readBuffer[m_readAt++];
    return true;
}

// atEnd is set only when not a single unit could be read. An empty line, and a last line without
// \n, are therefore still returned as lines.
std::u16string CCsvFile::ReadLineW(bool* atEnd) {
    std::u16string line;
    bool any = false;
    char16_t unit = 0;
    while (readUnit(unit)) {
        any = true;
        if (unit == u'\n') {
            if (!line.empty() && line.back() == u'\r') line.pop_back();
            break;
        }
        // Drops the byte order mark, whether it stands at the start of the file or further in.
        if (unit != 0xFEFF) line.push_back(unit);
    }
    if (atEnd != nullptr) *atEnd = !any;
    return line;
}
