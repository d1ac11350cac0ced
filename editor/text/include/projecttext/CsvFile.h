// CCsvFile: the comma-separated text files in which the editor exchanges the
// project's texts with translators and spreadsheet programs, in either
// encoding of CStdioFileUC. A record is a line of fields split by the
// separator; a field that begins with the quote character is quoted (two
// quotes stand for one, the separator and line ends are ordinary characters
// in it, so it may run over several lines); "#" starts a comment line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pavimotext_export.h"
#include "afx/TypedArrays.h"
#include "projecttext/StdioFileUC.h"

class PAVIMOTEXT_EXPORT CCsvFile : public CStdioFileUC {
public:
    // Results of the parsers and record readers beside a field count.
    static constexpr int kNoMemory = -1;
    static constexpr int kBrokenQuote = -2;

    // The separator and quote character of the panel display model; the
    // input separator starts as the separator until a header row names one.
    explicit CCsvFile(char separator = ';', char quote = '"');

    char GetSeparator() const { return m_cSeparator; }
    void SetSeparator(char separator) { m_cSeparator = separator; }
    char GetInputSeparator() const { return m_cInputSeparator; }
    // Lines the record readers consumed.
    int GetLineCount() const { return m_nLines; }

    // From the current position: the text between the first and second ":"
    // of the "# Version ID" line among the leading comment lines (trailing
    // "," removed); empty when a data line comes first.
    CString ReadVersion();
    // The input separator becomes the character after "Details" in the first
    // line that is not a comment (or empty); a shorter line keeps it.
    BOOL DetectSeparatorA(int expected);
    int DetectSeparatorW(int expected);

    // One line into fields (appended): their number, filled up to `expected`
    // (-1: no count); 0 for a comment line and, in ANSI, an empty line; in
    // UTF-16 an empty line gives kNoMemory's -1 as the end of the records;
    // kBrokenQuote for a quote in an unquoted field or a quoted field left
    // open.
    int ParseLineA(std::string_view line, int expected, std::vector<std::string>& fields) const;
    int ParseLineW(std::u16string_view line, int expected, std::vector<std::u16string>& fields) const;

    // The next record: its field count (fields appended), 0 at the end of
    // the file (and, in UTF-16, at an empty line), kBrokenQuote when a quote
    // is broken or a quoted field is not closed before the end of the file;
    // the fields found before the fault are appended then.
    int ReadRecordA(CStringArray& fields, int expected);
    int ReadRecordW(std::vector<std::u16string>& fields, int expected);
    // Fields holding the separator, the quote, CR or LF are written quoted.
    void WriteRecordA(const CStringArray& fields);
    void WriteRecordW(const std::vector<std::u16string>& fields);

    // One UTF-16 line without its end (the mark and the CR of a CR LF
    // dropped); `atEnd` is set when the file ended before any unit.
    std::u16string ReadLineW(bool* atEnd = nullptr);
    // Units as they are, each LF preceded by CR.
    void WriteTextW(std::u16string_view text);
    // Back to the start, the units read ahead dropped.
    void SeekToBegin();

private:
    bool readUnit(char16_t& unit);
    void writeUnits(std::u16string_view text);

    int m_nLines = 0;
    char m_cSeparator;
    char m_cComment = '#';
    char m_cQuote;
    char m_cInputSeparator;
    std::vector<char16_t> m_readBuffer;
    std::size_t m_readAt = 0;
};
