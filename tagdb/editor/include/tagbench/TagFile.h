// The tag files the editor exchanges with other tools: the column codes of
// a tag row, the two 15-slot column lists of the dictionary manager, the
// separator a file's extension asks for, and the reader of delimited text.
#pragma once

#include <array>
#include <string_view>

#include "tagbench_export.h"
#include "afx/CStdioFile.h"
#include "afx/CString.h"
#include "afx/TypedArrays.h"
#include "tagbench/TagStrings.h"

// Slot n of an export list is the code of column n of every written row;
// slot n of an import list the code of source column n; -1 is an empty slot.
constexpr int kColumnSlots = 15;
using ColumnList = std::array<int, kColumnSlots>;
constexpr int kNoColumn = -1;

// The slots before the first empty one (all 15 when none is empty).
TAGBENCH_EXPORT int UsedColumnCount(const ColumnList& list);
TAGBENCH_EXPORT ColumnList EmptyColumnList();
// "GRP", "TAG", "LAS", "DAT", "CMT", "SKP" for the codes 0 to 5; empty for
// any other code.
TAGBENCH_EXPORT std::string_view ShortCodeOf(int code);
// The code of a short code; a token that is none of the six is a skipped
// column.
TAGBENCH_EXPORT int CodeOfShortCode(std::string_view token);

// The CSV semicolon choice of the file dialogs: ';' instead of ',' for
// files with the extension CSV, in reading and in writing.
TAGBENCH_EXPORT bool CsvSemicolonChoice();
TAGBENCH_EXPORT void SetCsvSemicolonChoice(bool semicolon);

// The extension of a path without its point ("" when there is none).
CString FileExtension(const CString& path);
// Writing: a tab for TXT, ',' or ';' for CSV, a space for any other file.
TAGBENCH_EXPORT char ExportSeparatorFor(const CString& path);
// Reading: as writing, except that any other extension keeps ';'.
TAGBENCH_EXPORT char ImportSeparatorFor(const CString& path);

// Delimited text read record by record: a record is one line of fields
// split by the separator; a field that begins with the quote character runs
// to a quote followed by the separator or the line's end, two quotes in it
// standing for one.
class TAGBENCH_EXPORT CCsvFile : public CStdioFile {
public:
    static constexpr int kBrokenLine = -1;

    void SetSeparator(char separator) { m_cSeparator = separator; }
    char GetSeparator() const { return m_cSeparator; }
    // Lines that begin with it are skipped by ReadRecord; 0 skips none.
    void SetCommentChar(char comment) { m_cComment = comment; }
    int GetLineCount() const { return m_nLines; }

    // Reads and drops up to `count` lines, stopping at the end of the file.
    void SkipLines(int count);
    // The next record into `fields` (emptied first): its field count, 0 at
    // the end of the file, kBrokenLine for broken quoting, `fields` then
    // holding the fields completed before the fault.
    int ReadRecord(CStringArray& fields);
    // One line into fields, as ReadRecord splits it.
    int ParseLine(std::string_view line, CStringArray& fields) const;

private:
    bool readLine();

    int m_nLines = 0;
    CString m_strLine;
    char m_cSeparator = ';';
    char m_cComment = 0;
    char m_cQuote = '"';
};

// A field as the reader takes it back: quoted, with its quotes doubled,
// when it holds the separator, the quote or a line break; else unchanged.
TAGBENCH_EXPORT CString QuoteTagField(const CString& field, char separator);
