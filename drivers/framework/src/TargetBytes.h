// Byte-offset access to the target setup: the reserved data area definition
// is documented field by field as offsets, and the plug-in writes exactly
// those bytes (the host owns the names of the rest).
#pragma once

#include <cstring>

#include "sTARGSETUP.h"

namespace plc {

class TargetBytes {
public:
    explicit TargetBytes(sTARGSETUP& target) : bytes_(reinterpret_cast<BYTE*>(&target)) {}

    BYTE byte(std::size_t at) const { return bytes_[at]; }
    WORD word(std::size_t at) const { return read<WORD>(at); }
    void setByte(std::size_t at, BYTE value) { bytes_[at] = value; }
    void setWord(std::size_t at, WORD value) { write(at, value); }
    void setDword(std::size_t at, DWORD value) { write(at, value); }
    BYTE* at(std::size_t offset) { return bytes_ + offset; }

private:
    template <typename T>
    T read(std::size_t at) const {
        T value;
        std::memcpy(&value, bytes_ + at, sizeof value);
        return value;
    }
    template <typename T>
    void write(std::size_t at, T value) {
        std::memcpy(bytes_ + at, &value, sizeof value);
    }
    BYTE* bytes_;
};

}  // namespace plc
