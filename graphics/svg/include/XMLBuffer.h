// XMLBuffer: collects the XML text of a tree before it goes to a file.
//
// The text grows in 1024-byte steps. A text longer than 3 bytes that would pass
// the wrap column starts a new line indented one tab deeper than the current
// level, so long attribute lists stay readable; shorter texts ("<", "/>")
// stay where they fall.
#pragma once
#include "msvg_export.h"

#include <cstddef>
#include <cstdint>

class MSVG_EXPORT XMLBuffer {
public:
    XMLBuffer() = default;
    XMLBuffer(const XMLBuffer&) = delete;
    XMLBuffer& operator=(const XMLBuffer&) = delete;
    virtual ~XMLBuffer();

    // Appends a text, starting a new line first when it would pass the wrap column.
    void append(const char* text);
    void append(const char* text, int32_t size);
    // Appends one character (a space, a tab or a line feed) where it falls.
    void appendChar(char ch);
    void newLine();
    // One tab for each indent level.
    void writeIndent();
    void indent() { ++indentLevel_; }
    void outdent() { --indentLevel_; }

    // Null until the first write; NUL-terminated after it.
    const char* getText() const { return text_; }
    int32_t getLength() const { return length_; }
    int32_t getCapacity() const { return capacity_; }
    int32_t getGrowthCount() const { return growthCount_; }
    int32_t getColumn() const { return column_; }
    int32_t getIndentLevel() const { return indentLevel_; }

private:
    // Grows the block until size more bytes fit; throws std::length_error past 2 GB.
    void makeRoom(int32_t size);

    char* text_ = nullptr;
    int32_t length_ = 0;
    int32_t capacity_ = 0;
    int32_t written_ = 0;
    // 32-bit, so that neither a text past 32 MB nor a line or a nesting deeper
    // than 32767 wraps the counts round.
    int32_t indentLevel_ = 0;
    int32_t growthCount_ = 0;
    int32_t column_ = 0;
    int32_t wrapColumn_ = 100;
    // Bytes the block really holds: it grows by doubling, so that a large text is
    // not copied once for every 1024 bytes; the capacity above keeps its steps.
    size_t allocated_ = 0;
};
