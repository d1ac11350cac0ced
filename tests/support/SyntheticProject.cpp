#include "testsupport/SyntheticProject.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "MultiLangDefaults.h"
#include "StringFolder.h"
#include "model/chunks/ProjectImage.h"
#include "sFOLDER.h"
#include "testsupport/DataFields.h"
#include "testsupport/ProjectBlocks.h"

namespace testsupport {
namespace {

constexpr std::size_t kPageSize = 76;
constexpr std::size_t kFieldSize = 111;
constexpr int kFieldKinds = 8;
constexpr int kPagesPerPicture = 10;
constexpr int kPagesPerRecipePage = 50;
constexpr int kPagesPerAlarmBlock = 20;
constexpr int kAlarmsPerBlock = 8;
constexpr int kPicturePixels = 32;

// Record offsets of the blocks the generator fills beyond the typed members.
constexpr std::size_t kMemoryCode = 13;
constexpr std::size_t kAlarmBlockCount = 454;
constexpr std::size_t kAlarmBlocks = 458;
constexpr std::size_t kPictureCount = 714;
constexpr std::size_t kPictureFolder = 718;
constexpr std::size_t kLanguagePageEntries = 857;
// Page record offsets.
constexpr std::size_t kPageNext = 39;
constexpr std::size_t kPagePrevious = 41;
constexpr std::size_t kPageParameterSets = 60;
// Field record offsets.
constexpr std::size_t kListA = 30;
constexpr std::size_t kListB = 40;

// The seeded source of every choice. The engine's sequence is fixed by the
// standard; the reductions below are plain arithmetic, so every library gives
// the same project.
class Choices {
public:
    explicit Choices(std::uint32_t seed) : engine_(seed) {}
    unsigned below(unsigned bound) { return static_cast<unsigned>(engine_() % bound); }
    LONG between(LONG low, LONG high) { return low + static_cast<LONG>(below(static_cast<unsigned>(high - low + 1))); }

private:
    std::mt19937 engine_;
};

const char* const kWords[] = {"Pump", "Valve", "Motor", "Tank", "Line", "Oven", "Press", "Fan", "Belt", "Mixer"};
const char* const kWordsSecond[] = {"Pumpe", "Ventil", "Antrieb", "Behaelter", "Linie",
                                    "Ofen",  "Presse", "Luefter", "Band",      "Mischer"};

class Generator {
public:
    Generator(const SyntheticProjectSpec& spec, sPROJECT& project)
        : spec_(spec), project_(project), record_(reinterpret_cast<BYTE*>(&project)), choices_(spec.seed) {}

    void build() {
        project_.targetSetup.appDescriptionText = text("Synthetic project", "Synthetischer Auftrag");
        project_.targetSetup.protocolNumber = kSyntheticProtocol;
        record_[kMemoryCode] = spec_.memoryCode;
        panelInformation();
        pages();
        keyMacros();
        pictures();
        alarmBlocks();
        languages();
        setupBlock();
        if (spec_.extensionRecord) extensionRecord();
    }

private:
    bool twoLanguages() const { return spec_.languages > 1; }

    // A text of the string table, with its second language when the project has one.
    WORD text(const std::string& first, const std::string& second) {
        const std::string value = twoLanguages() ? first + '\xFF' + second : first;
        return CheckStringIn(value.c_str(), &project_);
    }
    WORD wordText(unsigned word, unsigned number) {
        return text(std::string(kWords[word]) + ' ' + std::to_string(number),
                    std::string(kWordsSecond[word]) + ' ' + std::to_string(number));
    }

    void panelInformation() {
        std::vector<BYTE> info(131, 0);
        info[0] = 131;
        info[6] = 4;
        info[7] = 60;
        project_.panelModel = heapBytes(info);
    }

    void pages() {
        const auto count = static_cast<std::size_t>(spec_.pages);
        project_.pageCount = static_cast<WORD>(count);
        project_.pages = heapZeros(kPageSize * count);
        for (std::size_t p = 0; p < count; ++p) page(p);
    }

    BYTE* pageRecord(std::size_t index) { return win32::resolve(project_.pages + kPageSize * index, kPageSize).data(); }

