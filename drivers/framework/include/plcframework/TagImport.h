// The framework side of the controller tag import: the tag block that the
// families' parsers fill, their line scanner, the question a parser asks
// about a tag it cannot take, and the soft-PLC family's name cache.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "sP32TAG.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

namespace plc {

// The longest group or tag name text stored in a record (a terminator follows).
inline constexpr std::size_t kTagTextLength = 254;
// Room for the data format name, terminator included.
inline constexpr int kTagFormatNameSize = 40;
// The filter text of the tag file dialog.
inline constexpr UINT kTagFileFilterString = 2519;

// Grows the block (heap memory that the caller frees with std::free) by one
// zero-filled record holding the group text, the tag name, the address text
// and the format name of the address, and counts it. On failure it answers
// null and the block and the count stay as they were.
sP32TAG* AppendTagRecord(sP32TAG* block, LONG& count, const uPLCADR& address, const uPLCSETUP* setup,
                         const char* group, const char* name);

// Moves the cursor past the end of its line (CR, LF or NUL). At a NUL it
// stays there and answers 0; past a line break (CR LF and LF CR count as
// one) it answers 1 unless the text ends there.
int SkipToNextLine(const char** cursor);

// What the parser does with a tag it cannot take.
enum ImportAnswer : int { kImportSkip = 1, kImportSkipAll = 2, kImportAbort = 3 };

// Asks about the tag (its text goes into control 1003 of the question
// dialog, template 101 or 103). Any other ending of the dialog aborts.
int AskImportQuestion(HWND owner, UINT templateId, const std::string& message);

// The soft-PLC family's cache of variable names by id, used to build the
// qualified names of tags from their parents' ids. Names keep at most 39
// characters. Each parse starts with an empty cache and clears it at its end.
class TagNameCache {
public:
    TagNameCache();
    ~TagNameCache();
    TagNameCache(const TagNameCache&) = delete;
    TagNameCache& operator=(const TagNameCache&) = delete;

    // One entry of the parser's variable table: its id and its name.
    struct Variable {
        WORD id;
        const char* name;
    };
    // The cached name of the id; else the name of the first table entry
    // with the id, which is then cached. Empty when neither knows the id.
    std::string Lookup(DWORD id, std::span<const Variable> table);
    // Adds the name unless the id is cached already.
    void Add(DWORD id, const char* name);
    void Clear();

private:
    struct Node;
    std::unique_ptr<Node> head_;
};

}  // namespace plc
