#include "IniRangeNumbers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

#include "win32/ini.h"

namespace {

constexpr DWORD kParsed = 0;
constexpr DWORD kFailed = 1;
constexpr std::size_t kTextBufferSize = 4096;
// The library's token buffer holds 52 bytes; longer tokens are refused
// rather than overrun it or silently cut.
constexpr std::size_t kMaxTokenLength = 50;

// The C library's decimal conversion, or hexadecimal after "0x", kept in 32 bits.
LONG convertToken(const std::string& token) {
    if (token.size() >= 2 && token[0] == '0' && token[1] == 'x')
        return static_cast<LONG>(static_cast<DWORD>(std::strtoul(token.c_str() + 2, nullptr, 16)));
    const long value = std::strtol(token.c_str(), nullptr, 10);
    return static_cast<LONG>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

class NumberListParser {
public:
    NumberListParser(LONG* out, DWORD length) : out_(out), length_(length) {
        out_[0] = 1;
        out_[1] = 1;
    }

    DWORD parse(const char* text) {
        for (const char* c = text; *c; ++c) {
            if (*c == ',' || *c == '.') {
                if (!storeToken()) return kFailed;
                out_[1] = ++runningCount_;
            } else if (*c == ';') {
                if (!storeToken()) return kFailed;
                ++out_[0];
                runningCount_ = 1;
            } else if (!addCharacter(*c)) {
                return kFailed;
            }
        }
        out_[next_] = convertToken(token_);
        return kParsed;
    }

private:
    bool addCharacter(char c) {
        if (token_.size() >= kMaxTokenLength) return false;
        token_ += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return true;
    }

    // False when the array has no room left after this value.
    bool storeToken() {
        out_[next_++] = convertToken(token_);
        token_.clear();
        return next_ < length_;
    }

    LONG* out_;
    DWORD length_;
    DWORD next_ = 2;
    LONG runningCount_ = 1;
    std::string token_;
};

}  // namespace

extern "C" DWORD GetIniRangeNumbers(LPCSTR fileName, LPCSTR section, LPCSTR key, LPCSTR defaultText, LONG* out,
                                    DWORD length) {
    if (length < 3 || !defaultText || !out) return kFailed;
    if (!fileName && !section) return NumberListParser(out, length).parse(defaultText);
    std::array<char, kTextBufferSize> text{};
    if (GetPrivateProfileString(section, key, defaultText, text.data(), text.size(), fileName) == 0) return kFailed;
    return NumberListParser(out, length).parse(text.data());
}
