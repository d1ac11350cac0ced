// The projects of the decoder's fuzz corpus: synthetic projects from a bare
// one to one with every element the decoder rebuilds, each with the panel
// capability record and the download callbacks it is saved with. The corpus
// writer saves them; the round-trip test takes each through upload and
// download again.
#include "CorpusProjects.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "DibFunctions.h"
#include "FieldReferenceTable.h"
#include "Image.h"
#include "ImageOffsets.h"
#include "StringFolder.h"
#include "win32/memory.h"

namespace savegettest {
namespace {

// Where the corpus's controller addresses come from: the reference
// controller's spelling the fuzz corpus was written in (the records keep
// theirs), or another plug-in's own addresses, one after the other.
class AddressSource {
public:
    AddressSource() = default;
    explicit AddressSource(std::vector<uPLCADR> own) : own_(std::move(own)) {}
    void place(BYTE* record) {
        if (!own_.empty()) std::memcpy(record, &own_[next_++ % own_.size()], sizeof(uPLCADR));
    }
    const std::vector<uPLCADR>& own() const { return own_; }

private:
    std::vector<uPLCADR> own_;
    std::size_t next_ = 0;
};

constexpr std::size_t kFieldAddress = 63;
// Fields, sub-fields, the macro's field, the lists' references and the alarm blocks.
constexpr std::size_t kAddressesUsed = 20;

template <typename T>
void put(BYTE* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

template <typename T>
T get(const BYTE* at) {
    T value{};
    std::memcpy(&value, at, sizeof value);
    return value;
}

VADDR keep(TestProject& project, const std::vector<BYTE>& bytes) {
    const VADDR at = project.keep(bytes.size());
    std::memcpy(win32::resolve(at, bytes.size()).data(), bytes.data(), bytes.size());
    return at;
}

// Settings, head tables, modem strings, recipe groups and the area map.
void fill(TestProject& project) {
    BYTE* p = project.bytes();
    std::vector<BYTE> passwords(20);
    std::memcpy(passwords.data(), "4321", 4);
    p[427] = 1;
    put<VADDR>(p + 428, keep(project, passwords));
    put<WORD>(p + 432, 30);
    p[525] = 3;
    p[526] = 2;
    put<VADDR>(p + 527, keep(project, {1, 2}));
    put<VADDR>(p + 531, keep(project, {3}));
    put<WORD>(p + 492, 1);
    put<WORD>(p + 503, 2);
    put<VADDR>(p + 505, keep(project, {'Q', 0, 5, 6}));
    std::vector<BYTE> textList(14);
    put<WORD>(textList.data() + 2, CheckStringIn("Pump", &project.project()));
    put<WORD>(p + 551, 1);
    put<VADDR>(p + 553, keep(project, textList));
    put<WORD>(p + 874, CheckStringIn("ATDT", &project.project()));
    put<WORD>(p + 880, CheckStringIn("CONNECT", &project.project()));
    std::vector<BYTE> messages(2 * 16);
    put<WORD>(messages.data() + 2, CheckStringIn("Overheat", &project.project()));
    put<WORD>(p + 448, 2);
    put<VADDR>(p + 450, keep(project, messages));
    std::vector<BYTE> records16(2 * 16);
    for (BYTE i = 0; i < 32; ++i) records16[i] = i;
    put<WORD>(p + 607, 2);
    put<VADDR>(p + 609, keep(project, records16));
    std::memcpy(p + 842, "guard", 5);
    put<WORD>(p + 423, 0x0102);  // setup word
    put<DWORD>(p + 924, 3);     // stored block A
    put<VADDR>(p + 967, keep(project, {7, 8, 9}));
    std::vector<BYTE> storedB(8);
    put<DWORD>(storedB.data(), 2);
    put<VADDR>(storedB.data() + 4, keep(project, {5, 6}));
    put<VADDR>(p + 991, keep(project, storedB));
    for (const std::size_t at : {std::size_t{975}, std::size_t{979}}) {
        std::vector<BYTE> entries(2 * 8);
        entries[2] = 2;
        put<VADDR>(entries.data() + 4, keep(project, std::vector<BYTE>(20, 0x5A)));
        put<VADDR>(p + at, keep(project, {1, 0, 2, 0, 0, 0, 0, 0}));
        put<VADDR>(win32::resolve(get<VADDR>(p + at), 8).data() + 4, keep(project, entries));
    }
    std::vector<BYTE> groups(10);
    put<WORD>(groups.data() + 4, 2);
    put<VADDR>(groups.data() + 6, keep(project, {1, 0, 2, 0}));
    std::vector<BYTE> head(10);
    put<WORD>(head.data() + 4, 1);
    put<VADDR>(head.data() + 6, keep(project, groups));
    put<VADDR>(p + 934, keep(project, head));
    std::vector<BYTE> list(24);
    list[0] = 1;
    list[1] = 2;
    put<WORD>(list.data() + 2, 0x21);
    put<WORD>(list.data() + 4, 0x22);
    put<VADDR>(list.data() + 18, keep(project, {0x21, 0, 3, 1, 0x22, 0, 0, 2}));
    put<WORD>(list.data() + 22, 2);
    put<VADDR>(p + 930, keep(project, list));
    project.project().targetSetup.panelInputCycle = 5;
    std::vector<BYTE> stored(5, 0x5A);
    put<DWORD>(p + 924, 5);
    put<VADDR>(p + 967, keep(project, stored));
}

std::vector<BYTE> field(BYTE row, BYTE sizeClass, BYTE display) {
    std::vector<BYTE> f(111);
    f[1] = row;
    f[2] = 4;
    f[3] = 1;
    put<WORD>(f.data() + 4, 2);
    f[6] = display;
    put<LONG>(f.data() + 14, 3);
    f[68] = sizeClass;
    return f;
}

// Pages with data fields, a text list, a grouped field with sub-fields, a
// date field, a recipe field marked for transfer and a page text block.
void fillPages(TestProject& project, AddressSource& addresses) {
    sPROJECT& root = project.project();
    std::vector<BYTE> fields;
    for (BYTE row = 0; row < 3; ++row) {
        auto f = field(row, row, row == 1 ? 1 : 0);
        if (row == 1) {
            // The text list's field is a word of data block 1 in the reference
            // plug-in's form: only a data format with a text-list display form
            // tells the panel, and the upload, that the values have texts.
            f[66] = 2;
            f[68] = 1;
        }
        addresses.place(f.data() + kFieldAddress);
        fields.insert(fields.end(), f.begin(), f.end());
    }
    auto recipe = field(3, 2, 0);
    recipe[95] = 2;
    recipe[103] = 1;
    addresses.place(recipe.data() + kFieldAddress);
    fields.insert(fields.end(), recipe.begin(), recipe.end());
    auto date = field(4, 0, 0);
    put<WORD>(date.data() + 4, 3);
    date[62] = 2;  // a time of the panel's clock: a date field always names its kind
    addresses.place(date.data() + kFieldAddress);
    fields.insert(fields.end(), date.begin(), date.end());
    auto sub = field(6, 1, 0);
    sub[96] = 2;
    addresses.place(sub.data() + kFieldAddress);
    std::vector<BYTE> subs(sub);
    subs.insert(subs.end(), sub.begin(), sub.end());
    fields[96 + 111 * 0] = 1;
    put<WORD>(fields.data() + 97, 2);
    put<VADDR>(fields.data() + 99, keep(project, subs));
    const WORD text = CheckStringIn("Valve", &root);
    std::vector<BYTE> folder(16);
    put<SHORT>(folder.data() + 2, 3);
    put<WORD>(folder.data() + 4, text);
    const HGLOBAL list = project.keepBlock(GlobalAlloc(GHND, 16));
    std::memcpy(win32::resolve(list, 16).data(), folder.data(), 16);
    put<WORD>(fields.data() + 111 + 30, 1);
    put<HGLOBAL>(fields.data() + 111 + 32, list);
    std::vector<BYTE> pages(2 * 76);
    put<WORD>(pages.data(), CheckStringIn("Start", &root));
    put<WORD>(pages.data() + 39, 1);
    put<WORD>(pages.data() + 50, 5);
    put<VADDR>(pages.data() + 52, keep(project, fields));
    put<WORD>(pages.data() + 60, 2);
    put<VADDR>(pages.data() + 45, keep(project, {2, 0, 0, 0, 'o', 'k'}));
    put<WORD>(pages.data() + 76 + 41, 0);
    root.pageCount = 2;
    root.pages = keep(project, pages);
}

// One action list of `event` and list number `number` in the project's form.
VADDR macroList(TestProject& project, WORD event, WORD number, const std::vector<BYTE>& actions, WORD count) {
    std::vector<BYTE> list(8);
    put<WORD>(list.data(), static_cast<WORD>(6 + actions.size()));
    put<WORD>(list.data() + 2, event);
    put<WORD>(list.data() + 4, number);
    put<WORD>(list.data() + 6, count);
    list.insert(list.end(), actions.begin(), actions.end());
    return keep(project, list);
}

// A global set with a plain and an extended key and a page set whose list
// holds a field command between two plain ones.
void addMacros(TestProject& project, AddressSource& addresses) {
    const std::vector<BYTE> plain = {25, 0, 1, 0, 7};
    std::vector<BYTE> withField = plain;
    auto f = field(0, 2, 0);
    addresses.place(f.data() + kFieldAddress);
    withField.insert(withField.end(), {121, 0, 115, 0});
    withField.insert(withField.end(), f.begin(), f.end());
    withField.insert(withField.end(), 4, 0);
    withField.insert(withField.end(), plain.begin(), plain.end());
    const auto set = [&](WORD number, const std::vector<std::pair<WORD, VADDR>>& keys) {
        std::vector<BYTE> keyArray;
        for (const auto& [code, list] : keys) {
            std::vector<BYTE> key(34);
            put<WORD>(key.data(), code);
            put<VADDR>(key.data() + 2 + 4 * 7, list);
            const VADDR k = keep(project, key);
            keyArray.insert(keyArray.end(), {0, 0, 0, 0});
            put<VADDR>(keyArray.data() + keyArray.size() - 4, k);
        }
        std::vector<BYTE> record(10);
        put<WORD>(record.data(), number);
        put<WORD>(record.data() + 2, static_cast<WORD>(keys.size()));
        put<VADDR>(record.data() + 6, keep(project, keyArray));
        return keep(project, record);
    };
    std::vector<BYTE> table(2 + 2 * 4);
    put<WORD>(table.data(), 0x4C4D);
    put<VADDR>(table.data() + 2, set(1, {{5, macroList(project, 8, 1, plain, 1)}, {0x205, macroList(project, 8, 2, plain, 1)}}));
    put<VADDR>(table.data() + 6, set(0x8001, {{9, macroList(project, 8, 1, withField, 3)}}));
    project.project().keyMacroTableCount = 2;
    project.project().keyMacroTables = keep(project, table);
}

// The panel font's block as the editor makes it before a download: the
// character cell in pixels and two glyphs.
void addCharacterFont(TestProject& project, BYTE width, BYTE height) {
    std::vector<BYTE> font(44 + 2 * std::size_t{height}, 0x3C);
    std::memcpy(font.data() + 4, "MIRFONT", 8);
    font[36] = height;
    font[37] = width;
    put<WORD>(font.data() + 42, 2);
    put<VADDR>(project.bytes() + 726, keep(project, font));
}

// Two clock events (a daily one with a start date and an end time, an
// every-kind one), the shared special page and one of fixed kind with text
// blocks, and a picture of the second table.
void addSchedulerSpecialPagesAndPicture(TestProject& project) {
    std::vector<BYTE> events(2 * 61);
    put<VADDR>(events.data(), keep(project, {'a', 'b', 0}));
    put<WORD>(events.data() + 4, 2);
    put<WORD>(events.data() + 6, 30);
    put<WORD>(events.data() + 16, 2009);
    events[21] = 1;
    put<DWORD>(events.data() + 25, 1248134400);
    events[24] = 1;
    put<DWORD>(events.data() + 37, 3600 * 5);
    put<VADDR>(events.data() + 61, keep(project, {'c', 0}));
    put<WORD>(events.data() + 61 + 4, 5);
    std::vector<BYTE> head(8);
    put<DWORD>(head.data(), 2);
    put<VADDR>(head.data() + 4, keep(project, events));
    project.project().triggers = keep(project, head);

    std::vector<BYTE> shared(44), alarms(44);
    shared[0] = 1;
    put<DWORD>(shared.data() + 10, 2);
    put<DWORD>(shared.data() + 14, 9);
    put<VADDR>(shared.data() + 26, keep(project, {3, 0, 0, 0, 'x', 0xFF, 1}));
    alarms[0] = 6;
    put<VADDR>(alarms.data() + 30, keep(project, {1, 0, 0, 0, 'y'}));
    std::vector<BYTE> table(52);
    put<WORD>(table.data(), 2);
    put<VADDR>(table.data() + 10, keep(project, shared));
    put<VADDR>(table.data() + 10 + 4 * 5, keep(project, alarms));
    put<DWORD>(project.bytes() + 766, 1);
    put<VADDR>(project.bytes() + 770, keep(project, table));

    std::vector<BYTE> picture(31);
    std::memcpy(picture.data(), "LAMP", 4);
    put<HGLOBAL>(picture.data() + 9, project.keepBlock(CreateDIB(16, 8, 1)));
    put<WORD>(picture.data() + 17, 2);
    put<WORD>(picture.data() + 19, 1);
    put<WORD>(picture.data() + 21, 1);
    put<VADDR>(picture.data() + 23, keep(project, std::vector<BYTE>(14, 0)));
    put<WORD>(project.bytes() + 716, 1);
    put<VADDR>(project.bytes() + 722, keep(project, picture));
    // The character font whose cell size the pictures' pixel sizes take.
    addCharacterFont(project, 8, 8);
}

// Two alarm blocks in the full entry form, with attribute sets and the index
// switch on: the alarm element, its texts, the sets and the alarm index.
void addAlarms(TestProject& project, BYTE* capability, AddressSource& addresses) {
    put<WORD>(capability + 162, 0xA000);
    capability[176] = 0x80;
    std::vector<BYTE> sets(2 * 66);
    std::memcpy(sets.data(), "Trip", 4);
    put<WORD>(sets.data() + 32, 1);
    sets[34] = 0x45;
    put<WORD>(sets.data() + 38, 0x1F01);
    std::memcpy(sets.data() + 66, "Warning", 7);
    put<WORD>(sets.data() + 66 + 32, 2);
    std::vector<BYTE> setTable(8);
    put<DWORD>(setTable.data(), 2);
    put<VADDR>(setTable.data() + 4, keep(project, sets));
    std::vector<BYTE> options(203);
    options[0] = 2;
    options[61] = 1;
    put<VADDR>(options.data() + 66, keep(project, setTable));
    std::vector<BYTE> setup(420);
    put<VADDR>(setup.data() + 32, keep(project, options));
    project.project().setupBlock = keep(project, setup);
    std::vector<BYTE> blocks(2 * 118);
    for (int b = 0; b < 2; ++b) {
        BYTE* block = blocks.data() + 118 * b;
        std::vector<BYTE> records(3 * 12);
        for (int r = 0; r < 3; ++r) {
            const std::string text = "Alarm " + std::to_string(3 * b + r);
            put<WORD>(records.data() + 12 * r, CheckStringIn(text.c_str(), &project.project()));
            put<WORD>(records.data() + 12 * r + 2, static_cast<WORD>(r));  // key 0 has no set
            put<WORD>(records.data() + 12 * r + 4, static_cast<WORD>(r + 1));
            records[12 * r + 6] = 1;
        }
        put<WORD>(block + 4, 3);
        put<WORD>(block + 8, 129);
        block[10] = static_cast<BYTE>(b == 0);
        block[12] = static_cast<BYTE>(b + 1);
        addresses.place(block + 12);
        put<VADDR>(block + 112, keep(project, records));
    }
    project.project().alarmBlockCount = 2;
    project.project().alarmFlags = 0x02;
    project.project().alarmBlocks = keep(project, blocks);
}

// A second language: its name and code in the language records, and a page
// text block of its own for every page (the first language keeps the page
// records' blocks).
void addSecondLanguage(TestProject& project) {
    sPROJECT& root = project.project();
    const WORD pages = root.pageCount;
    std::vector<BYTE> records(2 * 11);
    put<WORD>(records.data(), CheckStringIn("English", &root));
    records[2] = 1;
    put<WORD>(records.data() + 11, CheckStringIn("Deutsch", &root));
    records[11 + 2] = 2;
    for (int language = 0; language < 2; ++language) {
        std::vector<BYTE> entries(20 * std::size_t{pages});
        for (WORD p = 0; p < pages; ++p) {
            const std::vector<BYTE> block = {3, 0, 0, 0, static_cast<BYTE>('a' + language), 'b', static_cast<BYTE>('0' + p)};
            put<VADDR>(entries.data() + 20 * p + 12, keep(project, block));
        }
        put<VADDR>(records.data() + 11 * language + 3, keep(project, entries));
    }
    root.languageCount = 2;
    root.startLanguage = 1;
    root.languagePageEntries = pages;
    root.languages = keep(project, records);
}

// An object directory (version 4: graphic panels, 3: character-cell panels):
// page 0 with an object of every kind that has a record, a special page's
// list, an extra list and two panel variables.
void addObjectSection(TestProject& project, AddressSource& addresses, BYTE version = 4) {
    const auto text = [&](const std::string& value) {
        return keep(project, std::vector<BYTE>(value.c_str(), value.c_str() + value.size() + 1));
    };
    const bool cells = version == 3;
    const std::vector<BYTE> kinds = cells ? std::vector<BYTE>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}
                                          : std::vector<BYTE>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 23, 24,
                                                              25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 36, 37, 38, 39};
    const std::vector<std::size_t> sizes =
        cells ? std::vector<std::size_t>{327, 327, 438, 585, 813, 480, 480, 1031, 825, 864, 515, 464, 307}
              : std::vector<std::size_t>{327, 327, 438, 585, 813, 480, 480, 1031, 825, 864, 515, 464, 172, 174, 174,
                                         172, 174, 172, 172, 174, 174, 174, 178, 188, 172, 233, 1095, 256, 254};
    std::vector<VADDR> objects;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        std::vector<BYTE> o(sizes[i]);
        o[0] = kinds[i];
        o[1] = static_cast<BYTE>(i % 9);
        if (cells) {
            // a cell box at column 2, row 3, 4 x 2 cells; styles through the graphic and plain variants
            for (const auto& [at, value] : {std::pair{176, 2}, {180, 3}, {184, 4}, {188, 2}})
                put<DWORD>(o.data() + at, value);
            o[173] = static_cast<BYTE>(i % 3);
            o[174] = 3;
            put<WORD>(o.data() + 268, i % 2 ? 0x4000 : 0);
            // the keys' second picture name; 311 is another field for every other kind
            if (kinds[i] <= 1) put<VADDR>(o.data() + 311, text("PICA"));
        }
        put<DWORD>(o.data() + 6, 100 + static_cast<DWORD>(i));
        // Bound to controller data: a binding entry each. The character-cell
        // records carry no object number, so with only some cells bound no
        // binding finds its object there.
        if (!cells && (i == 2 || i == 4)) o[52] = 1;
        put<DWORD>(o.data() + 18, 60);
        put<DWORD>(o.data() + 22, 20);
        put<WORD>(o.data() + 44, 0);
        if (o.size() > 264) put<VADDR>(o.data() + 260, text("Label"));
        switch (kinds[i]) {
        case 4: o[289] = 3; put<VADDR>(o.data() + 291, text("On")); put<VADDR>(o.data() + 773, text("SW")); break;
        case 5: put<DWORD>(o.data() + 289, 3); break;
        case 7: put<WORD>(o.data() + 297, 0x0F37); put<VADDR>(o.data() + 289, text("Trend")); break;
        case 9: o[289] = 8; o[290] = 16; put<VADDR>(o.data() + 807, text("DIAL")); break;
        case 12: put<VADDR>(o.data() + 299, text("PICA")); break;
        case 8: {
            o[289] = 8;
            o[290] = 16;
            o[820] = 2;
            std::vector<BYTE> curves(800);
            curves[4] = 1;
            put<VADDR>(curves.data(), text("Pen"));
            put<VADDR>(o.data() + 821, keep(project, curves));
            break;
        }
        case 10: put<VADDR>(o.data() + 299, text("Line one")); break;
        case 11: put<VADDR>(o.data() + 416, text("Speed")); break;
        case 32: put<WORD>(o.data() + 172, 2); break;
        case 33: put<VADDR>(o.data() + 176, text("first")); break;
        case 37: put<VADDR>(o.data() + 583, text("TrueType")); break;
        case 38: case 39: {
            put<DWORD>(o.data() + 246, 1);
            std::vector<BYTE> entries(8, 0x11);
            std::vector<BYTE> lists(10);
            put<DWORD>(lists.data(), 2);
            put<VADDR>(lists.data() + 4, keep(project, entries));
            put<VADDR>(o.data() + 250, keep(project, kinds[i] == 38 ? entries : lists));
            break;
        }
        default: break;
        }
        // The fields the object reads and, when bound, the bound one.
        for (const saveget::ObjectFieldReference& reference : saveget::ObjectFieldReferences(o))
            addresses.place(reinterpret_cast<BYTE*>(&reference.field->address));
        if ((o[saveget::kObjectFlagsAt] & 3) == 1) addresses.place(o.data() + saveget::kBindingFieldAt + kFieldAddress);
        objects.push_back(keep(project, o));
    }
    const auto list = [&](WORD page, SHORT marker, std::size_t first, std::size_t count) {
        std::vector<BYTE> array(4 * count);
        std::memcpy(array.data(), objects.data() + first, 4 * count);
        std::vector<BYTE> head(10);
        put<SHORT>(head.data(), marker);
        put<WORD>(head.data() + 2, page);
        put<WORD>(head.data() + 4, static_cast<WORD>(count));
        put<VADDR>(head.data() + 6, keep(project, array));
        return head;
    };
    std::vector<BYTE> directory(70);
    directory[6] = version;
    directory[8] = 3;
    const auto pageList = list(0, 100, 0, objects.size());
    put<WORD>(directory.data() + 56, 1);
    put<VADDR>(directory.data() + 58, keep(project, pageList));
    put<VADDR>(directory.data() + 16 + 4 * 7, keep(project, list(0, 8, 2, 3)));
    put<VADDR>(directory.data() + 62, keep(project, list(0, 0, cells ? 9 : 13, 4)));
    std::vector<BYTE> second(10), first(10), variables(12);
    put<VADDR>(second.data() + 4, text("Level"));
    put<WORD>(second.data() + 8, 7);
    put<VADDR>(first.data(), keep(project, second));
    put<VADDR>(first.data() + 4, text("Speed"));
    put<WORD>(first.data() + 8, 3);
    put<DWORD>(variables.data() + 4, 2);
    put<VADDR>(variables.data() + 8, keep(project, first));
    put<VADDR>(directory.data() + 66, keep(project, variables));
    put<VADDR>(project.bytes() + 706, keep(project, directory));
    project.bytes()[702] = 1;
}