    void page(std::size_t index) {
        const bool recipePage = spec_.recipes && index % kPagesPerRecipePage == kPagesPerRecipePage - 1;
        const WORD title = wordText(choices_.below(10), static_cast<unsigned>(index + 1));
        const VADDR layer = counted("Screen " + std::to_string(index + 1) + " " + kWords[choices_.below(10)]);
        BYTE* page = pageRecord(index);
        put<WORD>(page, 0, title);
        const bool last = index + 1 == static_cast<std::size_t>(spec_.pages);
        put<WORD>(page, kPageNext, static_cast<WORD>(last ? index : index + 1));
        put<WORD>(page, kPagePrevious, static_cast<WORD>(index > 0 ? index - 1 : 0));
        put<DWORD>(page, 45, layer);
        const auto fields = static_cast<std::size_t>(spec_.fieldsPerPage);
        const WORD sets = recipePage ? static_cast<WORD>(2 + choices_.below(3)) : 0;
        put<WORD>(page, kPageParameterSets, sets);
        if (fields == 0) return;
        const VADDR array = heapZeros(kFieldSize * fields);
        for (std::size_t k = 0; k < fields; ++k) {
            FieldBytes f = addressed(recipePage ? recipeField(k) : field(k));
            std::memcpy(win32::resolve(array + kFieldSize * k, kFieldSize).data(), f.data(), kFieldSize);
            BYTE* placed = win32::resolve(array + kFieldSize * k, kFieldSize).data();
            attachLists(placed, f, sets);
        }
        put<WORD>(pageRecord(index), 50, static_cast<WORD>(fields));
        put<DWORD>(pageRecord(index), 52, array);
    }

    BYTE row(std::size_t k) const { return static_cast<BYTE>(k % 16); }
    BYTE column(std::size_t k) const { return static_cast<BYTE>(k / 16 * 20); }
    WORD offset() { return static_cast<WORD>(2 * choices_.below(1000)); }
    BYTE area() { return static_cast<BYTE>(1 + choices_.below(7)); }

    // Field k of an ordinary page; its kind follows k, its values the seed.
    FieldBytes field(std::size_t k) {
        const BYTE r = row(k), c = column(k);
        switch (k % kFieldKinds) {
            case 0: {  // a signed word with limits
                FieldBytes f = DataField(c, r, 6, 2, area(), offset());
                f[7] = 0xC0;
                SetLimits(f, -choices_.between(1, 500), choices_.between(1, 30000));
                return f;
            }
            case 1: {  // a value list of texts
                FieldBytes f = DataField(c, r, 8, 1, area(), offset());
                f[6] = 1;
                SetLimits(f, 0, 3);
                return f;
            }
            case 2: {  // a scaled double word
                FieldBytes f = DataField(c, r, 10, 3, area(), offset());
                f[7] = 0x20;
                SetLimits(f, 0, choices_.between(1000, 100000));
                const LONG scaling[3] = {choices_.between(1, 9), choices_.between(1, 9), choices_.between(-50, 50)};
                std::memcpy(f.data() + 18, scaling, sizeof scaling);
                return f;
            }
            case 3: {  // a bit
                FieldBytes f = DataField(c, r, 1, 0, area(), offset());
                f[69] = static_cast<BYTE>(choices_.below(8));
                SetLimits(f, 0, 1);
                return f;
            }
            case 4: {  // a date
                FieldBytes f = DataField(c, r, 8, 0);
                f[4] = 3;
                f[62] = 2;
                return f;
            }
            case 5: {  // a dynamic graphic
                FieldBytes f = DataField(c, r, 4, 0);
                f[4] = 6;
                f[3] = 2;
                f[6] = 3;
                f[62] = 5;
                return f;
            }
            case 6: {  // a grouped field; its sub-fields are attached with the lists
                FieldBytes f = DataField(c, r, 2, 1, area(), offset());
                SetLimits(f, 0, 1);
                f[96] = 1;
                return f;
            }
            default: {  // an unsigned byte
                FieldBytes f = DataField(c, r, 3, 1, area(), offset());
                SetLimits(f, 0, 255);
                return f;
            }
        }
    }

