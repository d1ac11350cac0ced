/*
 * Exports the project's texts to a CSV file and reads edited ones back. A row holds an identifier,
 * a size hint and one text per language; the identifier's first two letters give the kind of
 * object, and the numbers after them locate it. The export methods run with a file to write rows
 * and with a null file to count, which sizes the progress bar. Import checks the version and lets
 * the user choose columns, then applies rows one by one, collecting failures and going on. Both
 * directions must agree on numbering and text conversion, or exported rows no longer find their
 * objects.
 */
#include "projecttext/StringExpImp.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>

#include "model/project/MLImp.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/panel/PanelDisplayData.h"
#include "model/text/StaticText.h"
#include "model/alarms/AlarmBlock.h"
#include "model/alarms/AlarmData.h"
#include "model/fields/MsgTextField.h"
#include "model/macros/DisplayTextPrimitive.h"
#include "model/macros/MacroKeyData.h"
#include "model/macros/PrimitiveDataVector.h"
#include "modelservices/PanelTextHost.h"
#include "model/touch/SwitchTouchCellData.h"
#include "pageview/commands/PageCmdHost.h"
#include "pageview/commands/PageCmds.h"
#include "pageview/commands/PageEditHost.h"
#include "kernel/objects/PanelWindow.h"
#include "projecttext/CsvFile.h"
#include "projecttext/KbdTranslation.h"
#include "projecttext/ReplaceStringCmds.h"
#include "projecttext/StringImportDialogs.h"
#include "win32/codepage.h"
// Last: the window layer brings Qt, whose keyword macros clash with model names.
#include "afxui/afxwin.h"

namespace {

constexpr int kUpdateHintStringsImported = 114;
// The screen's vertical resolution that font heights are measured in.
constexpr int kScreenPixelsPerInch = 96;
constexpr std::size_t kLogFontHeightOffset = 0;

// Conversions take the arguments in order and surplus ones are ignored, so short formats can leave
// the defaults. Output beyond 63 characters would be cut off.
std::string Format(const char* format, int a, int b = 0, int c = 0, int d = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

constexpr SHORT kDisplayTextOpcode = 81;
constexpr int kEventSlots = 8;

// The texts a display-text command carries into the panel, one per language:
// with one language the inline characters the command stores.
std::vector<std::string> DisplayTexts(CPrimitiveDisplayText& command, int languages) {
    std::vector<std::string> texts;
    // PrepareForStore runs before the character count is read, and the text is cut to that count.
    if (languages < 2) {
        command.PrepareForStore();
        const CString first = command.GetText().GetLanguage(0);
        texts.push_back(first.Left(command.GetCharacterCount()).str());
        return texts;
    }
    CLightMLStringBasic text(command.GetText());
    // Works on a copy, so setting the number of languages for the loop leaves the command's own
    // text unchanged.
    text.SetNumLangs(languages);
    for (int language = 0; language < languages; ++language) texts.push_back(text.GetLanguage(language).str());
    return texts;
}

// Asks for the length first and then converts into a buffer of that size. The length is passed
// explicitly, so no terminator is included; a failed conversion gives an empty string.
std::u16string AnsiToWide(const std::string& text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::u16string wide(static_cast<std::size_t>(needed), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, reinterpret_cast<LPWSTR>(wide.data()), needed);
    return wide;
}

// The way back, used for identifiers and header names; characters missing from the system code
// page are replaced by its default character.
std::string WideToAnsi(const std::u16string& text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int needed = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(text.data()), length, nullptr, 0,
                                           nullptr, nullptr);
    if (needed <= 0) return {};
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(text.data()), length, narrow.data(), needed, nullptr,
                        nullptr);
    return narrow;
}

// The search goes on behind the inserted text, so a replacement that contains the pattern isn't
// replaced again. The pattern must not be empty, or the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// MulDiv(height, 72, pixels per inch), rounded as the screen rounds.
int PointsOf(LONG height) {
    // Half the divisor is added away from zero, so signs round alike: 13 gives (936 + 48) / 96 =
    // 10 and -13 gives -10. The wide type keeps the product from overflowing.
    const long long scaled = static_cast<long long>(height) * 72;
    const long long half = kScreenPixelsPerInch / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / kScreenPixelsPerInch
                                        : (scaled - half) / kScreenPixelsPerInch);
}

// Copies the bytes instead of casting the pointer, because the record is a plain byte array that
// need not be aligned for a LONG.
LONG FontHeight(const BYTE* logFont) {
    LONG height = 0;
    std::memcpy(&height, logFont + kLogFontHeightOffset, sizeof height);
    return height;
}

// A hint whose divisor is 0 (a font of 0 or 1 points) shows 0.
int Over(int value, int divisor) { return divisor == 0 ? 0 : value / divisor; }

// Gives a range from wide to narrow characters: a width of 240 at 12 points gives 240 / 12 = 20
// and 240 / 9 = 26, shown as "20 - 26 Chars".
std::string WideCharsHint(int width, int points) {
    points = std::abs(points);
    return Format("%d - %d Chars", Over(width, points), Over(width, points * 3 / 4));
}

