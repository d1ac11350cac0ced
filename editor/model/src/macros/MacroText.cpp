// Texts of packed actions for the project printout, and the escape form of
// macro texts.
#include <cctype>
#include <cstring>
#include <optional>

#include "StringFolder.h"
#include "afx/CString.h"
#include "model/project/ModelStrings.h"
#include "model/macros/KeyMacroTables.h"
#include "model/macros/MacroHost.h"
#include "modelservices/PavimoDocServices.h"

namespace {

constexpr std::size_t kPlainTextLimit = 80;
constexpr std::size_t kCommandTextLimit = 60;
constexpr std::size_t kReportNameLimit = 31;
constexpr std::size_t kConvertedLimit = 60;
// The command number is added to this base: command 2 uses text 9945, and the last valid command,
// 8, uses 9951.
constexpr UINT kTrendCommandBase = 9943;
constexpr WORD kTrendCommands = 9;
constexpr UINT kObjectFieldText = 9358;

// Bounds-checked reads of the parameters.
class Parameters {
public:
    // A null pointer is given length 0, so reads of values then fail instead of touching it.
    Parameters(const BYTE* bytes, WORD length) : bytes_(bytes), length_(bytes ? length : 0) {}

    template <typename T>
    std::optional<T> At(std::size_t offset) const {
        // The whole value must fit: with length 4, a WORD at offset 2 is read and one at offset 3
        // is refused. The copy also allows fields at unaligned offsets.
        if (offset + sizeof(T) > length_) return std::nullopt;
        T value{};
        std::memcpy(&value, bytes_ + offset, sizeof value);
        return value;
    }
    std::optional<std::string> Bytes(std::size_t offset, std::size_t count) const {
        if (offset + count > length_) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(bytes_ + offset), count);
    }

private:
    const BYTE* bytes_;
    std::size_t length_;
};

template <typename... Args>
std::string Format(const std::string& format, Args... args) {
    // The format often comes from the string table, so nothing checks it against the arguments at
    // compile time. Conversions in those texts must match the order and types passed here, and
    // strings have to be passed as c_str().
    CString text;
    text.Format(format.c_str(), args...);
    return text.GetString();
}

sPROJECT* CurrentProject() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document ? document->GetProject() : nullptr;
}

// At least 1, also when there is no project, so callers can treat 1 as the single-language case.
int LanguageCount() {
    const sPROJECT* project = CurrentProject();
    return project && project->languageCount > 1 ? project->languageCount : 1;
}

std::string AttributeName(BYTE flags) {
    // The lowest set bit wins: flags 0x03 give text 9021, not 9020. With none of the three bits
    // set, text 9018 is used.
    if (flags & 0x01) return model::LoadModelString(9021);
    if (flags & 0x02) return model::LoadModelString(9020);
    if (flags & 0x04) return model::LoadModelString(9019);
    return model::LoadModelString(9018);
}