// The setup extension's object bindings (for the bound objects 102 and 104
// and one that is on no list), its text table and its list block.
void addSetupLists(TestProject& project) {
    std::vector<BYTE> extension(420);
    const auto counted = [&](DWORD count, const std::vector<BYTE>& records) {
        std::vector<BYTE> head(8);
        put<DWORD>(head.data(), count);
        put<VADDR>(head.data() + 4, keep(project, records));
        return keep(project, head);
    };
    std::vector<BYTE> bindings(3 * 18);
    const DWORD numbers[] = {102, 104, 999};
    for (std::size_t i = 0; i < 3; ++i) {
        put<DWORD>(bindings.data() + 18 * i, numbers[i]);
        put<DWORD>(bindings.data() + 18 * i + 4, 0x00302010u + static_cast<DWORD>(i));
        put<DWORD>(bindings.data() + 18 * i + 14, static_cast<DWORD>(i));
    }
    put<VADDR>(extension.data() + 44, counted(3, bindings));
    std::vector<BYTE> texts(2 * 97);
    put<LONG>(texts.data() + 1, -5);
    std::memcpy(texts.data() + 29, "First", 5);
    std::memcpy(texts.data() + 97 + 29, "Second", 6);
    std::memcpy(texts.data() + 97 + 65, "more", 4);
    texts[97 + 22] = 1;
    put<VADDR>(extension.data() + 68, counted(2, texts));
    std::vector<BYTE> item(12);
    put<DWORD>(item.data() + 4, 4);
    put<VADDR>(item.data() + 8, keep(project, {'d', 'a', 't', 'a'}));
    std::vector<BYTE> entries(24);
    put<DWORD>(entries.data() + 4, 1);
    put<VADDR>(entries.data() + 8, keep(project, item));
    put<DWORD>(extension.data() + 56, 2);
    put<VADDR>(extension.data() + 60, keep(project, entries));
    project.project().setupBlock = keep(project, extension);
}
}  // namespace

