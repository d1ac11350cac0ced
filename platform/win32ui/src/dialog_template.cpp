/*
 * Turns the bytes of a classic or extended dialog template into a DialogTemplate, or nullopt when
 * they don't hold together. parseDialogTemplate runs one Reader through the head and then through
 * each item, so the fields must be read in exactly the order they lie in the data. The Reader's
 * failure sticks and later reads give zeros, which lets readHead and readItem go on without
 * checks. Their results therefore count only once ok() has been asked, after the head and again
 * after each item.
 */
#include "dialog_template.h"

#include <cstring>

#include "win32/codepage.h"
#include "win32ui/dialog.h"

namespace win32::ui {
namespace {

// A cursor over the template bytes that fails (and stays failed) instead of
// reading past the end.
class Reader {
public:
    explicit Reader(std::span<const BYTE> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    std::size_t offset() const { return offset_; }

    template <class T>
    T read() {
        T value{};
        // offset_ never passes the size, so the subtraction can't wrap round; comparing offset_ +
        // sizeof(T) instead could overflow.
        if (!ok_ || bytes_.size() - offset_ < sizeof(T)) {
            ok_ = false;
            return value;
        }
        // Copied rather than cast, since a field may lie at an address not aligned for T.
        std::memcpy(&value, bytes_.data() + offset_, sizeof(T));
        offset_ += sizeof(T);
        return value;
    }

    // A zero-terminated UTF-16 text, converted to the ANSI code page.
    std::string text() {
        std::u16string wide;
        for (;;) {
            const WORD unit = read<WORD>();
            // A text cut off by the end of the data leaves the loop through ok_; what was gathered
            // is still converted, and the caller drops it on seeing the failure.
            if (!ok_ || unit == 0) break;
            wide.push_back(static_cast<char16_t>(unit));
        }
        if (wide.empty()) return {};
        const int length = static_cast<int>(wide.size());
        // The first call only measures, as one UTF-16 unit may need several bytes. The length
        // leaves out the terminator, so the result holds none either.
        const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
        std::string result(static_cast<std::size_t>(std::max(size, 0)), '\0');
        if (size > 0) WideCharToMultiByte(CP_ACP, 0, wide.data(), length, result.data(), size, nullptr, nullptr);
        return result;
    }

    // 0x0000: none; 0xFFFF and a number; otherwise a text.
    NameOrNumber nameOrNumber() {
        NameOrNumber result;
        const std::size_t start = offset_;
        const WORD first = read<WORD>();
        if (!ok_ || first == 0) return result;
        if (first == 0xFFFF) {
            result.number = read<WORD>();
            return result;
        }
        // The word just read is already the first character, so the cursor goes back before the
        // text is read.
        offset_ = start;
        result.text = text();
        return result;
    }

    void alignToDword() {
        // Rounds up to a multiple of four counted from the template's start: 21 becomes 24, 24
        // stays.
        const std::size_t aligned = (offset_ + 3) & ~std::size_t{3};
        // Alignment padding may run to the very end, never beyond it.
        if (aligned > bytes_.size()) {
            offset_ = bytes_.size();
            return;
        }
        offset_ = aligned;
    }

    std::vector<BYTE> take(std::size_t count) {
        if (!ok_ || bytes_.size() - offset_ < count) {
            ok_ = false;
            return {};
        }
        std::vector<BYTE> data(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_),
                               bytes_.begin() + static_cast<std::ptrdiff_t>(offset_ + count));
        offset_ += count;
        return data;
    }

private:
    std::span<const BYTE> bytes_;
    std::size_t offset_ = 0;
    bool ok_ = true;
};

void readHead(Reader& in, DialogTemplate& t, WORD& count) {
    const WORD version = in.read<WORD>();
    const WORD signature = in.read<WORD>();
    // In the classic form these two words are the low and high halves of the style: 0x80C80080
    // arrives as 0x0080, then 0x80C8.
    t.extended = version == 1 && signature == 0xFFFF;
    if (t.extended) {
        in.read<DWORD>();  // help id
        t.exStyle = in.read<DWORD>();
        t.style = in.read<DWORD>();
    } else {
        // The classic form starts with the style, whose two halves were just read.
        t.style = static_cast<DWORD>(version) | (static_cast<DWORD>(signature) << 16);
        t.exStyle = in.read<DWORD>();
    }
    count = in.read<WORD>();
    t.x = in.read<SHORT>();
    t.y = in.read<SHORT>();
    t.cx = in.read<SHORT>();
    t.cy = in.read<SHORT>();
    t.menu = in.nameOrNumber();
    t.className = in.nameOrNumber();
    t.title = in.text();
    // The font fields are present only with this style bit; reading them without it would eat into
    // the first item.
    if (t.style & DS_SETFONT) {
        t.hasFont = true;
        t.pointSize = in.read<WORD>();
        if (t.extended) {
            t.weight = in.read<WORD>();
            t.italic = in.read<BYTE>();
            t.charset = in.read<BYTE>();
        }
        t.face = in.text();
    }
}

DialogItemTemplate readItem(Reader& in, bool extended) {
    DialogItemTemplate item;
    // Items start on a DWORD boundary, while the text or data before them may end off it.
    in.alignToDword();
    if (extended) {
        item.helpId = in.read<DWORD>();
        item.exStyle = in.read<DWORD>();
        item.style = in.read<DWORD>();
    } else {
        // The classic form has the style before the extended style, the reverse of the extended
        // form, and its id below is a WORD instead of a DWORD.
        item.style = in.read<DWORD>();
        item.exStyle = in.read<DWORD>();
    }
    item.x = in.read<SHORT>();
    item.y = in.read<SHORT>();
    item.cx = in.read<SHORT>();
    item.cy = in.read<SHORT>();
    item.id = extended ? in.read<DWORD>() : in.read<WORD>();
    item.className = in.nameOrNumber();
    item.title = in.nameOrNumber();
    const WORD extra = in.read<WORD>();
    // The classic form counts its own size word; the extended one does not.
    const std::size_t data = extended ? extra : (extra >= 2 ? extra - 2 : 0);
    // A classic size word of 6 means 4 bytes of data; 0, 1 and 2 all mean none.
    if (data) {
        if (extended) in.alignToDword();
        item.creationData = in.take(data);
    }
    return item;
}

}  // namespace

std::optional<DialogTemplate> parseDialogTemplate(std::span<const BYTE> bytes) {
    Reader in(bytes);
    DialogTemplate result;
    WORD count = 0;
    readHead(in, result, count);
    if (!in.ok()) return std::nullopt;
    // Each item needs at least its fixed head: a count beyond the data is damage.
    if (static_cast<std::size_t>(count) * 18 > bytes.size()) return std::nullopt;
    for (WORD i = 0; i < count; ++i) {
        DialogItemTemplate item = readItem(in, result.extended);
        if (!in.ok()) return std::nullopt;
        // A control can't do without a class. A 0xFFFF followed by the number 0 also counts as
        // empty and rejects the whole template.
        if (item.className.empty()) return std::nullopt;
        result.items.push_back(std::move(item));
    }
    return result;
}

}  // namespace win32::ui