    // The field's address in the reference plug-in's form when the spec asks
    // for it: the field plug-in's area becomes the data block, its offset a
    // word number (a byte address for byte formats), its class the format.
    FieldBytes addressed(FieldBytes f) const {
        if (!spec_.referenceAddresses) return f;
        static constexpr BYTE kFormatOfClass[4] = {1, 2, 3, 4};
        const BYTE area = f[63], sizeClass = f[68], bit = f[69];
        const WORD word = static_cast<WORD>((f[64] | f[65] << 8) / 2 % 200);
        const BYTE format = kFormatOfClass[sizeClass & 3];
        const WORD offset = format == 2 ? static_cast<WORD>(2 * word) : word;
        f[63] = area;
        f[64] = static_cast<BYTE>(offset);
        f[65] = static_cast<BYTE>(offset >> 8);
        f[66] = format;
        f[67] = bit;
        f[68] = 1;  // data block
        f[69] = 0;
        return f;
    }

    // Field k of a recipe page: a recipe variable of one of the number classes.
    FieldBytes recipeField(std::size_t k) {
        const BYTE sizeClass = static_cast<BYTE>(1 + k % 3);
        FieldBytes f = DataField(0, row(k), 6, sizeClass, 1, static_cast<WORD>(8 * k));
        f[95] = 2;
        return f;
    }

    // The blocks a field record points to: value texts, recipe values, sub-fields.
    void attachLists(BYTE* placed, const FieldBytes& f, WORD sets) {
        if (f[6] == 1) valueTexts(placed);
        if (f[95] == 2) recipeValues(placed, sets);
        if (f[96] & 1) subFields(placed);
    }

    void valueTexts(BYTE* field) {
        const WORD count = 2;
        const HGLOBAL block = global(sizeof(sFOLDERREC) * count);
        auto* records = win32::resolveAs<sFOLDERREC>(block);
        const unsigned word = choices_.below(10);
        records[0] = {0, 1, text(std::string(kWords[word]) + " off", std::string(kWordsSecond[word]) + " aus"), 0, {}};
        records[1] = {2, 3, text(std::string(kWords[word]) + " on", std::string(kWordsSecond[word]) + " ein"), 0, {}};
        put<WORD>(field, kListA, count);
        put<DWORD>(field, kListA + 2, block);
    }

    // One number per parameter set (a number folder).
    void recipeValues(BYTE* field, WORD sets) {
        const HGLOBAL block = global(sizeof(sFOLDERREC) * sets);
        auto* records = win32::resolveAs<sFOLDERREC>(block);
        for (WORD s = 0; s < sets; ++s)
            records[s] = {static_cast<SHORT>(s), static_cast<SHORT>(s), 0, static_cast<DWORD>(choices_.below(100)), {}};
        put<WORD>(field, kListB, sets);
        put<DWORD>(field, kListB + 2, block);
        put<WORD>(field, kListB + 6, 1);
    }

    void subFields(BYTE* field) {
        const WORD count = 2;
        const VADDR table = heapZeros(kFieldSize * count);
        for (WORD k = 0; k < count; ++k) {
            FieldBytes sub = addressed(DataField(static_cast<BYTE>(4 + 3 * k), field[1], 2, 1, area(), offset()));
            sub[96] = 0x02;
            std::memcpy(win32::resolve(table + kFieldSize * k, kFieldSize).data(), sub.data(), kFieldSize);
        }
        put<WORD>(field, 97, count);
        put<DWORD>(field, 99, table);
    }

    // The global key sets, then one set per page; every fifth page has keys.
    // A key macro entry whose text primitive's field names a word of data
    // block 1 in the reference plug-in's form when the spec asks for it.
    VADDR keyMacroEntry(WORD identifier) {
        const VADDR entry = KeyMacroEntry(&project_, identifier);
        if (!spec_.referenceAddresses) return entry;
        constexpr std::size_t kKeys = 6, kList = 2, kTextField = 12;
        const auto dword = [](VADDR block, std::size_t at) {
            DWORD value = 0;
            std::memcpy(&value, win32::resolve(block, at + sizeof value).data() + at, sizeof value);
            return value;
        };
        const VADDR list = dword(dword(dword(entry, kKeys), 0), kList);
        const auto field = win32::resolve(list + kTextField, kFieldSize);
        FieldBytes f{};
        std::memcpy(f.data(), field.data(), kFieldSize);
        f[63] = 1;
        f[68] = 2;
        f = addressed(f);
        std::memcpy(field.data(), f.data(), kFieldSize);
        return entry;
    }

