// The conversion loops behind MultiByteToWideChar and WideCharToMultiByte,
// one per kind of code page, writing into a bounded output.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codepage_tables.h"

namespace win32::codepage {

// Collects converted units. Without a buffer it only counts (the caller asks
// for the size needed); with one it writes, and refuses a character that does
// not fit whole, so a double-byte character or a surrogate pair is never split.
template <typename Unit>
class Output {
 public:
  Output(Unit* buffer, int capacity) : buffer_(buffer), capacity_(buffer ? capacity : 0) {}

  bool put(const Unit* units, int size) {
    if (!room(size)) return false;
    for (int k = 0; k < size; ++k) store(units[k]);
    return true;
  }
  bool put(Unit unit) { return put(&unit, 1); }
  bool put(Unit first, Unit second) {
    const Unit both[2] = {first, second};
    return put(both, 2);
  }

  std::int64_t count() const { return count_; }
  bool overflowed() const { return overflowed_; }

 private:
  bool room(int units) {
    if (buffer_ && count_ + units > capacity_) overflowed_ = true;
    return !overflowed_;
  }
  void store(Unit unit) {
    if (buffer_) buffer_[count_] = unit;
    ++count_;
  }

  Unit* buffer_;
  std::int64_t capacity_;
  std::int64_t count_ = 0;
  bool overflowed_ = false;
};

using WideOutput = Output<WCHAR>;
using ByteOutput = Output<char>;

// What a conversion loop met besides ordinary characters.
struct Outcome {
  bool invalid = false;      // an invalid sequence that the flags turn into an error
  bool usedDefault = false;  // a character had no mapping and became the default
};

// Decoders stop at the first invalid sequence when failOnInvalid is set.
Outcome decodeWithTable(const CodePageTable& table, const BYTE* src, std::size_t length, bool failOnInvalid,
                        WideOutput& out);
Outcome decodeUtf8(const BYTE* src, std::size_t length, bool failOnInvalid, WideOutput& out);
Outcome decodeSymbol(const BYTE* src, std::size_t length, WideOutput& out);

// The default character of an encoder: one byte, or a lead and a trail byte.
struct DefaultChar {
  char bytes[2];
  int size;
};

Outcome encodeWithTable(const CodePageTable& table, const WCHAR* src, std::size_t length,
                        const DefaultChar& defaultChar, ByteOutput& out);
Outcome encodeUtf8(const WCHAR* src, std::size_t length, bool failOnInvalid, ByteOutput& out);
Outcome encodeSymbol(const WCHAR* src, std::size_t length, ByteOutput& out);

}  // namespace win32::codepage
