/*
 * Collects XML text in one growing heap block. Each append makes room, copies its bytes and then
 * moves the length, the write position and the column together. The column decides when a text
 * starts on a new line.
 */
#include "XMLBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace {

constexpr int32_t kGrowthStep = 1024;

} // namespace

XMLBuffer::~XMLBuffer() {
    std::free(text_);
}

void XMLBuffer::makeRoom(int32_t size) {
    // Added in 64 bits, so a sum past the 32-bit range reaches the length check instead of
    // wrapping.
    const int64_t needed = static_cast<int64_t>(written_) + size;
    // Equality also grows: 1024 needed bytes give growth 2 and capacity 2048.
    if (needed < capacity_) return;
    // The capacity becomes the next whole multiple of the step above what is needed.
    const int64_t growth = needed / kGrowthStep + 1;
    if (growth * kGrowthStep >= std::numeric_limits<int32_t>::max()) throw std::length_error("XML text too long");
    const int32_t capacity = static_cast<int32_t>(growth * kGrowthStep);
    // One byte more than the capacity keeps a zero after the text.
    const size_t wanted = static_cast<size_t>(capacity) + 1;
    if (wanted > allocated_) {
        const size_t size = std::max(wanted, allocated_ * 2);
        char* block = static_cast<char*>(std::realloc(text_, size));
        // A failed realloc leaves the old block valid and still owned by text_.
        if (block == nullptr) throw std::bad_alloc();
        // Everything past the written text reads as zeros; the older bytes already do.
        std::memset(block + allocated_, 0, size - allocated_);
        text_ = block;
        allocated_ = size;
    }
    capacity_ = capacity;
    growthCount_ = static_cast<int32_t>(growth);
}

void XMLBuffer::append(const char* text) {
    append(text, static_cast<int32_t>(std::strlen(text)));
}

void XMLBuffer::append(const char* text, int32_t size) {
    // Texts of up to three bytes, such as "/>", stay on their line.
    if (size > 3 && static_cast<int64_t>(column_) + size > wrapColumn_) {
        newLine();
        writeIndent();
        appendChar('\t');
    }
    makeRoom(size);
    std::memcpy(text_ + written_, text, static_cast<size_t>(size));
    length_ += size;
    written_ += size;
    column_ += size;
}

void XMLBuffer::appendChar(char ch) {
    makeRoom(1);
    text_[written_] = ch;
    ++length_;
    ++written_;
    ++column_;
}

void XMLBuffer::newLine() {
    appendChar('\n');
    column_ = 0;
}

void XMLBuffer::writeIndent() {
    for (int level = 0; level < indentLevel_; ++level) appendChar('\t');
}