// An empty text counts as blank too.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// The numbers of an identifier after its kind: hexadecimal (or decimal)
// values split by "-", exactly `count` of them, each within an int.
bool ReadNumbers(const std::string& id, std::size_t skip, int count, int base, int* out) {
    // The prefix to skip includes its hyphen. "ST-1f-a" with a skip of 3, two numbers and base 16
    // gives 31 and 10. Numbers already read stay in the output after a failure, so it may be used
    // only when the result is true.
    if (id.size() < skip) return false;
    std::string_view rest(id);
    rest.remove_prefix(skip);
    for (int i = 0; i < count; ++i) {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '-')) rest.remove_prefix(1);
        unsigned long value = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value, base);
        // Refuses a missing number, one too large for the type, and one that wouldn't fit in an
        // int.
        if (error != std::errc() || end == rest.data() || value > 0x7FFFFFFFul) return false;
        out[i] = static_cast<int>(value);
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    }
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // Anything but blanks after the last number makes the identifier invalid, so a row with too
    // many numbers is refused.
    return rest.empty();
}

}  // namespace

CStringExpImp::CStringExpImp(PageCmdHost* document, CMLImp* languages, BOOL keyboardTranslation)
    : m_pDoc(document), m_pLanguages(languages), m_bKeyboardTranslation(keyboardTranslation) {}

// Walks the key tables in a fixed order and notes for each command its table, key, slot and place
// in the list. Export writes these four numbers and import looks them up in a list built the same
// way. The pointers refer to the project's own commands.
std::vector<CStringExpImp::MacroText> CStringExpImp::displayTextCommands() const {
    std::vector<MacroText> commands;
    if (!m_pDoc) return commands;
    const std::vector<std::vector<CMacroKeyData*>> tables = m_pDoc->GetKeyMacroTableKeys();
    for (std::size_t entry = 0; entry < tables.size(); ++entry) {
        for (std::size_t macro = 0; macro < tables[entry].size(); ++macro) {
            CMacroKeyData* key = tables[entry][macro];
            for (int slot = 0; slot < kEventSlots && key; ++slot) {
                // Slots are numbered from 0 in the identifiers, but the lists are requested from
                // 1.
                const CPrimitiveDataVector* list = key->GetPrimitiveList(slot + 1);
                if (!list) continue;
                std::vector<CPrimitiveData*> found;
                list->CollectByOpcode(found, kDisplayTextOpcode);
                for (CPrimitiveData* primitive : found)
                    if (auto* text = dynamic_cast<CPrimitiveDisplayText*>(primitive))
                        commands.push_back({static_cast<int>(entry), static_cast<int>(macro), slot,
                                            list->IndexOf(primitive), text});
            }
        }
    }
    return commands;
}

int CStringExpImp::languageCount() const {
    // Without a language table the project counts as having one language, and the result is at
    // least 1, so the loops over languages run at least once.
    const int count = m_pLanguages ? m_pLanguages->GetLanguageCount() : 1;
    return std::max(count, 1);
}

// Line breaks become visible two-character codes, so "A", line feed, "B" turns into the four
// characters A\nB and stays on one line in the file. The keyboard translation follows, and works
// in the string's own buffer.
CString CStringExpImp::ToExportText(const CString& text) const {
    if (text.IsEmpty()) return text;
    std::string value = ReplaceAll(ReplaceAll(text.str(), "\r", "\\r"), "\n", "\\n");
    if (m_bKeyboardTranslation)
        TranslateKbdText(1, value.data(), static_cast<int>(value.size()), PanelWindow());
    return CString(value.c_str());
}

// Undoes ToExportText in reverse order: first the keyboard translation, then the codes for line
// breaks.
CString CStringExpImp::FromImportText(const CString& text) const {
    std::string value = text.str();
    if (m_bKeyboardTranslation && !value.empty())
        TranslateKbdText(0, value.data(), static_cast<int>(value.size()), PanelWindow());
    if (value.empty()) return CString();
    return CString(ReplaceAll(ReplaceAll(value, "\\r", "\r"), "\\n", "\n").c_str());
}

std::string CStringExpImp::pageName(int number, int language) const {
    // Several languages take the name from the language table, which ExportToFile reloads
    // beforehand; otherwise the page vector supplies it.
    if (m_pLanguages && languageCount() > 1) return m_pLanguages->GetPageTitleIn(number, language);
    CPageVector* pages = m_pDoc->GetPageVector();
    return pages ? pages->GetPageDisplayName(number) : std::string();
}

std::vector<CPageData*> CStringExpImp::specialPages() const {
    std::vector<CPageData*> specials;
    // Special pages are reached just through the editing host; for another kind of document the
    // list stays empty.
    if (auto* edit = dynamic_cast<PageEditHost*>(m_pDoc))
        for (CPageData* page : edit->GetAllPages())
            if (page && page->IsSpecial()) specials.push_back(page);
    return specials;
}

CPageData* CStringExpImp::findAnyPage(int number) const {
    // The editing host is asked first; without one the search is limited to the page vector.
    if (auto* edit = dynamic_cast<PageEditHost*>(m_pDoc)) return edit->FindEntry(number);
    CPageVector* pages = m_pDoc->GetPageVector();
    return pages ? pages->FindPage(number) : nullptr;
}