const std::vector<std::string>& CorpusProjectNames() {
    static const std::vector<std::string> names = {"bare.img",   "full.img",    "pages.img",          "languages.img",
                                                   "alarms.img", "objects.img", "cell-objects.img", "cell-objects-languages.img",
                                                   "extension.img"};
    return names;
}

CorpusProjectSave BuildCorpusProject(std::size_t kind, TestProject& project, const std::string& plugin) {
    CorpusProjectSave save;
    const bool full = kind == 1;
    const bool extension = kind == 8;
    // The extension record is spelled for the reference plug-in's build that answers its query.
    const bool own = plugin != kCorpusPlugin && !extension;
    if (own) MakeProjectFor(project.project(), plugin);
    AddressSource addresses = own ? AddressSource(PluginAddresses(plugin, project.project(), kAddressesUsed)) : AddressSource();
    project.setTitle(full ? "Full line" : "Bare");
    project.addPanelInfo(2, 5, 0);
    project.project().targetSetup.projectMemory = 4;
    if (full) fill(project);
    if (kind >= 2 && !extension) fillPages(project, addresses);
    if (kind == 2) addMacros(project, addresses);
    if (kind == 2) addSchedulerSpecialPagesAndPicture(project);
    if (kind == 3 || kind == 7) addSecondLanguage(project);
    // The report folder, the controller lists and the named lists.
    if (full || kind == 3) AddControllerListsAndReports(project.handle(), addresses.own());
    if (kind == 5) addObjectSection(project, addresses);
    if (kind == 5) addSetupLists(project);
    // character-cell panels, with the extension blocks of one and of two languages
    if (kind == 6 || kind == 7) {
        addObjectSection(project, addresses, 3);
        addSetupLists(project);
        addCharacterFont(project, 8, 16);  // text and time boxes are sized in its cells
    }
    // The plug-in extension record, through the reference plug-in's build with the extension query.
    if (extension) AddExtensionRecord(project.handle());
    if (kind == 4) addAlarms(project, save.capability.data(), addresses);
    save.plugin = extension ? kExtensionPlugin : plugin;
    save.callbacks = callbacksFor(save.plugin);
    if (kind == 2) save.callbacks.optionFlagsA |= 0x02;  // full picture records
    if (full || kind == 3) save.callbacks.optionFlagsA |= kEveryElementFlags;
    if (full) {
        save.callbacks.optionFlagsA |= 0x80;  // both stored lists
        save.callbacks.optionFlagsB |= 0x01;
    }
    return save;
}

