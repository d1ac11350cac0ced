/*
 * Implements a string kept in one zero-terminated heap block that text_ owns and that is not null
 * once construction is done. No length is stored: GetLength counts up to the terminator, so every
 * change must leave one in place. Operations that may lengthen the text build a new block, while
 * case changes, trimming and single-character edits work in the old one. Character searches and
 * case changes step with charSize, so the second byte of a double-byte character is not taken for
 * a character; positions and counts are in bytes.
 */
#include "TString.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>

#include "afx/PrintfDialect.h"
#include "win32/codepage.h"

namespace {

char* newBlock(size_t size) {
    char* block = new char[size];
    // Zero filling terminates the text wherever the copied bytes end.
    std::memset(block, 0, size);
    return block;
}

// Bytes of the character that starts at p: 2 for a lead byte followed by its trail byte.
int charSize(const char* p) {
    // A lead byte right before the terminator counts as one byte, so a walk cannot step over the
    // end.
    return (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1] != '\0') ? 2 : 1;
}

bool isSpace(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

char asciiUpper(char ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

char asciiLower(char ch) {
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// True when the character at p (of size bytes) is one of the characters of set.
bool inSet(const char* p, int size, const char* set) {
    if (set == nullptr) return false;
    for (const char* s = set; *s != '\0'; s += charSize(s)) {
        if (charSize(s) == size && std::memcmp(s, p, static_cast<size_t>(size)) == 0) return true;
    }
    return false;
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

} // namespace

TString::TString() : text_(newBlock(1)) {}

TString::TString(const char* text) : text_(nullptr) {
    assign(text, text == nullptr ? 0 : static_cast<int>(std::strlen(text)));
}

TString::TString(const TString& other) : text_(nullptr) {
    assign(other.text_, other.GetLength());
}

TString::TString(char ch, int count) : text_(newBlock(static_cast<size_t>(std::max(count, 0)) + 1)) {
    if (count > 0) std::memset(text_, ch, static_cast<size_t>(count));
}

TString::~TString() {
    delete[] text_;
}

void TString::assign(const char* text, int length) {
    // The new block is filled before the old one is freed, so text may point into this string's
    // own block.
    char* block = newBlock(static_cast<size_t>(length) + 1);
    if (length > 0) std::memcpy(block, text, static_cast<size_t>(length));
    delete[] text_;
    text_ = block;
}

int TString::GetLength() const {
    return static_cast<int>(std::strlen(text_));
}

bool TString::IsEmpty() const {
    return text_[0] == '\0';
}

char TString::GetAt(int index) const {
    return (index >= 0 && index < GetLength()) ? text_[index] : '\0';
}

void TString::SetAt(int index, char ch) {
    // The range check protects the terminator; writing a zero byte shortens the text.
    if (index >= 0 && index < GetLength()) text_[index] = ch;
}

void TString::Empty() {
    text_[0] = '\0';
}

// Returns a block with room for count bytes plus the terminator. Text beyond count is cut off, and
// the pointer holds until a call that replaces the block.
char* TString::GetBuffer(int count) {
    count = std::max(count, 0);
    const int keep = std::min(GetLength(), count);
    char* block = newBlock(static_cast<size_t>(count) + 1);
    std::memcpy(block, text_, static_cast<size_t>(keep));
    delete[] text_;
    text_ = block;
    return text_;
}

TString& TString::operator=(const char* text) {
    if (text != text_) assign(text, text == nullptr ? 0 : static_cast<int>(std::strlen(text)));
    return *this;
}

TString& TString::operator=(const TString& other) {
    if (&other != this) assign(other.text_, other.GetLength());
    return *this;
}

TString& TString::operator+=(const char* text) {
    if (text == nullptr) return *this;
    std::string joined(text_);
    joined += text;
    assign(joined.data(), static_cast<int>(joined.size()));
    return *this;
}

TString& TString::operator+=(const TString& other) {
    return *this += std::string(other.text_).c_str();
}

TString& TString::operator+=(char ch) {
    const char text[2] = {ch, '\0'};
    return *this += text;
}

void TString::MakeUpper() {
    for (char* p = text_; *p != '\0';) {
        const int size = charSize(p);
        // A trail byte can have the value of a letter, and changing it would turn the character
        // into another.
        if (size == 1) *p = asciiUpper(*p);
        p += size;
    }
}

void TString::MakeLower() {
    for (char* p = text_; *p != '\0';) {
        const int size = charSize(p);
        if (size == 1) *p = asciiLower(*p);
        p += size;
    }
}

void TString::MakeReverse() {
    // Reverse the bytes, then put each double-byte character back in order.
    const int length = GetLength();
    std::string reversed;
    reversed.reserve(static_cast<size_t>(length));
    for (const char* p = text_; *p != '\0';) {
        const int size = charSize(p);
        // Putting each whole character in front reverses their order but not their bytes; the
        // total size is unchanged, so the copy back fits.
        reversed.insert(0, p, static_cast<size_t>(size));
        p += size;
    }
    std::memcpy(text_, reversed.data(), reversed.size());
}

void TString::TrimLeft() {
    const char* p = text_;
    while (isSpace(*p)) ++p;
    // The ranges overlap, hence memmove; the + 1 brings the terminator along.
    std::memmove(text_, p, std::strlen(p) + 1);
}

void TString::TrimRight() {
    // The last character that is not white space; trail bytes never count as space.
    char* end = text_;
    // The walk runs forwards because a trail byte cannot be told apart from the end. For "a b  "
    // end moves to 1, then to 3, and stays there.
    for (char* p = text_; *p != '\0';) {
        const int size = charSize(p);
        p += size;
        if (size > 1 || !isSpace(p[-1])) end = p;
    }
    *end = '\0';
}

int TString::Find(char ch, int start) const {
    start = std::max(start, 0);
    if (start >= GetLength()) return -1;
    for (const char* p = text_ + start; *p != '\0'; p += charSize(p)) {
        // Checked at character starts only, so start must be one: in Shift-JIS a trail byte can
        // equal a backslash, and such a byte is not reported.
        if (*p == ch) return static_cast<int>(p - text_);
    }
    return -1;
}

int TString::Find(const char* text, int start) const {
    start = std::max(start, 0);
    if (text == nullptr || start > GetLength()) return -1;
    const size_t size = std::strlen(text);
    for (const char* p = text_ + start;; p += charSize(p)) {
        // Comparing before the end test lets an empty text match at the very end: searching "abc"
        // from 3 gives 3.
        if (std::strncmp(p, text, size) == 0) return static_cast<int>(p - text_);
        if (*p == '\0') return -1;
    }
}

int TString::FindOneOf(const char* set) const {
    for (const char* p = text_; *p != '\0'; p += charSize(p)) {
        if (inSet(p, charSize(p), set)) return static_cast<int>(p - text_);
    }
    return -1;
}

TString TString::Mid(int first) const {
    return Mid(first, GetLength());
}

TString TString::Mid(int first, int count) const {
    const int length = GetLength();
    first = std::clamp(first, 0, length);
    // For "hello", Mid(3, 10) clamps count to 5 - 3 = 2 and gives "lo".
    count = std::clamp(count, 0, length - first);
    TString result;
    result.assign(text_ + first, count);
    return result;
}

TString TString::Left(int count) const {
    return Mid(0, count);
}

TString TString::Right(int count) const {
    const int length = GetLength();
    count = std::clamp(count, 0, length);
    return Mid(length - count, count);
}

TString TString::SpanIncluding(const char* set) const {
    const char* p = text_;
    while (*p != '\0' && inSet(p, charSize(p), set)) p += charSize(p);
    return Left(static_cast<int>(p - text_));
}

TString TString::SpanExcluding(const char* set) const {
    return Left(FindOneOf(set) < 0 ? GetLength() : FindOneOf(set));
}

int TString::Compare(const char* other) const {
    return sign(std::strcmp(text_, other == nullptr ? "" : other));
}

int TString::CompareNoCase(const char* other) const {
    const char* a = text_;
    const char* b = other == nullptr ? "" : other;
    while (true) {
        const int sizeA = *a == '\0' ? 0 : charSize(a);
        const int sizeB = *b == '\0' ? 0 : charSize(b);
        // A text that ends first sorts first: "abc" against "abcd" gives sign(0 - 1) = -1.
        if (sizeA == 0 || sizeB == 0) return sign(sizeA - sizeB);
        // Single bytes compare without case; double-byte characters by their bytes.
        const int ca = static_cast<unsigned char>(sizeA == 1 ? asciiLower(*a) : *a);
        // Folding to lower case puts an underscore (95) before b (98), though it follows B (66).
        const int cb = static_cast<unsigned char>(sizeB == 1 ? asciiLower(*b) : *b);
        if (ca != cb) return sign(ca - cb);
        // The same first byte with different sizes means that one text ends in a lead byte without
        // its trail byte.
        if (sizeA != sizeB) return sign(sizeA - sizeB);
        if (sizeA == 2 && a[1] != b[1]) return sign(static_cast<unsigned char>(a[1]) - static_cast<unsigned char>(b[1]));
        a += sizeA;
        b += sizeB;
    }
}

// The library runs in the C locale, whose collation is byte order.
int TString::Collate(const char* other) const {
    return Compare(other);
}

void TString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Formatting finishes before assign frees the old block, so an argument may be this string's
    // own text.
    const std::string text = afx::formatWindowsPrintf(format == nullptr ? "" : format, args);
    va_end(args);
    assign(text.data(), static_cast<int>(text.size()));
}

int TString::Replace(char oldCh, char newCh) {
    if (oldCh == newCh) return 0;
    int count = 0;
    for (char* p = text_; *p != '\0'; p += charSize(p)) {
        if (*p == oldCh) {
            *p = newCh;
            ++count;
        }
    }
    return count;
}

int TString::Replace(const char* oldText, const char* newText) {
    if (oldText == nullptr || *oldText == '\0') return 0;
    const std::string from(oldText);
    const std::string to(newText == nullptr ? "" : newText);
    const std::string source(text_);
    std::string result;
    int count = 0;
    size_t pos = 0;
    // The search resumes after each hit in the unchanged source, so inserted text is not replaced
    // again: "aa" with a replaced by ab gives "abab" and a count of 2.
    for (size_t hit; (hit = source.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        result.append(source, pos, hit - pos);
        result += to;
        ++count;
    }
    if (count == 0) return 0;
    result.append(source, pos);
    assign(result.data(), static_cast<int>(result.size()));
    return count;
}
