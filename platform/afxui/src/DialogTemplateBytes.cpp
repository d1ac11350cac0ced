#include "DialogTemplateBytes.h"

#include <cstring>

#include "afxui/ResourceChain.h"

namespace afxui {
namespace {

class Reader {
public:
    explicit Reader(const std::vector<BYTE>& bytes) : bytes_(bytes) {}
    bool word(WORD& value) {
        if (pos_ + 2 > bytes_.size()) return false;
        std::memcpy(&value, bytes_.data() + pos_, 2);
        pos_ += 2;
        return true;
    }
    bool dword(DWORD& value) {
        if (pos_ + 4 > bytes_.size()) return false;
        std::memcpy(&value, bytes_.data() + pos_, 4);
        pos_ += 4;
        return true;
    }
    // A name or an ordinal; the text of a name (characters above 255 as '?').
    bool nameOrOrdinal(std::string* text) {
        WORD first = 0;
        if (!word(first)) return false;
        if (first == 0) return true;
        if (first == 0xFFFF) return word(first);
        for (WORD c = first;; ) {
            if (text) text->push_back(c < 256 ? static_cast<char>(c) : '?');
            if (!word(c)) return false;
            if (c == 0) return true;
        }
    }
    std::size_t pos() const { return pos_; }
    void skip(std::size_t n) { pos_ += n; }

private:
    const std::vector<BYTE>& bytes_;
    std::size_t pos_ = 0;
};

void put(std::vector<BYTE>& out, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const BYTE*>(data);
    out.insert(out.end(), bytes, bytes + size);
}
void putWord(std::vector<BYTE>& out, WORD value) { put(out, &value, 2); }
void putDword(std::vector<BYTE>& out, DWORD value) { put(out, &value, 4); }
void putText(std::vector<BYTE>& out, const std::string& text) {
    for (unsigned char c : text) putWord(out, c);
    putWord(out, 0);
}
void align(std::vector<BYTE>& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

}  // namespace

bool readTemplateHead(const std::vector<BYTE>& bytes, TemplateHead& head) {
    Reader in(bytes);
    WORD version = 0, signature = 0;
    if (!in.word(version) || !in.word(signature)) return false;
    head.extended = version == 1 && signature == 0xFFFF;
    Reader r(bytes);
    DWORD style = 0, exStyle = 0, help = 0;
    WORD count = 0, x = 0, y = 0, cx = 0, cy = 0;
    if (head.extended) {
        r.skip(4);
        if (!r.dword(help)) return false;
        head.exStyleOffset = r.pos();
        if (!r.dword(exStyle)) return false;
        head.styleOffset = r.pos();
        if (!r.dword(style)) return false;
    } else {
        head.styleOffset = 0;
        if (!r.dword(style)) return false;
        head.exStyleOffset = r.pos();
        if (!r.dword(exStyle)) return false;
    }
    if (!r.word(count) || !r.word(x) || !r.word(y) || !r.word(cx) || !r.word(cy)) return false;
    head.style = style;
    head.cx = static_cast<short>(cx);
    head.cy = static_cast<short>(cy);
    head.caption.clear();
    return r.nameOrOrdinal(nullptr) && r.nameOrOrdinal(nullptr) && r.nameOrOrdinal(&head.caption);
}

std::vector<BYTE> loadTemplate(LPCSTR name, HINSTANCE* module) {
    const HINSTANCE found = AfxFindResourceHandle(name, RT_DIALOG);
    if (module) *module = found;
    const HRSRC resource = FindResource(found, name, RT_DIALOG);
    if (resource == nullptr) return {};
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(found, resource)));
    const DWORD size = SizeofResource(found, resource);
    if (data == nullptr) return {};
    return std::vector<BYTE>(data, data + size);
}

std::vector<BYTE> buildTemplate(DWORD style, DWORD exStyle, short cx, short cy, const std::string& caption,
                                const std::vector<TemplateItem>& items) {
    std::vector<BYTE> out;
    putDword(out, style | DS_SETFONT);
    putDword(out, exStyle);
    putWord(out, static_cast<WORD>(items.size()));
    for (short v : {short(0), short(0), cx, cy}) putWord(out, static_cast<WORD>(v));
    putWord(out, 0);  // no menu
    putWord(out, 0);  // the dialog class
    putText(out, caption);
    putWord(out, 8);
    putText(out, "MS Sans Serif");
    for (const TemplateItem& item : items) {
        align(out);
        putDword(out, item.style);
        putDword(out, 0);
        for (short v : {item.x, item.y, item.cx, item.cy}) putWord(out, static_cast<WORD>(v));
        putWord(out, item.id);
        putText(out, item.className);
        putText(out, item.text);
        putWord(out, 0);  // no creation data
    }
    return out;
}

}  // namespace afxui