std::vector<BYTE> WithBlockSumsRedone(std::vector<BYTE> image) {
    using saveget::kChecksumBlock;
    if (image.size() < saveget::kHeadEndOfData + 3 || image[saveget::kHeadEndOfData] == 0) return image;
    const DWORD end = saveget::ReadImageFarPtr(image.data() + saveget::kHeadEndOfData);
    const DWORD blocks = end / kChecksumBlock;
    if (std::size_t{end} + blocks > image.size()) return image;
    for (DWORD b = 0; b < blocks; ++b) {
        unsigned sum = 0;
        for (DWORD i = 0; i < kChecksumBlock; ++i) sum += image[b * kChecksumBlock + i];
        image[end + b] = static_cast<BYTE>(sum);
    }
    return image;
}

// The image offset a far pointer at `at` names; 0 for a null pointer or one
// that leads outside the image.
namespace {

DWORD farInImage(const std::vector<BYTE>& image, DWORD at) {
    if (std::size_t{at} + 3 > image.size() || image[at] == 0) return 0;
    const DWORD linear = saveget::ReadImageFarPtr(image.data() + at);
    return linear < image.size() ? linear : 0;
}

}  // namespace

std::vector<BYTE> WithObjectKindMismatch(std::vector<BYTE> image, BYTE recordKind, WORD descriptorKind) {
    constexpr DWORD kObjectSectionSlot = 90, kPageTables = 49, kDescriptor = 11;
    const auto far = [&](DWORD at) { return farInImage(image, at); };
    const DWORD directory = far(saveget::kHeadDirectory);
    const DWORD section = directory ? far(directory + kObjectSectionSlot) : 0;
    const DWORD table = section ? far(section + kPageTables) : 0;
    if (!table || std::size_t{table} + 2 > image.size()) return {};
    const WORD count = static_cast<WORD>(image[table] | image[table + 1] << 8);
    for (DWORD i = 0; i < count; ++i) {
        const DWORD record = far(table + 2 + 3 * i);
        if (!record || image[record] != recordKind) continue;
        const DWORD descriptor = far(record + kDescriptor);
        if (!descriptor || std::size_t{descriptor} + 3 > image.size()) return {};
        image[descriptor + 1] = static_cast<BYTE>(descriptorKind);
        image[descriptor + 2] = static_cast<BYTE>(descriptorKind >> 8);
        return WithBlockSumsRedone(std::move(image));
    }
    return {};
}

