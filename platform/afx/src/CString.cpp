/*
 * Implements the Windows string class over one std::string, text_. Mid, Insert, Delete and their
 * relatives clamp positions and counts to the text, while GetAt and SetAt throw on a bad index.
 * Wide text is converted to the ANSI code page on the way in, and resource strings are looked up
 * through the modules in AfxResourceSearchOrder. The comparison operators all rest on Compare.
 * GetBuffer and GetBufferSetLength lend out the storage itself, and ReleaseBuffer then sets the
 * length to match what the caller wrote.
 */
#include "afx/CString.h"

#include <algorithm>
#include <cstring>

#include "afx/Exceptions.h"
#include "afx/PrintfDialect.h"
#include "win32/codepage.h"

#include "win32/resources.h"
#include "afx/SubString.h"

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed. Plain
// comparisons keep the result free of the locale and leave bytes above 127 alone, even where char
// is signed.
bool isSpace(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// Changes A to Z and nothing else, so the bytes of accented or multi-byte characters pass through
// unaltered.
char asciiLower(char ch) {
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

char asciiUpper(char ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// Reduces a difference to -1, 0 or 1, since strcmp promises no more than the sign.
int sign(int value) {
    return (value > 0) - (value < 0);
}

std::string wideToAnsi(const WCHAR* wide) {
    if (wide == nullptr) return {};
    // The length -1 makes the count include the terminator: "abc" needs 4, and the result is cut
    // back to 3. A count of 1 is an empty text and 0 is a failure.
    const int needed = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 1) return {};
    std::string result(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, result.data(), needed, nullptr, nullptr);
    result.resize(static_cast<size_t>(needed - 1));
    return result;
}

std::string loadStringOf(HINSTANCE module, UINT id) {
    // Grow the buffer while the text fills it, so long strings are not cut.
    for (int size = 256; size <= 65536; size *= 2) {
        std::string buffer(static_cast<size_t>(size), '\0');
        const int copied = ::LoadString(module, id, buffer.data(), size);
        if (copied <= 0) return {};
        // A count of size - 1 may mean the text was cut: 255 from a 256-byte buffer is tried again
        // with 512, while 254 is accepted.
        if (copied < size - 1) {
            buffer.resize(static_cast<size_t>(copied));
            return buffer;
        }
    }
    // Reached when the text fills even the largest buffer; it is then treated as not found.
    return {};
}

// A library's strings are found through the host as its own are.
std::string loadResourceString(UINT id) {
    for (HINSTANCE module : AfxResourceSearchOrder())
        if (std::string text = loadStringOf(module, id); !text.empty()) return text;
    return {};
}

} // namespace

CString::CString(const char* text) {
    // A small integer passed as a pointer is a string resource id and must be recognised before
    // anything reads through it. Null is ruled out first because it would also pass as an id. An
    // id that is not found leaves the string empty.
    if (text != nullptr && IS_INTRESOURCE(text)) {
        LoadString(LOWORD(text));
    } else if (text != nullptr) {
        text_ = text;
    }
}

CString::CString(const char* text, int length) {
    // Takes length bytes as they are, zero bytes included, so the source needs no terminator but
    // must really hold that many.
    if (text != nullptr && length > 0) text_.assign(text, static_cast<size_t>(length));
}

CString::CString(char ch, int repeat) {
    if (repeat > 0) text_.assign(static_cast<size_t>(repeat), ch);
}

CString::CString(const WCHAR* wide) : text_(wideToAnsi(wide)) {}

CString& CString::operator=(const char* text) {
    if (text == nullptr) {
        text_.clear();
    } else {
        text_ = text;  // std::string handles assignment from its own bytes
    }
    return *this;
}

CString& CString::operator=(char ch) {
    text_.assign(1, ch);
    return *this;
}

CString& CString::operator=(const WCHAR* wide) {
    text_ = wideToAnsi(wide);
    return *this;
}

// Asks for the memory to be given back too, which clear alone does not do.
void CString::Empty() {
    text_.clear();
    text_.shrink_to_fit();
}

char CString::GetAt(int index) const {
    // An index equal to the length is refused, so the terminator cannot be read or overwritten
    // this way.
    if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
    return text_[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch) {
    if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
    text_[static_cast<size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& other) {
    text_ += other.text_;
    return *this;
}

CString& CString::operator+=(const char* text) {
    if (text != nullptr) text_ += text;
    return *this;
}

CString& CString::operator+=(char ch) {
    text_ += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b) { return CString(a) += b; }
CString operator+(const CString& a, const char* b) { return CString(a) += b; }
// Going through string_view takes the pointer as text, without the resource id test of the const
// char* constructor.
CString operator+(const char* a, const CString& b) { return CString(std::string_view(a ? a : "")) += b; }
CString operator+(const CString& a, char b) { return CString(a) += b; }
CString operator+(char a, const CString& b) { return CString(a, 1) += b; }

// Null compares as an empty text. strcmp stops at the first zero byte, so anything stored after
// one plays no part.
int CString::Compare(const char* other) const {
    return sign(std::strcmp(text_.c_str(), other ? other : ""));
}

int CString::CompareNoCase(const char* other) const {
    const auto* a = reinterpret_cast<const unsigned char*>(text_.c_str());
    const auto* b = reinterpret_cast<const unsigned char*>(other ? other : "");
    for (;; ++a, ++b) {
        // Bytes are compared as unsigned, so those above 127 sort after ASCII as they do in
        // strcmp.
        const int ca = static_cast<unsigned char>(asciiLower(static_cast<char>(*a)));
        const int cb = static_cast<unsigned char>(asciiLower(static_cast<char>(*b)));
        // One test covers both ends: the terminator of a shorter text differs from the other's
        // character, and two zeros mean the texts are equal.
        if (ca != cb || ca == 0) return sign(ca - cb);
    }
}

// Collation follows the C locale, which is byte order.
int CString::Collate(const char* other) const { return Compare(other); }

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    // first must be clamped before count, whose limit depends on it. On "hello", Mid(3, 10) gives
    // "lo", and Mid(9, 1) starts at 5 and gives an empty string.
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(std::string_view(text_).substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    // On "hello", Right(2) becomes Mid(3, 2), which is "lo".
    return Mid(GetLength() - count, count);
}

// Returns the leading run made up of characters in the set. A null set gives an empty result here,
// but the whole text in SpanExcluding.
CString CString::SpanIncluding(const char* charSet) const {
    return Left(static_cast<int>(std::strspn(text_.c_str(), charSet ? charSet : "")));
}

CString CString::SpanExcluding(const char* charSet) const {
    return Left(static_cast<int>(std::strcspn(text_.c_str(), charSet ? charSet : "")));
}

void CString::MakeUpper() { std::transform(text_.begin(), text_.end(), text_.begin(), asciiUpper); }
void CString::MakeLower() { std::transform(text_.begin(), text_.end(), text_.begin(), asciiLower); }
void CString::MakeReverse() { std::reverse(text_.begin(), text_.end()); }

int CString::Replace(char oldCh, char newCh) {
    // Returns 0 even if the character occurs, since nothing would change.
    if (oldCh == newCh) return 0;
    int count = 0;
    for (char& ch : text_) {
        if (ch == oldCh) {
            ch = newCh;
            ++count;
        }
    }
    return count;
}

// The result is built separately and text_ is replaced at the end, so either argument may point
// into this string's own text.
int CString::Replace(const char* oldText, const char* newText) {
    const std::string_view from(oldText ? oldText : "");
    const std::string_view to(newText ? newText : "");
    if (from.empty()) return 0;
    std::string result;
    int count = 0;
    size_t pos = 0;
    // The search goes on after each match in the old text, so inserted text is not searched again.
    // Replacing "aa" with "a" in "aaa" finds one match and gives "aa", and replacing "a" with "aa"
    // still comes to an end.
    for (size_t hit; (hit = text_.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        result.append(text_, pos, hit - pos);
        result.append(to);
        ++count;
    }
    if (count == 0) return 0;
    result.append(text_, pos);
    text_ = std::move(result);
    return count;
}

int CString::Remove(char ch) {
    const auto removed = std::erase(text_, ch);
    return static_cast<int>(removed);
}

int CString::Insert(int index, char ch) {
    // An index past the end appends and a negative one inserts at the front.
    index = std::clamp(index, 0, GetLength());
    text_.insert(static_cast<size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text) {
    index = std::clamp(index, 0, GetLength());
    if (text != nullptr) text_.insert(static_cast<size_t>(index), text);
    return GetLength();
}

int CString::Delete(int index, int count) {
    index = std::clamp(index, 0, GetLength());
    // Limiting count to what follows index lets a caller pass a huge count to cut off the tail.
    count = std::clamp(count, 0, GetLength() - index);
    text_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

void CString::TrimLeft() {
    const auto first = std::find_if_not(text_.begin(), text_.end(), isSpace);
    text_.erase(text_.begin(), first);
}

void CString::TrimLeft(char target) {
    // When every character is the target the search returns npos, which min turns into the full
    // length, so the string ends up empty.
    text_.erase(0, std::min(text_.find_first_not_of(target), text_.size()));
}

void CString::TrimLeft(const char* targets) {
    if (targets == nullptr) return;
    text_.erase(0, std::min(text_.find_first_not_of(targets), text_.size()));
}

void CString::TrimRight() {
    const auto last = std::find_if_not(text_.rbegin(), text_.rend(), isSpace);
    // base() points just after the last character to keep. For "ab  " that is position 2; for a
    // blank string it is the beginning, so all of it goes.
    text_.erase(last.base(), text_.end());
}

void CString::TrimRight(char target) {
    const size_t keep = text_.find_last_not_of(target);
    // npos means no character is worth keeping, so the erase starts at 0.
    text_.erase(keep == std::string::npos ? 0 : keep + 1);
}

void CString::TrimRight(const char* targets) {
    if (targets == nullptr) return;
    const size_t keep = text_.find_last_not_of(targets);
    text_.erase(keep == std::string::npos ? 0 : keep + 1);
}

int CString::Find(char ch, int start) const {
    if (start < 0 || start >= GetLength()) return -1;
    const size_t hit = text_.find(ch, static_cast<size_t>(start));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(const char* sub, int start) const {
    // start may equal the length here, unlike in the search for one character, because an empty
    // sub matches at the very end: Find("", 3) on "abc" gives 3.
    if (sub == nullptr || start < 0 || start > GetLength()) return -1;
    const size_t hit = text_.find(sub, static_cast<size_t>(start));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::ReverseFind(char ch) const {
    const size_t hit = text_.rfind(ch);
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::FindOneOf(const char* charSet) const {
    if (charSet == nullptr) return -1;
    const size_t hit = text_.find_first_of(charSet);
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::Format(UINT formatId, ...) {
    // An id that is not found gives an empty format string, not an error.
    const std::string format = loadResourceString(formatId);
    va_list args;
    va_start(args, formatId);
    FormatV(format.c_str(), args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
    // The formatted text is complete before it replaces text_, so an argument may point into this
    // string's old contents.
    text_ = afx::formatWindowsPrintf(format, args);
}

void CString::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::AppendFormatV(const char* format, va_list args) {
    text_ += afx::formatWindowsPrintf(format, args);
}

// Makes room by lengthening the text itself with zero bytes, so after GetBuffer(100) on "abc" the
// length is 100 until ReleaseBuffer is called. The pointer holds only until the string is next
// changed.
char* CString::GetBuffer(int minLength) {
    if (minLength > GetLength()) text_.resize(static_cast<size_t>(minLength));
    return text_.data();
}

// Sets the length exactly, cutting or padding with zero bytes; a negative length counts as 0.
char* CString::GetBufferSetLength(int length) {
    text_.resize(static_cast<size_t>(std::max(length, 0)));
    return text_.data();
}

// A negative newLength means up to the first zero byte, or the whole buffer if there is none. A
// given length can shorten the text but not extend it, so "abc" put into a buffer of 100 ends up
// with length 3.
void CString::ReleaseBuffer(int newLength) {
    // The caller may have written a shorter, terminated text into the buffer.
    const size_t length = newLength < 0 ? strnlen(text_.c_str(), text_.size())
                                        : std::min(static_cast<size_t>(newLength), text_.size());
    text_.resize(length);
}

BOOL CString::LoadString(UINT id) {
    text_ = loadResourceString(id);
    // A failed load has already wiped the earlier text. A resource that is itself empty also gives
    // FALSE.
    return text_.empty() ? FALSE : TRUE;
}

// Equality through Compare means that a null pointer equals an empty string.
bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
bool operator!=(const char* a, const CString& b) { return b.Compare(a) != 0; }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
// With the plain text on the left the operands are swapped, so the test is turned round: a < b is
// asked as b > a.
bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }

// Picks the field with the given zero-based index. For "a,b,c" and index 1, start moves past the
// first comma, end finds the second, and part becomes "b". For "a," the same index gives an empty
// part with TRUE, so the return value tells an empty field from a missing one.
BOOL AfxExtractSubString(CString& part, const char* text, int index, char separator) {
    // The text may be the part's own buffer: read it whole before the part changes.
    const char* start = index >= 0 ? text : nullptr;
    for (int i = 0; start != nullptr && i < index; ++i) {
        start = std::strchr(start, separator);
        if (start != nullptr) ++start;
    }
    // Reached for null text, a negative index or too few separators.
    if (start == nullptr) {
        part.Empty();
        return FALSE;
    }
    const char* end = std::strchr(start, separator);
    // The new CString is built in full before the assignment replaces the buffer that start may
    // point into.
    part = end != nullptr ? CString(start, static_cast<int>(end - start)) : CString(start);
    return TRUE;
}