    void keyMacros() {
        const WORD entries = static_cast<WORD>(spec_.pages + 7);
        const HGLOBAL table = GlobalAlloc(GHND, 2 + 4 * std::size_t{entries});
        put<WORD>(table, 0, 0x4C4D);
        put<DWORD>(table, 2, keyMacroEntry(0x20));
        for (WORD e = 7; e < entries; e += 5) put<DWORD>(table, 2 + 4 * std::size_t{e}, keyMacroEntry(e));
        project_.keyMacroTableCount = entries;
        project_.keyMacroTables = table;
    }

    // A 1-bit picture of 32 x 32 pixels with a seeded pattern.
    HGLOBAL picture() {
        const std::size_t row = kPicturePixels / 8, header = 40 + 8;
        std::vector<BYTE> bitmap(header + row * kPicturePixels, 0);
        put<DWORD>(bitmap.data(), 0, 40);
        put<LONG>(bitmap.data(), 4, kPicturePixels);
        put<LONG>(bitmap.data(), 8, kPicturePixels);
        put<WORD>(bitmap.data(), 12, 1);
        put<WORD>(bitmap.data(), 14, 1);
        put<DWORD>(bitmap.data(), 40 + 4, 0x00FFFFFF);
        for (std::size_t i = header; i < bitmap.size(); ++i) bitmap[i] = static_cast<BYTE>(choices_.below(256));
        const HGLOBAL dib = GlobalAlloc(GHND, bitmap.size());
        std::memcpy(win32::resolve(dib).data(), bitmap.data(), bitmap.size());
        return dib;
    }

    void pictures() {
        const std::size_t count = static_cast<std::size_t>((spec_.pages + kPagesPerPicture - 1) / kPagesPerPicture);
        if (count == 0) return;
        constexpr std::size_t kEntry = 31;
        const VADDR folder = heapZeros(kEntry * count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string name = "PIC" + std::to_string(i);
            std::memcpy(win32::resolve(folder + kEntry * i, kEntry).data(), name.c_str(), name.size());
            put<DWORD>(folder, kEntry * i + 9, picture());
            put<WORD>(folder, kEntry * i + 17, kPicturePixels / 8);
            put<WORD>(folder, kEntry * i + 19, kPicturePixels / 8);
        }
        put<WORD>(record_, kPictureCount, static_cast<WORD>(count));
        put<DWORD>(record_, kPictureFolder, folder);
    }

    void alarmBlocks() {
        const auto wanted = static_cast<std::size_t>((spec_.pages + kPagesPerAlarmBlock - 1) / kPagesPerAlarmBlock);
        const std::size_t count = std::min<std::size_t>(wanted, 255);  // the count is one byte
        if (count == 0) return;
        constexpr std::size_t kBlock = 118, kAlarm = 16;
        const HGLOBAL blocks = global(kBlock * count);
        for (std::size_t b = 0; b < count; ++b) {
            std::memcpy(win32::resolve(blocks + kBlock * b, 4).data(), "NABS", 4);
            put<WORD>(blocks, kBlock * b + 4, kAlarmsPerBlock);
            const HGLOBAL alarms = global(kAlarm * kAlarmsPerBlock);
            for (int a = 0; a < kAlarmsPerBlock; ++a)
                put<WORD>(alarms, kAlarm * a + 2, wordText(choices_.below(10), static_cast<unsigned>(b * 100 + a)));
            put<DWORD>(blocks, kBlock * b + 108, alarms);
        }
        record_[kAlarmBlockCount] = static_cast<BYTE>(count);
        put<DWORD>(record_, kAlarmBlocks, blocks);
    }

    // The language table; the languages after the first carry a page text
    // entry per page.
    void languages() {
        if (!twoLanguages()) return;
        const auto count = static_cast<std::size_t>(spec_.languages);
        project_.languageCount = static_cast<BYTE>(count);
        put<WORD>(record_, kLanguagePageEntries, static_cast<WORD>(spec_.pages));
        const VADDR table = heapZeros(11 * count);
        for (std::size_t l = 0; l < count; ++l)
            put<WORD>(table, 11 * l, CheckStringIn(("Language " + std::to_string(l + 1)).c_str(), &project_));
        project_.languages = table;
        DefaultToMultiLang(&project_);
        for (std::size_t l = 1; l < count; ++l) {
            const VADDR list = heapZeros(20 * static_cast<std::size_t>(spec_.pages));
            for (int p = 0; p < spec_.pages; ++p)
                put<DWORD>(list, 20 * static_cast<std::size_t>(p) + 12, counted("Bild " + std::to_string(p + 1)));
            put<DWORD>(table, 11 * l + 3, list);
        }
    }

