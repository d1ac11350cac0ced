/*
 * Converts between code page bytes and UTF-16 by asking the system for the length first and then
 * filling a buffer of that size. If the measuring call fails, both directions fall back to Latin-1
 * instead of losing the text. Copying to a caller's buffer is separate and works on bytes alone.
 */
#include "text_convert.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace win32::ui {

QString toQString(std::string_view bytes, UINT codePage) {
    // The conversion call treats a length of 0 as an error, so empty text is answered before it.
    if (bytes.empty()) return {};
    const int length = static_cast<int>(std::min<std::size_t>(bytes.size(), 0x7FFFFFF));
    const int wide = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (wide <= 0) return QString::fromLatin1(bytes.data(), length);
    std::vector<WCHAR> buffer(static_cast<std::size_t>(wide));
    MultiByteToWideChar(codePage, 0, bytes.data(), length, buffer.data(), wide);
    return QString::fromUtf16(buffer.data(), wide);
}

std::string fromQString(const QString& text, UINT codePage) {
    if (text.isEmpty()) return {};
    const auto* source = reinterpret_cast<const WCHAR*>(text.utf16());
    const int length = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(codePage, 0, source, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return text.toLatin1().toStdString();
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(codePage, 0, source, length, result.data(), bytes, nullptr, nullptr);
    return result;
}

int copyToBuffer(std::string_view text, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // One byte is kept for the terminator: "hello" into a size of 4 gives "hel".
    std::size_t count = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
    // Never cut a double-byte character in half.
    if (count < text.size() && count > 0) {
        std::size_t position = 0;
        while (position < count) {
            const std::size_t next = static_cast<std::size_t>(CharNextA(text.data() + position) - text.data());
            // With room for 3 bytes and two double-byte characters, the walk goes from 0 to 2,
            // sees that 4 is too far and keeps 2. CharNextA does not move past a null byte, which
            // also ends the walk.
            if (next > count || next == position) break;
            position = next;
        }
        count = position;
    }
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

}  // namespace win32::ui