void CStringExpImp::writeRecord(CCsvFile* file, const std::string& id, const std::string& hint,
                                const std::function<std::string(int)>& narrow,
                                const std::function<std::u16string(int)>& wide) {
    // A null file means counting: the callers do their loops and return their numbers, but nothing
    // is converted or written.
    if (!file) return;
    const int languages = languageCount();
    if (m_bUnicode) {
        std::vector<std::u16string> fields{AnsiToWide(id), AnsiToWide(hint)};
        // The texts follow identifier and hint, which puts language i in column i + 2;
        // importRecord relies on the same sum. One of the two callbacks is called, depending on
        // the encoding.
        for (int language = 0; language < languages; ++language) fields.push_back(wide(language));
        file->WriteRecordW(fields);
    } else {
        CStringArray fields;
        fields.Add(id.c_str());
        fields.Add(hint.c_str());
        for (int language = 0; language < languages; ++language) fields.Add(narrow(language).c_str());
        file->WriteRecordA(fields);
    }
}

// Names the language columns so that the user can recognise them when choosing columns at import.
void CStringExpImp::WriteHeaderRow(CCsvFile& file) {
    std::vector<std::string> names;
    if (languageCount() > 1 && m_pLanguages) {
        for (const std::string& name : m_pLanguages->GetLanguageNames())
            names.push_back(m_bUnicode ? name : ToExportText(CString(name.c_str())).str());
        // Brings the list to exactly the number of columns written, so the indexing below stays in
        // range even if fewer names came back.
        names.resize(static_cast<std::size_t>(languageCount()));
    } else {
        names.push_back("Default");
    }
    writeRecord(&file, "Details", "Size", [&](int i) { return names[static_cast<std::size_t>(i)]; },
                [&](int i) { return AnsiToWide(names[static_cast<std::size_t>(i)]); });
}

// Page names are written with the export conversion in every project, as
// their import always converts them back.
int CStringExpImp::ExportPageName(CCsvFile* file, CPageData&, int number) {
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    writeRecord(
        file, Format("PG-%d", number), Format("%d Chars", 41),
        [&](int language) { return ToExportText(CString(pageName(number, language).c_str())).str(); },
        [&](int language) {
            return host.PanelStringToUnicode(ToExportText(CString(pageName(number, language).c_str())).str());
        });
    return 1;
}

int CStringExpImp::ExportStaticTexts(CCsvFile* file, CPageData& page, int number) {
    int count = 0;
    const int languages = languageCount();
    for (CObDataChunk* object : page.GetList(model::PageList::StaticTexts)) {
        auto* label = dynamic_cast<CStaticText*>(object);
        if (!label) continue;
        ++count;
        bool blank = true;
        // Stops at the first language that has text. A label blank in all languages gets no row,
        // though it is already counted.
        for (int language = 0; language < languages && blank; ++language) blank = IsBlank(label->GetText(language));
        if (blank) continue;
        std::string hint;
        auto* trueType = dynamic_cast<CTTFText*>(label);
        if (trueType && trueType->GetFontKind() != CHUNK_FONT_PANEL) {
            // The font's height in points, negative as a character height.
            const int p = -std::abs(PointsOf(FontHeight(trueType->GetLogFont().data())));
            const model::Size size = label->GetSize();
            // With 12 points, p is -12 and the divisors are 12, 9 and 16. A text of 240 x 48 gives
            // 20, 26 and 3, so the hint reads "20 - 26 Chars and 3 Lines".
            const int wide = Over(size.cx, -p), narrow = Over(size.cx, p * -3 / 4), lines = Over(size.cy, p * -4 / 3);
            hint = lines < 2 ? Format("%d - %d Chars", wide, narrow)
                             : Format("%d - %d Chars and %d Lines", wide, narrow, lines);
        } else {
            // The panel font has a fixed cell, so its hint is an exact number of characters and
            // lines.
            const model::Size cells = label->GetSizeInCells();
            hint = cells.cy <= 1 ? Format("%d Chars", cells.cx) : Format("%d Chars - %d Lines", cells.cx, cells.cy);
        }
        // Page and object numbers are written in hexadecimal, and importField reads them back with
        // base 16: page 31, object 10 becomes "ST-1f-a".
        writeRecord(file, Format("ST-%x-%x", number, static_cast<int>(label->GetNumber())), hint,
                    [&](int language) { return label->GetTextForExport(language); },
                    [&](int language) { return label->GetTextAsUnicode(language); });
    }
    return count;
}

int CStringExpImp::ExportFieldTexts(CCsvFile* file, CPageData& page, int number) {
    int count = 0;
    for (CObDataChunk* object : page.GetList(model::PageList::Fields)) {
        auto* field = dynamic_cast<CMsgTextField*>(object);
        if (!field) continue;
        const int objectNumber = static_cast<int>(field->GetNumber());
        const tagFIELDREC* record = field->GetFieldRecord();
        const int length = record ? record->width : 0;
        auto* trueType = dynamic_cast<CTTFMsgTextField*>(field);
        const bool ttf = trueType && trueType->GetKind() != MSG_FIELD_KIND;
        const bool indexed = trueType && trueType->GetKind() == TTF_MSG_FIELD_INDEXED_KIND;
        std::string hint = Format("%d Chars", length);
        if (ttf) {
            // The font hint replaces the one from the field record, because a proportional font
            // fits a varying number of characters into the same width.
            BYTE font[60] = {};
            trueType->GetLogFont(font);
            hint = WideCharsHint(field->GetSize().cx, PointsOf(FontHeight(font)));
        }
        const auto& lists = field->GetMessageLists();
        // Fields without an index export their first message list alone; an empty set of lists
        // gives 0 and the loop is skipped.
        const std::size_t listCount = indexed ? lists.size() : std::min<std::size_t>(lists.size(), 1);
        for (std::size_t list = 0; list < listCount; ++list) {
            if (!lists[list]) continue;
            const int messages = static_cast<int>(lists[list]->GetStringVector().size());
            for (int message = 0; message < messages; ++message) {
                const int l = static_cast<int>(list);
                auto narrow = [&](int language) { return field->ExportText(l, message, language); };
                auto wide = [&](int language) { return field->ExportUnicodeText(l, message, language); };
                if (indexed) {
                    const int chars = ttf ? field->GetSizeInCells().cx : length;
                    // List and message are written from 1: the first message of the first list, in
                    // object 10 on page 2, is "IMF-2-a-1-1". The import subtracts the 1 again.
                    writeRecord(file, Format("IMF-%x-%x-", number, objectNumber) + Format("%x-%x", l + 1, message + 1),
                                Format("%d Chars", chars), narrow, wide);
                } else {
                    ++count;
                    writeRecord(file, Format("FL-%x-%x-%x", number, objectNumber, message + 1), hint, narrow, wide);
                }
            }
        }
    }
    return count;
}