    // The editor's setup extension block: its identifier, its size word and
    // the editor version the body header repeats.
    void setupBlock() {
        static constexpr BYTE kIdentifier[16] = {0x2F, 0x88, 0x77, 0x47, 0xD5, 0x6F, 0xF8, 0x48,
                                                 0xA3, 0x66, 0x2F, 0x78, 0x3D, 0x42, 0x4D, 0xDF};
        std::vector<BYTE> block(420, 0);
        std::memcpy(block.data(), kIdentifier, sizeof kIdentifier);
        put<DWORD>(block.data(), 16, 24);
        block[36] = 6;
        block[37] = 2;
        if (spec_.setupLists) setupLists(block);
        project_.setupBlock = heapBytes(block);
    }

    // A field-plug-in reference: area, 16-bit offset, size class, bit.
    static void reference(BYTE* block, BYTE area, WORD offset, BYTE sizeClass, BYTE bit) {
        block[0] = area;
        put<WORD>(block, 1, offset);
        block[5] = sizeClass;
        block[6] = bit;
    }

    // An extension item's references in the reference plug-in's form, whose
    // test build's query places a reference by its data block (group) and
    // offset (slot).
    void referenceForms(BYTE* a, BYTE* b, BYTE group, BYTE slot) const {
        FieldBytes f{};
        std::memcpy(f.data() + 63, a, 7);
        f = addressed(f);
        std::memcpy(a, f.data() + 63, 7);
        if (b[0] == 0) return;  // no pair
        const BYTE format = b[5] == 0 ? 1 : 3;
        std::memset(b, 0, 7);
        b[0] = group;
        b[1] = slot;
        b[3] = format;
        b[5] = 1;  // data block
    }

    // The plug-in extension record (flag at 613, handle at 615) in the form
    // an upload gives back: K 8, the reserved bytes 0xFF, values below 256.
    void extensionRecord() {
        constexpr std::size_t kHead = 208, kGroupHead = 12, kItem = 66, kB = 2, kA = 34;
        constexpr WORD kItems = 2;
        std::vector<BYTE> record(kHead + 2 * (kGroupHead + kItems * kItem), 0);
        BYTE* r = record.data();
        put<DWORD>(r, 0, kHead);
        std::memcpy(r + 4, "ENGH", 4);
        put<WORD>(r, 72, 2);
        put<WORD>(r, 74, 8);
        r[76] = 0x21;
        for (WORD v = 0; v < 8; ++v) put<WORD>(r, 80 + 2 * v, static_cast<WORD>(choices_.below(256)));
        std::memset(r + 96, 0xFF, 48);
        for (std::size_t g = 0; g < 2; ++g) {
            BYTE* group = r + kHead + g * (kGroupHead + kItems * kItem);
            put<WORD>(group, 0, kItems);
            for (WORD k = 0; k < kItems; ++k) {
                BYTE* item = group + kGroupHead + kItem * k;
                const bool bit = g == 0 && k == 1;
                const WORD flags = g == 0 ? 0x03 : k == 0 ? 0x05 : 0x07;
                put<WORD>(item, 0, flags);
                reference(item + kA, area(), offset(), bit ? 0 : 2, bit ? 3 : 0);
                // The query finds the pair's item by the group and slot its reference names.
                if (flags & 0x02) reference(item + kB, 0x44, static_cast<WORD>(g | k << 8), bit ? 0 : 2, 0);
                if (spec_.referenceAddresses) referenceForms(item + kA, item + kB, static_cast<BYTE>(g), static_cast<BYTE>(k));
            }
        }
        const HGLOBAL block = global(record.size());
        std::memcpy(win32::resolve(block, record.size()).data(), record.data(), record.size());
        put<HGLOBAL>(record_, 615, block);
        record_[613] = 1;
    }

    // A {u32 count, pointer} list of `records`.
    VADDR countedList(DWORD count, const std::vector<BYTE>& records) {
        std::vector<BYTE> head(8);
        put<DWORD>(head.data(), 0, count);
        put<VADDR>(head.data(), 4, heapBytes(records));
        return heapBytes(head);
    }