std::string Clock(DWORD seconds) {
    // 3725 seconds give 01:02:05. Hours are not wrapped at a day, so 90000 seconds give 25:00:00.
    return Format("%02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
}

std::optional<std::string> TrendWindowText(const std::string& format, const Parameters& p) {
    const auto command = p.At<WORD>(0);
    const auto number = p.At<WORD>(2);
    if (!command || !number) return std::nullopt;
    std::string text = "Trend Window: ";
    if (*command < kTrendCommands) text += model::LoadModelString(kTrendCommandBase + *command);
    text += ":";
    const auto window = model::CurrentMacroHost().FindTrendWindow(*number);
    // An unknown window still counts as described; the text then ends after the second colon.
    if (!window) return text;
    text += window->name;
    const WORD c = *command;
    // Only these commands carry a DWORD at offset 4. The others must not ask for it, since their
    // parameters may end after four bytes.
    if (c == 1 || c == 2 || c == 5 || c == 6 || c == 7 || c == 8) {
        const auto value = p.At<DWORD>(4);
        if (!value) return std::nullopt;
        // Commands 7 and 8 show a plain number even on a time-based window. For command 1 on such
        // a window, the value 90 is shown as 00:01:30.
        const bool clock = window->timeBased && (c == 1 || c == 2 || c == 5 || c == 6);
        text += ":" + (clock ? Clock(*value) : Format("%ld", static_cast<LONG>(*value)));
    }
    return text;
}

// Parameters that are too short, an unlisted opcode or a report or trend buffer name that is not
// found give nullopt, which DescribePackedAction turns into false.
std::optional<std::string> Describe(SHORT opcode, const std::string& format, const Parameters& p) {
    auto& host = model::CurrentMacroHost();
    switch (opcode) {
    // These actions are shown by their text alone, without any parameter value.
    case 65: case 91: case 96: case 111: case 121: case 122: case 123: case 124: case 125:
    case 143: case 144: case 150: case 157: case 158: case 173:
        return format;
    case 74: {
        const auto id = p.At<WORD>(111);
        if (!id) return std::nullopt;
        char command[kCommandTextLimit + 1] = {};
        RemoveString(*id, CurrentProject(), command, sizeof command, FALSE);
        std::string text = Format(format, command);
        // Direction 0 escapes the finished text, so a carriage return in the command is printed as
        // \13 instead of breaking the line.
        ConvertMacroText(0, text);
        return text;
    }
    case 79: case 89: {
        const auto value = p.At<SHORT>(0);
        return value ? std::optional(Format(format, *value)) : std::nullopt;
    }
    case 86: case 92: case 93: case 94: case 95: case 99: {
        const auto value = p.At<BYTE>(0);
        return value ? std::optional(Format(format, *value)) : std::nullopt;
    }
    case 81: {
        const auto row = p.At<BYTE>(0), column = p.At<BYTE>(1);
        if (!row || !column) return std::nullopt;
        std::optional<std::string> text;
        // The project's language count decides how the bytes are read: with one language a length
        // byte at 2 is followed by the text itself, with several a WORD at 3 is the id of a text.
        if (LanguageCount() < 2) {
            const auto length = p.At<BYTE>(2);
            if (length) text = p.Bytes(3, *length);
        } else if (const auto id = p.At<WORD>(3)) {
            text = host.CurrentLanguageText(*id);
        }
        if (!text) return std::nullopt;
        return Format(format, text->c_str(), *row, *column);
    }
    case 90: {
        const auto row = p.At<BYTE>(0), column = p.At<BYTE>(1), flags = p.At<BYTE>(4);
        if (!row || !column || !flags) return std::nullopt;
        return Format(format, AttributeName(*flags).c_str(), *row, *column);
    }
    case 105: case 106: case 118: {
        const auto page = p.At<WORD>(0), set = p.At<WORD>(2);
        if (!page || !set) return std::nullopt;
        // The page comes first in the parameters, but the text takes the set first.
        return Format(format, *set, *page);
    }
    case 109: {
        const auto number = p.At<WORD>(0);
        if (!number) return std::nullopt;
        // Report number 0 is looked up as report 1.
        auto name = host.ReportName(*number ? *number : 1);
        if (!name) return std::nullopt;
        return format + name->substr(0, kReportNameLimit);
    }
    case 134: {
        const auto column = p.At<BYTE>(25), row = p.At<BYTE>(29);
        if (!column || !row) return std::nullopt;
        return Format("Show graphics at col:%d, row:%d", *column, *row);
    }
    case 148: {
        const auto menu = p.At<WORD>(0), recipe = p.At<WORD>(2);
        if (!menu || !recipe) return std::nullopt;
        return format + Format("%u, %u", *menu, *recipe);
    }
    case 149: {
        // Read as a signed byte, so 0xFF is shown as -1.
        const auto step = p.At<signed char>(0);
        return step ? std::optional(format + Format("%d", *step)) : std::nullopt;
    }
    case 155: {
        const auto id = p.At<LONG>(0);
        if (!id) return std::nullopt;
        auto name = host.TrendBufferName(*id);
        return name ? std::optional(format + *name) : std::nullopt;
    }
    case 156:
        return TrendWindowText(format, p);
    case 161: case 162: {
        const auto id = p.At<LONG>(0);
        return id ? std::optional(Format(format, static_cast<DWORD>(*id))) : std::nullopt;
    }
    case 175: {
        const auto id = p.At<LONG>(0);
        // Uses the fixed text 9358 and not the one found by opcode; CPrimitivePositionOnObject
        // describes itself with the same text.
        return id ? std::optional(Format(model::LoadModelString(kObjectFieldText), static_cast<DWORD>(*id)))
                  : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a double backslash, \x with up to two hex digits, and a backslash with up to three decimal
// digits. A backslash followed by anything else is dropped and the next character kept, so \q
// becomes q. Output stops at 60 bytes.
std::string Unescape(const std::string& text) {
    std::string bytes;
    std::size_t i = 0;
    auto produce = [&](int value) {
        // An escape for zero adds nothing, so it cannot put a terminator into the middle of the
        // text.
        if (value != 0) bytes.push_back(static_cast<char>(value));
    };
    while (i < text.size() && bytes.size() < kConvertedLimit) {
        if (text[i] != '\\') {
            bytes.push_back(text[i++]);
            continue;
        }
        ++i;  // the backslash
        if (i < text.size() && text[i] == '\\') {
            bytes.push_back('\\');
            ++i;
        } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
            ++i;
            int value = 0, digits = 0;
            while (digits < 2 && i < text.size() && HexValue(text[i]) >= 0) value = value * 16 + HexValue(text[i++]), ++digits;
            if (digits) produce(value);
        } else {
            int value = 0, digits = 0;
            while (digits < 3 && i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                value = value * 10 + (text[i++] - '0'), ++digits;
            // The digits are decimal, not octal: \13 is a carriage return. Values above 255 keep
            // their low byte, so \300 gives 44, a comma.
            if (digits) produce(value & 0xFF);
        }
    }
    return bytes;
}

std::string Escape(const std::string& bytes) {
    std::string text;
    // The unsigned type matters: as a signed char, bytes from 0x80 up would be negative and
    // to_string would print a minus sign. 0xE9 becomes \233.
    for (unsigned char c : bytes) {
        if (c == '\\') {
            text += "\\\\";
        } else if (c < 0x20 || c >= 0x80) {
            text += "\\" + std::to_string(c);
        } else {
            text.push_back(static_cast<char>(c));
        }
    }
    return text;
}

}  // namespace

bool DescribePackedAction(std::string& text, SHORT opcode, WORD length, const BYTE* parameters) {
    // Each opcode has its text at a fixed distance from the base id, so the table has to follow
    // the opcode numbers.
    const std::string format = model::LoadModelString(IDS_ACTION_DESCRIPTION_BASE + static_cast<UINT>(static_cast<int>(opcode)));
    // Without parameters the text is used unformatted and cut to 80 characters, whatever the
    // opcode; an empty text means no description.
    if (length == 0 || !parameters) {
        if (format.empty()) return false;
        text = format.substr(0, kPlainTextLimit);
        return true;
    }
    auto described = Describe(opcode, format, Parameters(parameters, length));
    // The caller's text is left unchanged on failure.
    if (!described) return false;
    text = *described;
    return true;
}

// Only direction 1 unescapes; every other value escapes. The text is replaced in place.
void ConvertMacroText(int direction, std::string& text) { text = direction == 1 ? Unescape(text) : Escape(text); }
