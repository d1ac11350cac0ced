// Writes a registry tree in the store's text form. Values whose bytes have a
// readable form (a terminated string, a string list, a 4-byte number) are
// written that way; any other data is written as hexadecimal bytes with its
// type number, so every value reads back byte for byte.
#include <cstdio>

#include "registry_text.h"

namespace win32::registry {

namespace {

bool isPlain(unsigned char c) { return c >= 0x20 && c < 0x7f && c != '%' && c != '"' && c != '[' && c != ']'; }

void appendEscaped(std::string& out, std::string_view text) {
    for (unsigned char c : text) {
        if (isPlain(c)) {
            out += static_cast<char>(c);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            out += escape;
        }
    }
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    appendEscaped(out, text);
    out += '"';
}

std::string_view asText(const std::vector<BYTE>& data, std::size_t size) {
    return {reinterpret_cast<const char*>(data.data()), size};
}

// A terminated string with no other NUL in it.
bool isSingleString(const std::vector<BYTE>& data) {
    if (data.empty() || data.back() != 0) return false;
    return asText(data, data.size() - 1).find('\0') == std::string_view::npos;
}

// Non-empty strings, each terminated, then one more NUL ("\0" alone is the empty list).
bool isStringList(const std::vector<BYTE>& data) {
    if (data.size() == 1) return data[0] == 0;
    if (data.size() < 3 || data[data.size() - 1] != 0 || data[data.size() - 2] != 0) return false;
    std::string_view body = asText(data, data.size() - 1);
    return body.front() != '\0' && body.find(std::string_view("\0\0", 2)) == std::string_view::npos;
}

void appendStringList(std::string& out, const std::vector<BYTE>& data) {
    std::string_view body = asText(data, data.size() - 1);
    bool first = true;
    while (!body.empty()) {
        std::size_t end = body.find('\0');
        if (!first) out += ',';
        appendQuoted(out, body.substr(0, end));
        body.remove_prefix(end + 1);
        first = false;
    }
}

void appendHex(std::string& out, DWORD type, const std::vector<BYTE>& data) {
    out += type == REG_BINARY ? std::string("hex:") : "hex(" + std::to_string(type) + "):";
    for (std::size_t i = 0; i < data.size(); ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, i ? ",%02x" : "%02x", data[i]);
        out += byte;
    }
}

void appendData(std::string& out, const Value& value) {
    const auto& data = value.data;
    if ((value.type == REG_SZ || value.type == REG_EXPAND_SZ) && isSingleString(data)) {
        out += value.type == REG_SZ ? "sz:" : "expand_sz:";
        appendQuoted(out, asText(data, data.size() - 1));
    } else if (value.type == REG_MULTI_SZ && isStringList(data)) {
        out += "multi_sz:";
        appendStringList(out, data);
    } else if (value.type == REG_DWORD && data.size() == 4) {
        char number[16];
        std::snprintf(number, sizeof number, "dword:%08x",
                      static_cast<unsigned>(data[0] | data[1] << 8 | data[2] << 16 | static_cast<DWORD>(data[3]) << 24));
        out += number;
    } else {
        appendHex(out, value.type, data);
    }
}

void appendValue(std::string& out, const Value& value) {
    if (value.name.empty()) {
        out += '@';
    } else {
        appendQuoted(out, value.name);
    }
    out += '=';
    appendData(out, value);
    out += '\n';
}

void appendKey(std::string& out, const Key& key, const std::string& path) {
    out += '[';
    out += path;
    out += "]\n";
    for (const auto& value : key.values()) appendValue(out, value);
}

void appendSubkeys(std::string& out, const Key& key, const std::string& path) {
    for (const auto& [folded, child] : key.subkeys()) {
        std::string childPath = path;
        if (!childPath.empty()) childPath += '\\';
        appendEscaped(childPath, child->name());
        appendKey(out, *child, childPath);
        appendSubkeys(out, *child, childPath);
    }
}

}  // namespace

std::string formatStore(const Key& root) {
    std::string out(kStoreHeader);
    out += '\n';
    if (!root.values().empty()) appendKey(out, root, {});
    appendSubkeys(out, root, {});
    return out;
}

}  // namespace win32::registry