    // Object bindings, a text table and a list block, in the forms an upload
    // gives back (colours in the panel's form, no text record numbers, no
    // second texts).
    void setupLists(std::vector<BYTE>& block) {
        constexpr std::size_t kBindingSize = 18, kTextSize = 97;
        std::vector<BYTE> bindings(3 * kBindingSize);
        for (std::size_t i = 0; i < 3; ++i) {
            BYTE* r = bindings.data() + kBindingSize * i;
            put<DWORD>(r, 0, 1000 + static_cast<DWORD>(i));
            put<DWORD>(r, 4, i == 1 ? 0 : 0x02000000u + 0x102030u * static_cast<DWORD>(i + 1));
            put<DWORD>(r, 8, i == 0 ? 4 : 0);
            put<WORD>(r, 12, static_cast<WORD>(i == 2 ? 9 : 0));
        }
        put<VADDR>(block.data(), 44, countedList(3, bindings));
        std::vector<BYTE> texts(2 * kTextSize);
        for (std::size_t i = 0; i < 2; ++i) {
            BYTE* r = texts.data() + kTextSize * i;
            r[0] = 1;
            put<LONG>(r, 1, -5 - 1000 * static_cast<LONG>(i));
            put<LONG>(r, 17, 7 + static_cast<LONG>(i));
            r[21 + i] = 1;
            const std::string text = "Text " + std::to_string(i + 1);
            std::memcpy(r + 29, text.data(), text.size());
        }
        put<VADDR>(block.data(), 68, countedList(2, texts));
        std::vector<BYTE> item(12), entries(24);
        put<DWORD>(item.data(), 0, 3);
        put<DWORD>(item.data(), 4, 4);
        put<VADDR>(item.data(), 8, heapBytes({'l', 'i', 's', 't'}));
        put<DWORD>(entries.data(), 0, 1);
        put<DWORD>(entries.data(), 4, 1);
        put<VADDR>(entries.data(), 8, heapBytes(item));
        put<DWORD>(entries.data(), 12, 2);
        put<DWORD>(block.data(), 56, 2);
        put<VADDR>(block.data(), 60, heapBytes(entries));
    }

    const SyntheticProjectSpec& spec_;
    sPROJECT& project_;
    BYTE* record_;
    Choices choices_;
};

}  // namespace

HGLOBAL BuildSyntheticProject(const SyntheticProjectSpec& spec) {
    const HGLOBAL handle = GlobalAlloc(GHND, sizeof(sPROJECT));
    auto* project = static_cast<sPROJECT*>(GlobalLock(handle));
    Generator(spec, *project).build();
    GlobalUnlock(handle);
    return handle;
}

void ReleaseProject(HGLOBAL project) { model::ReleaseProjectImage(project); }

VADDR KeyMacroEntry(sPROJECT* project, WORD identifier) {
    // As the editor stores them: a send command (115 parameter bytes, the
    // string index after its field record) and a control variable step (123
    // bytes, its variable name pointer at field record offset 104).
    std::vector<BYTE> list(2 + 6 + 4 + 115 + 4 + 123, 0);
    put<WORD>(list.data(), 0, static_cast<WORD>(list.size() - 2));
    put<WORD>(list.data(), 2, 1);  // state 1
    put<WORD>(list.data(), 4, 1);  // list number 1, the first of its table
    put<WORD>(list.data(), 6, 2);  // two primitives
    std::size_t at = 8;
    put<WORD>(list.data(), at, 74);
    put<WORD>(list.data(), at + 2, 115);
    put<WORD>(list.data(), at + 4 + 111, CheckStringIn("macro text", project));
    at += 4 + 115;
    put<WORD>(list.data(), at, 143);
    put<WORD>(list.data(), at + 2, 123);
    const VADDR listBlock = heapBytes(list);
    put<DWORD>(listBlock, at + 4 + 104, zeroText("attached"));
    const VADDR key = heapZeros(34);
    put<WORD>(key, 0, 0x3B);
    put<DWORD>(key, 2, listBlock);
    const VADDR keys = heapZeros(4);
    put<DWORD>(keys, 0, key);
    const VADDR entry = heapZeros(10);
    put<WORD>(entry, 0, identifier);
    put<WORD>(entry, 2, 1);
    put<DWORD>(entry, 6, keys);
    return entry;
}

}  // namespace testsupport