std::vector<BYTE> WithSharedMacroBytes(std::vector<BYTE> image) {
    constexpr DWORD kMacroSlot = 9, kPageSets = 42;
    const auto far = [&](DWORD at) { return farInImage(image, at); };
    const DWORD directory = far(saveget::kHeadDirectory);
    const DWORD macros = directory ? far(directory + kMacroSlot) : 0;
    const DWORD global = macros ? far(macros) : 0;
    if (!global || !far(macros + kPageSets) || std::size_t{macros} + kPageSets + 6 > image.size() ||
        std::size_t{global} + 10 > image.size())
        return {};
    std::copy_n(image.begin() + macros + kPageSets, 3, image.begin() + macros + kPageSets + 3);
    // The plain keys' directory: a code byte and the offset of its events, up
    // to a zero code; then, after 0xFC, the extended keys' codes of two bytes.
    DWORD key = global + 7;
    for (; key + 3 <= image.size() && image[key] != 0; key += 3)
        std::copy_n(image.begin() + global + 5, 2, image.begin() + key + 1);
    if (key + 2 <= image.size() && image[key + 1] == 0xFC)
        for (key += 2; key + 4 <= image.size() && (image[key] | image[key + 1]) != 0; key += 4)
            std::copy_n(image.begin() + global + 5, 2, image.begin() + key + 2);
    return WithBlockSumsRedone(std::move(image));
}

}  // namespace savegettest