int CStringExpImp::ExportTouchCellTexts(CCsvFile* file, CPageData& page, int number) {
    int count = 0;
    for (CObDataChunk* object : page.GetList(model::PageList::TouchCells)) {
        auto* touch = dynamic_cast<CTouchCellData*>(object);
        if (!touch) continue;
        // Counted once per cell, even though a switch writes one row for each of its states.
        ++count;
        const int objectNumber = static_cast<int>(touch->GetNumber());
        const int points = std::abs(PointsOf(FontHeight(touch->GetTouchRecord().logFont)));
        const int width = touch->GetSize().cx;
        if (auto* sw = dynamic_cast<CSwitchTouchCellData*>(touch)) {
            const int positions = sw->GetStateCount();
            for (int k = 0; k < positions; ++k) {
                // The divisor is the share of the width a state's text gets. With three states,
                // width 240 and 12 points, the first two get half each, "10 - 13 Chars", and the
                // third gets the full width, "20 - 26 Chars". For other state counts it stays 0
                // and the hint shows zeros.
                int divisor = 0;
                if (positions == 2) divisor = 2;
                if (positions == 3) divisor = k == 2 ? 1 : 2;
                if (positions == 4) divisor = (k == 0 || k == 3) ? 2 : 4;
                const std::string hint = Format("%d - %d Chars", Over(width, divisor * points),
                                                Over(width, divisor * (points * 3 / 4)));
                writeRecord(file, Format("KN-%x-%x-%x", number, objectNumber, k), hint,
                            [&](int language) { return sw->GetTextForExport(language, k); },
                            [&](int language) { return sw->GetTextAsUnicode(language, k).value_or(std::u16string()); });
            }
            continue;
        }
        writeRecord(file, Format("TC-%x-%x", number, objectNumber), WideCharsHint(width, points),
                    [&](int language) { return touch->GetTextForExport(language); },
                    [&](int language) { return touch->GetTextAsUnicode(language); });
    }
    return count;
}

int CStringExpImp::ExportAlarmTexts(CCsvFile* file) {
    CAlarmData* alarms = m_pDoc->GetAlarmData();
    if (!alarms) return 0;
    int count = 0;
    const int languages = languageCount();
    const std::string hint = Format("%d Chars", model::CurrentDisplayRecord().columns);
    for (int block = 1; block <= alarms->GetBlockCount(); ++block) {
        const CAlarmBlock* alarmBlock = alarms->GetBlock(block);
        // Block and record numbers start at 1, and the smaller of the two sizes keeps the index
        // within the records present.
        const int last = std::min(alarmBlock->GetBlockSize(), alarmBlock->GetRecordCount());
        for (int index = 1; index <= last; ++index) {
            CAlarmRecord* alarm = alarmBlock->GetRecord(index);
            if (!alarm) continue;
            // An alarm without text in any language is neither written nor counted.
            bool empty = true;
            for (int language = 0; language < languages && empty; ++language)
                empty = alarm->GetLanguageText(language).IsEmpty();
            if (empty) continue;
            ++count;
            writeRecord(file, Format("AL-%x-%x", block, index), hint,
                        [&](int language) { return alarm->GetExportText(language).str(); },
                        [&](int language) { return alarm->GetExportTextWide(language); });
        }
    }
    return count;
}

int CStringExpImp::ExportMacroTexts(CCsvFile* file) {
    const std::vector<MacroText> commands = displayTextCommands();
    // Counting ends here, before DisplayTexts would prepare commands for storing.
    if (!file) return static_cast<int>(commands.size());
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    for (const MacroText& command : commands) {
        const std::vector<std::string> texts = DisplayTexts(*command.text, languageCount());
        // The hint gives the length of the longest language, in bytes of the panel encoding.
        std::size_t longest = 0;
        for (const std::string& text : texts) longest = std::max(longest, text.size());
        auto exported = [&](int language) {
            return ToExportText(CString(texts[static_cast<std::size_t>(language)].c_str())).str();
        };
        // The Unicode form is made from the converted text, and convertedText undoes both steps in
        // the opposite order at import.
        writeRecord(file, Format("MC-%x-%x-%x-%x", command.entry, command.macro, command.list, command.command),
                    Format("%d Chars", static_cast<int>(longest)), exported,
                    [&](int language) { return host.PanelStringToUnicode(exported(language)); });
    }
    return static_cast<int>(commands.size());
}

