// Reads the store's text form. Every line is checked completely; the first
// fault rejects the file with a message naming the line, so a damaged store
// is reported instead of being read in part.
#include <stdexcept>

#include "registry_text.h"

namespace win32::registry {

namespace {

struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

BYTE hexPair(char high, char low) {
    int h = hexDigit(high), l = hexDigit(low);
    if (h < 0 || l < 0) throw Damaged("bad hexadecimal digit");
    return static_cast<BYTE>(h << 4 | l);
}

// Undoes the %HH escapes; raw bytes outside printable ASCII are damage.
std::string unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7f) throw Damaged("raw control or non-ASCII byte");
        if (c != '%') {
            out += static_cast<char>(c);
            continue;
        }
        if (text.size() - i < 3) throw Damaged("truncated % escape");
        out += static_cast<char>(hexPair(text[i + 1], text[i + 2]));
        i += 2;
    }
    return out;
}

// Reads one line from left to right.
class LineReader {
public:
    explicit LineReader(std::string_view line) : line_(line) {}

    bool atEnd() const { return pos_ == line_.size(); }
    bool accept(char c) {
        if (atEnd() || line_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    void expect(char c) {
        if (!accept(c)) throw Damaged(std::string("expected '") + c + "'");
    }
    void expectEnd() const {
        if (!atEnd()) throw Damaged("unexpected text at the end of the line");
    }
    std::string_view takeUntil(char stop) {
        std::size_t end = line_.find(stop, pos_);
        if (end == std::string_view::npos) throw Damaged(std::string("missing '") + stop + "'");
        std::string_view part = line_.substr(pos_, end - pos_);
        pos_ = end;
        return part;
    }
    BYTE hexByte() {
        if (line_.size() - pos_ < 2) throw Damaged("truncated hexadecimal byte");
        BYTE byte = hexPair(line_[pos_], line_[pos_ + 1]);
        pos_ += 2;
        return byte;
    }
    std::string quoted() {
        expect('"');
        std::string text = unescape(takeUntil('"'));
        expect('"');
        return text;
    }

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

std::vector<BYTE> terminated(const std::string& text) {
    std::vector<BYTE> data(text.begin(), text.end());
    data.push_back(0);
    return data;
}

std::vector<BYTE> readStringList(LineReader& reader) {
    std::vector<BYTE> data;
    if (!reader.atEnd()) {
        do {
            std::string item = reader.quoted();
            if (item.empty() || item.find('\0') != std::string::npos) throw Damaged("bad string in a list");
            data.insert(data.end(), item.begin(), item.end());
            data.push_back(0);
        } while (reader.accept(','));
    }
    data.push_back(0);
    return data;
}

std::vector<BYTE> readDword(LineReader& reader) {
    DWORD number = 0;
    for (int i = 0; i < 4; ++i) number = number << 8 | reader.hexByte();
    return {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8), static_cast<BYTE>(number >> 16),
            static_cast<BYTE>(number >> 24)};
}

std::vector<BYTE> readHexBytes(LineReader& reader) {
    std::vector<BYTE> data;
    if (reader.atEnd()) return data;
    do {
        data.push_back(reader.hexByte());
    } while (reader.accept(','));
    return data;
}

DWORD parseTypeNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 10) throw Damaged("bad value type number");
    unsigned long long number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') throw Damaged("bad value type number");
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    if (number > 0xFFFFFFFFull) throw Damaged("value type number too large");
    return static_cast<DWORD>(number);
}

// "hex" is binary data; "hex(N)" keeps type N.
DWORD hexType(std::string_view word) {
    if (word == "hex") return REG_BINARY;
    if (word.size() < 5 || word.substr(0, 4) != "hex(" || word.back() != ')') throw Damaged("unknown value type");
    return parseTypeNumber(word.substr(4, word.size() - 5));
}

Value readValue(LineReader& reader) {
    Value value;
    if (!reader.accept('@')) value.name = reader.quoted();
    if (value.name.size() > kMaxValueNameLength) throw Damaged("value name too long");
    reader.expect('=');
    std::string_view word = reader.takeUntil(':');
    reader.expect(':');
    if (word == "sz" || word == "expand_sz") {
        value.type = word == "sz" ? REG_SZ : REG_EXPAND_SZ;
        value.data = terminated(reader.quoted());
    } else if (word == "multi_sz") {
        value.type = REG_MULTI_SZ;
        value.data = readStringList(reader);
    } else if (word == "dword") {
        value.type = REG_DWORD;
        value.data = readDword(reader);
    } else {
        value.type = hexType(word);
        value.data = readHexBytes(reader);
    }
    reader.expectEnd();
    return value;
}

KeyPath readKeyPath(std::string_view line) {
    if (line.size() < 2 || line.back() != ']') throw Damaged("a key line must end with ']'");
    std::string_view inner = line.substr(1, line.size() - 2);
    KeyPath path;
    while (!inner.empty()) {
        std::size_t end = inner.find('\\');
        std::string name = unescape(inner.substr(0, end));
        if (name.empty() || name.size() > kMaxKeyNameLength) throw Damaged("bad key name");
        if (name.find('\\') != std::string::npos) throw Damaged("key name holds a backslash");
        path.push_back(std::move(name));
        if (path.size() > kMaxKeyDepth) throw Damaged("keys nested too deep");
        if (end == std::string_view::npos) break;
        inner.remove_prefix(end + 1);
        if (inner.empty()) throw Damaged("empty key name");
    }
    return path;
}

Key& obtainPath(Key& root, const KeyPath& path) {
    Key* key = &root;
    bool created = false;
    for (const auto& name : path) key = &key->obtainSubkey(name, created);
    return *key;
}

class StoreParser {
public:
    std::unique_ptr<Key> parse(std::string_view text) {
        if (nextLine(text) != kStoreHeader) throw Damaged("not a registry store");
        while (!text.empty()) parseLine(nextLine(text));
        return std::move(root_);
    }
    std::size_t lineNumber() const { return lineNumber_; }

private:
    std::string_view nextLine(std::string_view& text) {
        ++lineNumber_;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }

    void parseLine(std::string_view line) {
        if (line.empty() || line.front() == ';') return;
        if (line.front() == '[') {
            current_ = &obtainPath(*root_, readKeyPath(line));
            return;
        }
        if (!current_) throw Damaged("a value before the first key");
        LineReader reader(line);
        Value value = readValue(reader);
        if (current_->findValue(value.name)) throw Damaged("value given twice");
        current_->setValue(value.name, value.type, std::move(value.data));
    }

    std::unique_ptr<Key> root_ = std::make_unique<Key>();
    Key* current_ = nullptr;
    std::size_t lineNumber_ = 0;
};

}  // namespace

ParsedStore parseStore(std::string_view text) {
    StoreParser parser;
    try {
        return {parser.parse(text), {}};
    } catch (const Damaged& fault) {
        return {nullptr, "line " + std::to_string(parser.lineNumber()) + ": " + fault.what()};
    }
}

}  // namespace win32::registry