// Runs the export methods without a file and adds up their results, as an estimate for the range
// of the import progress bar.
int CStringExpImp::CountExportRecords() {
    int count = 0;
    if (CPageVector* pages = m_pDoc->GetPageVector()) {
        for (CPageData* page : *pages) {
            if (!page) continue;
            const int number = page->GetPageNumber();
            count += ExportPageName(nullptr, *page, number) + ExportStaticTexts(nullptr, *page, number) +
                     ExportFieldTexts(nullptr, *page, number) + ExportTouchCellTexts(nullptr, *page, number);
        }
    }
    return count + ExportAlarmTexts(nullptr) + ExportMacroTexts(nullptr);
}

BOOL CStringExpImp::ExportToFile(const CString& path, BOOL unicode, std::time_t created) {
    m_bUnicode = unicode;
    CCsvFile file(model::CurrentPanelTextHost().FieldDelimiter());
    file.m_bUnicode = unicode;
    if (!file.Open(path.GetString(), CFile::modeWrite)) {
        ShowMessage("Can not open file", MB_ICONERROR);
        return FALSE;
    }
    std::tm utc{};
    gmtime_r(&created, &utc);
    std::ostringstream when;
    // The classic locale keeps the weekday name the same on every system; the time is given in
    // UTC.
    when.imbue(std::locale::classic());
    when << std::put_time(&utc, "%A,  %d.%m.%Y - %H:%M");
    std::string fileName = path.str();
    if (const std::size_t slash = fileName.find_last_of("/\\"); slash != std::string::npos)
        fileName = fileName.substr(slash + 1);
    std::string project;
    if (auto* document = dynamic_cast<CDocument*>(m_pDoc)) project = document->GetPathName().str();
    const std::string dashes = "#" + std::string(67, '-') + "\n";
    // The header is made of lines that start with "#". The version in it is needed later, as
    // ImportFromFile turns down a file without one and treats some rows differently by version.
    const std::string comments = dashes + Format("# Version ID: %d.%d\n", kVersionMajor, kVersionMinor) +
                                 "# Filename: " + fileName + "\n" + "# Created:  " + when.str() + "\n" +
                                 "# Project:  " + project + "\n" + dashes;
    if (unicode)
        file.WriteTextW(AnsiToWide(comments));
    else
        file.WriteString(comments.c_str());
    // Page names may have changed since the table last read them.
    if (m_pLanguages && languageCount() > 1) m_pLanguages->LoadPageTitles();
    WriteHeaderRow(file);
    if (CPageVector* pages = m_pDoc->GetPageVector()) {
        for (CPageData* page : *pages) {
            if (!page) continue;
            const int number = page->GetPageNumber();
            ExportPageName(&file, *page, number);
            ExportStaticTexts(&file, *page, number);
            ExportFieldTexts(&file, *page, number);
            ExportTouchCellTexts(&file, *page, number);
        }
    }
    // Special pages follow with their objects but without a row for the page name.
    for (CPageData* page : specialPages()) {
        const int number = page->GetPageNumber();
        ExportStaticTexts(&file, *page, number);
        ExportFieldTexts(&file, *page, number);
        ExportTouchCellTexts(&file, *page, number);
    }
    ExportAlarmTexts(&file);
    ExportMacroTexts(&file);
    // The result of Close is checked as well, so a failure at the end isn't reported as a finished
    // export.
    if (!file.Close()) {
        ShowMessage("Can not open file", MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}

// ---- import -----------------------------------------------------------------

BOOL CStringExpImp::checkDuplicate(int object, int language) {
    // Callers ask just for an object's first part, such as switch state 0 or message 1, because
    // its further parts repeat the same object number.
    m_strErrorDetail.Empty();
    // With all languages chosen, one row passes here once per language. Registering language 0
    // alone keeps the second language from being reported as a duplicate of the first.
    if (m_bAllLanguages && language != 0) return TRUE;
    if (std::find(m_imported.begin(), m_imported.end(), object) != m_imported.end()) {
        m_strErrorDetail = "Duplicate Object ID";
        return FALSE;
    }
    m_imported.push_back(object);
    return TRUE;
}

BOOL CStringExpImp::importRecord(const std::vector<std::string>& narrow, const std::vector<std::u16string>& wide,
                                 int column, int language) {
    try {
        // A value of -1 for column or language means all languages, each taken from its own
        // column. Otherwise a single field is imported.
        if (column != -1 && language != -1) return importField(narrow, wide, column, language);
        for (int i = 0; i < languageCount(); ++i)
            if (!importField(narrow, wide, i + 2, i)) return FALSE;
        return TRUE;
    } catch (...) {
        // An exception spoils this row and no more: the caller notes the failure and reads on.
        return FALSE;
    }
}

// Finds the object an identifier names and hands the new text to it. FALSE makes the caller record
// an error, with kind, page and object as far as they were filled in before the failure.
BOOL CStringExpImp::importField(const std::vector<std::string>& narrow, const std::vector<std::u16string>& wide,
                                int column, int language) {
    const std::string id = m_bUnicode ? (wide.empty() ? std::string() : WideToAnsi(wide[0]))
                                      : (narrow.empty() ? std::string() : narrow[0]);
    const std::size_t at = static_cast<std::size_t>(column);
    // A row too short for the column gives an empty text and not an error.
    const std::string text = m_bUnicode || at >= narrow.size() ? std::string() : narrow[at];
    const std::u16string wideText = !m_bUnicode || at >= wide.size() ? std::u16string() : wide[at];
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    // Page names travel converted in both encodings.
    auto convertedText = [&]() {
        const CString raw = m_bUnicode ? CString(host.UnicodeToPanelString(wideText).c_str()) : CString(text.c_str());
        return FromImportText(raw);
    };
    auto replace = [&](int page, int object, int position, int second) {
        CPavCmd* command = m_bUnicode ? new CReplaceStringCmd(m_pDoc, language, page, static_cast<DWORD>(object),
                                                              wideText, position, second)
                                      : new CReplaceStringCmd(m_pDoc, language, page, static_cast<DWORD>(object),
                                                              CString(text.c_str()), position, second);
        // The document takes the command over if it accepts it; one it refuses still belongs to
        // this code and is deleted.
        if (!m_pDoc->DoCommand(command)) delete command;
    };
    auto findIn = [&](int page, model::PageList list, int object) -> CObDataChunk* {
        CPageData* found = findAnyPage(page);
        if (!found) return nullptr;
        for (CObDataChunk* candidate : found->GetList(list))
            if (candidate && static_cast<int>(candidate->GetNumber()) == object) return candidate;
        return nullptr;
    };
    const std::string kind = id.substr(0, 2);
    int n[4] = {};
    if (kind == "TC" || kind == "KN") {
        m_strErrorKind = "Touch cell";
        const bool switchPosition = kind == "KN";
        // "KN" carries the switch state as a third number, "TC" stops after the object: "KN-1-a-2"
        // is page 1, object 10, state 2.
        if (!ReadNumbers(id, 3, switchPosition ? 3 : 2, 16, n)) return FALSE;
        m_nErrorPage = n[0];
        m_nErrorObject = n[1];
        CObDataChunk* object = findIn(n[0], model::PageList::TouchCells, n[1]);
        if (!object) return FALSE;
        const int position = switchPosition ? n[2] : 0;
        // A switch row must meet a switch; on another touch cell the state number would have no
        // meaning.
        if (switchPosition && !dynamic_cast<CSwitchTouchCellData*>(object)) return FALSE;
        if (position == 0 && !checkDuplicate(n[1], language)) return FALSE;
        replace(n[0], n[1], position, 0);
        return TRUE;
    }
    if (kind == "AL") {
        if (!ReadNumbers(id, 3, 2, 16, n)) return FALSE;
        CPavCmd* command = m_bUnicode ? new CReplaceAlarmStringCmd(m_pDoc, language, n[0], n[1], wideText)
                                      : new CReplaceAlarmStringCmd(m_pDoc, language, n[0], n[1], CString(text.c_str()));
        if (!m_pDoc->DoCommand(command)) delete command;
        return TRUE;
    }
    if (kind == "MC") {
        if (!ReadNumbers(id, 3, 4, 16, n)) return FALSE;
        // Built at the first macro row and kept for the rest of the import, so the key tables
        // aren't walked again for each row.
        if (!m_importMacroTexts) m_importMacroTexts = displayTextCommands();
        const std::vector<MacroText>& commands = *m_importMacroTexts;
        const auto found = std::find_if(commands.begin(), commands.end(), [&](const MacroText& c) {
            return c.entry == n[0] && c.macro == n[1] && c.list == n[2] && c.command == n[3];
        });
        if (found == commands.end()) return FALSE;
        // What one language of the command can hold in the panel.
        const CString value = convertedText().Left(kMacroTextChars);
        // Changes a copy and sets it back, so the languages not being imported keep their text.
        // This happens directly on the command object, without a document command.
        CLightMLStringBasic text(found->text->GetText());
        text.SetNumLangs(languageCount());
        if (!text.PutLanguage(language, value)) return FALSE;
        found->text->SetText(text);
        // Brings the stored form of the command in line with the text just set.
        found->text->PrepareForStore();
        return TRUE;
    }
    if (kind == "FL") {
        m_strErrorKind = "Message field";
        if (!ReadNumbers(id, 3, 3, 16, n)) return FALSE;
        m_nErrorPage = n[0];
        m_nErrorObject = n[1];
        auto* field = dynamic_cast<CMsgTextField*>(findIn(n[0], model::PageList::Fields, n[1]));
        // The message number counts from 1 and must lie within the first list. The tests run from
        // left to right, so the list is known to exist before its size is read.
        if (!field || n[2] < 1 || field->GetMessageLists().empty() || !field->GetMessageLists()[0] ||
            static_cast<std::size_t>(n[2]) > field->GetMessageLists()[0]->GetStringVector().size())
            return FALSE;
        if (n[2] == 1 && !checkDuplicate(n[1], language)) return FALSE;
        replace(n[0], n[1], n[2] - 1, 0);
        return TRUE;
    }
    if (kind == "IM") {
        m_strErrorKind = "Index Message Field";
        // This identifier starts with the three letters "IMF", so four characters are skipped here
        // where the other kinds skip three.
        if (!ReadNumbers(id, 4, 4, 16, n)) return FALSE;
        m_nErrorPage = n[0];
        m_nErrorObject = n[1];
        // A minor version of 0, which also results from a version without a dot, marks a file
        // whose indexed messages are not taken over. The flag leads to one common notice after the
        // import.
        if (m_nMinor <= 0) {
            m_bOldFile = TRUE;
            return FALSE;
        }
        CPageVector* pages = m_pDoc->GetPageVector();
        if (!pages || n[0] < 1 || n[0] > pages->GetPageCount() || !pages->FindPage(n[0])) return FALSE;
        auto* field = dynamic_cast<CMsgTextField*>(findIn(n[0], model::PageList::Fields, n[1]));
        if (!field || n[2] < 1 || n[3] < 1) return FALSE;
        const auto& lists = field->GetMessageLists();
        if (static_cast<std::size_t>(n[2]) > lists.size() || !lists[static_cast<std::size_t>(n[2] - 1)] ||
            static_cast<std::size_t>(n[3]) > lists[static_cast<std::size_t>(n[2] - 1)]->GetStringVector().size())
            return FALSE;
        // The object is registered at its first list and first message alone, since its other rows
        // share the number.
        if (n[2] == 1 && n[3] == 1 && !checkDuplicate(n[1], language)) return FALSE;
        // "IMF-2-a-1-3" becomes message index 2 in list index 0.
        replace(n[0], n[1], n[3] - 1, n[2] - 1);
        return TRUE;
    }
    if (kind == "ST") {
        m_strErrorKind = "Text";
        if (!ReadNumbers(id, 3, 2, 16, n)) return FALSE;
        m_nErrorPage = n[0];
        m_nErrorObject = n[1];
        if (!findIn(n[0], model::PageList::StaticTexts, n[1])) return FALSE;
        if (!checkDuplicate(n[1], language)) return FALSE;
        replace(n[0], n[1], 0, 0);
        return TRUE;
    }
    if (kind == "PG") {
        // Files before major version 2 hold page numbers in hexadecimal, later ones in decimal:
        // "PG-10" is page 16 in the former and page 10 in the latter.
        if (!ReadNumbers(id, 3, 1, m_nMajor < 2 ? 16 : 10, n)) return FALSE;
        CPageVector* pages = m_pDoc->GetPageVector();
        if (!pages || !pages->FindPage(n[0])) return FALSE;
        auto* command = new CRenamePageCmd(m_pDoc, n[0], convertedText(), language);
        if (!m_pDoc->DoCommand(command)) delete command;
        return TRUE;
    }
    return FALSE;
}

int CStringExpImp::ImportFromFile(const CString& path) {
    // Results of an earlier import are dropped. The macro list in particular holds pointers into
    // the project, which may have changed since.
    m_errors.clear();
    m_imported.clear();
    m_importMacroTexts.reset();
    CCsvFile file(model::CurrentPanelTextHost().FieldDelimiter());
    if (!file.Open(path.GetString(), CFile::modeRead)) {
        ShowMessage("Can not open file", MB_ICONERROR);
        return 0;
    }
    m_bUnicode = file.m_bUnicode;
    if (m_bUnicode)
        file.DetectSeparatorW(-1);
    else
        file.DetectSeparatorA(-1);
    // Finding the separator and reading the version both move the read position, so the file is
    // rewound after each; the records start from the beginning again.
    file.SeekToBegin();
    std::string version = file.ReadVersion().str();
    file.SeekToBegin();
    // If there is nothing but blanks, the search finds no position and the whole string is erased,
    // which leads to the message below.
    version.erase(0, version.find_first_not_of(' '));
    if (version.empty()) {
        ShowMessage("You are trying to Import from older version of CSV file. Please Export the Strings with the "
                    "current version before Importing.",
                    MB_ICONERROR);
        return 0;
    }
    // "2.1" gives major 2 and minor 1. Without a dot the minor version is 0.
    m_nMajor = std::atoi(version.c_str());
    const std::size_t dot = version.find('.');
    m_nMinor = dot == std::string::npos ? 0 : std::atoi(version.c_str() + dot + 1);
    if (m_bUnicode && m_nMajor < 2) {
        ShowMessage("Invalid csv file. UniCode support is available from version 2.0 of csv file. ", MB_ICONERROR);
        return 0;
    }

    CStringArray header;
    if (m_bUnicode) {
        std::vector<std::u16string> wide;
        file.ReadRecordW(wide, -1);
        for (const std::u16string& field : wide) header.Add(WideToAnsi(field).c_str());
    } else {
        file.ReadRecordA(header, -1);
    }
    // Identifier and hint are no languages, hence the 2; a header that is too short gives 0 and
    // not a negative number.
    const int columns = std::max<int>(static_cast<int>(header.GetSize()) - 2, 0);
    int column = -1, language = -1;
    if (!ChooseImportColumns(header, column, language)) return 0;
    // With a single language its number is clear, so the chosen column alone decides between one
    // column and all.
    if (languageCount() == 1) language = 0;
    m_bAllLanguages = column == -1 || language == -1;
    // If either value is open, both are set to -1, the form importRecord expects for all
    // languages.
    if (m_bAllLanguages) column = language = -1;

    int result = 1;
    bool fatal = false;
    bool oldNotice = false;
    m_pDoc->BeginWaitCursor();
    for (;;) {
        std::vector<std::string> narrow;
        std::vector<std::u16string> wide;
        int found = 0;
        if (m_bUnicode) {
            found = file.ReadRecordW(wide, columns + 1);
        } else {
            CStringArray fields;
            found = file.ReadRecordA(fields, columns + 1);
            for (INT_PTR i = 0; i < fields.GetSize(); ++i) narrow.push_back(fields[i].str());
        }
        // 0 is the normal end of the file. A negative result or a row without fields ends the
        // import as a fatal error, but rows already applied remain.
        if (found == 0) break;
        if (found < 0 || (narrow.empty() && wide.empty())) {
            char line[32];
            std::snprintf(line, sizeof line, "%d", file.GetLineCount());
            ShowMessage(CString(("File " + path.str() + ": Fatal error in line " + line).c_str()), MB_ICONERROR);
            fatal = true;
            break;
        }
        // Cleared before each row, as importField fills in just what it reaches; otherwise an
        // error could show the page or object of an earlier row.
        m_strErrorKind.Empty();
        m_nErrorPage = m_nErrorObject = 0;
        m_strErrorDetail.Empty();
        m_bOldFile = FALSE;
        if (!importRecord(narrow, wide, column, language)) {
            result = 0;
            CImportError error;
            error.line = file.GetLineCount();
            error.kind = m_strErrorKind;
            error.page = m_nErrorPage;
            error.object = m_nErrorObject;
            // Where no detail was set, the object wasn't found or the identifier couldn't be read,
            // and the general text stands in.
            error.detail = m_strErrorDetail.IsEmpty() ? CString("Object not found in project") : m_strErrorDetail;
            m_errors.push_back(error);
            if (m_bOldFile) oldNotice = true;
        }
        StepProgress();
    }
    m_pDoc->EndWaitCursor();
    if (!m_errors.empty()) ShowImportErrors(m_errors);
    if (oldNotice)
        ShowMessage("Importing  from older version of CSV file. Strings for Index Message are not imported .",
                    MB_ICONINFORMATION);
    if (auto* document = dynamic_cast<CDocument*>(m_pDoc)) {
        // Set even after errors, since other rows may have changed the project.
        document->SetModifiedFlag(TRUE);
        document->UpdateAllViews(nullptr, kUpdateHintStringsImported, nullptr);
    }
    file.Close();
    if (fatal) return 0;
    // The closing message appears if not a single row failed; otherwise the error list has already
    // been shown and the result is 0.
    if (result) ShowMessage("String import completed", MB_ICONINFORMATION);
    return result;
}

// Cancelling returns FALSE, and ImportFromFile then stops before a row is applied.
BOOL CStringExpImp::ChooseImportColumns(const CStringArray& header, int& column, int& language) {
    CStringImportDlg dialog(AfxGetMainWnd());
    dialog.m_pHeader = &header;
    dialog.m_pLanguages = m_pLanguages;
    if (dialog.DoModal() != IDOK) return FALSE;
    column = dialog.m_nColumn;
    language = dialog.m_nLanguage;
    return TRUE;
}

void CStringExpImp::ShowMessage(const CString& text, UINT type) { MessageBox(nullptr, text.GetString(), nullptr, MB_OK | type); }

void CStringExpImp::ShowImportErrors(const std::vector<CImportError>& errors) {
    CCSVImportErrDlg dialog(errors, AfxGetMainWnd());
    dialog.DoModal();
}

void CStringExpImp::StepProgress() {
    // The bar exists while Import runs; a direct call of ImportFromFile has none and counts
    // nothing.
    if (m_pProgress) m_pProgress->SetPos(++m_nProgress);
}

namespace {

const char kCsvFilter[] = "CSV file (*.csv)|*.csv|All Files (*.*)|*.*||";

// The project file's name without folder and extension.
std::string ProjectTitle(PageCmdHost* document) {
    // The folder goes first, so a dot in a folder name can't cut the result short.
    // "/work/line.1.prj" becomes "line.1", as the last dot alone counts. Without a document the
    // name is empty.
    auto* project = dynamic_cast<CDocument*>(document);
    std::string name = project ? project->GetPathName().str() : std::string();
    if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    return name;
}

}  // namespace

void CStringExpImp::Export() {
    // Edits still open in the document are committed first, so that the file contains them.
    m_pDoc->CommitPendingEdits();
    CFileDialogUC dialog(FALSE, "csv", ProjectTitle(m_pDoc).c_str(),
                         OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN, kCsvFilter);
    if (dialog.DoModal() != IDOK) return;
    CWaitCursor wait;
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString("Options", "sEncodingType", dialog.IsUnicode() ? "Unicode" : "ANSI");
    if (ExportToFile(dialog.GetPathName(), dialog.IsUnicode(), std::time(nullptr)))
        ShowMessage("String export completed", MB_ICONINFORMATION);
}

int CStringExpImp::Import() {
    // Committed before the import so that an open edit can't later write over an imported text.
    m_pDoc->CommitPendingEdits();
    CFileDialogUC dialog(TRUE, "csv", nullptr, OFN_HIDEREADONLY, kCsvFilter);
    if (dialog.DoModal() != IDOK) return 0;
    CStringImportProgressDlg progress(AfxGetMainWnd());
    progress.SetText("Importing strings...");
    // The number of rows in the file isn't known yet, so the project's own count serves as the
    // range.
    progress.SetRange(CountExportRecords());
    progress.SetPos(0);
    m_pProgress = &progress;
    m_nProgress = 0;
    const int result = ImportFromFile(dialog.GetPathName());
    // The progress dialog is a local object, so the pointer is cleared before it goes out of
    // scope.
    m_pProgress = nullptr;
    return result;
}
