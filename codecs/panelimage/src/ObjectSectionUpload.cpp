// The object section's traversal for both section versions: the directory,
// its page, special and extra lists, the internal variable list and the
// objects' bindings; each object's record is decoded by its family's file
// (ObjectRecordsV4Upload.cpp and the files it names, TouchRecordsV3Upload.cpp).
#include "ObjectSectionUpload.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CodecSupport.h"
#include "FontTable.h"
#include "InternalVariables.h"
#include "ObjectDirectory.h"
#include "ObjectRecordUpload.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "TouchReferences.h"
#include "sINTVARBLOCK.h"
#include "win32/memory.h"

namespace saveget {

using namespace objectupload;

namespace {

constexpr DWORD kObjectDirectorySize = 70;
constexpr DWORD kListHeadSize = 10;
constexpr DWORD kFontEntrySize = 50;
constexpr DWORD kVariableHeadSize = sizeof(sINTVARBLOCK), kVariableNodeSize = sizeof(sINTVARNODE);
constexpr SHORT kPageMarker = 100;

// The heads and objects of one list; false when memory runs out for them.
using ObjectUploader = std::function<VADDR(DWORD record)>;

bool uploadList(const ImageView& image, DWORD table, BYTE* head, SHORT marker, WORD page,
                const ObjectUploader& upload) {
    const WORD listed = image.u16(table);
    const DWORD held = image.has(table + 2, 3 * DWORD{listed}) ? listed : 0;
    std::vector<VADDR> objects;
    for (DWORD j = 0; j < held; ++j) {
        DWORD record = 0;
        if (!image.farPtr(table + 2 + 3 * j, record)) continue;
        if (const VADDR object = upload(record)) objects.push_back(object);
    }
    writeField<SHORT>(head, 0, marker);
    writeField<WORD>(head, 2, page);
    writeField<WORD>(head, 4, static_cast<WORD>(objects.size()));
    if (objects.empty()) return true;
    const VADDR array = AllocateForProject(4 * static_cast<DWORD>(objects.size()));
    const auto pointers = win32::resolve(array, 4 * objects.size());
    if (pointers.empty()) return false;
    std::memcpy(pointers.data(), objects.data(), 4 * objects.size());
    writeField<VADDR>(head, 6, array);
    return true;
}

// A list with a head of its own (special pages and the extra list); 0 when none.
VADDR uploadOwnList(const ImageView& image, DWORD table, SHORT marker, const ObjectUploader& upload) {
    const VADDR head = AllocateForProject(kListHeadSize);
    const auto bytes = win32::resolve(head, kListHeadSize);
    if (bytes.empty()) return 0;
    return uploadList(image, table, bytes.data(), marker, 0, upload) ? head : 0;
}

void installFontTable(const ImageView& image, DWORD table) {
    const auto count = static_cast<SHORT>(image.u16(table));
    if (count <= 0 || !image.has(table, 2)) return;
    const DWORD held = std::min<DWORD>(static_cast<DWORD>(count), (image.size() - table - 2) / kFontEntrySize);
    if (held) InstallFontTable(static_cast<SHORT>(held), reinterpret_cast<const sLOGFONT16*>(image.at(table + 2, held * kFontEntrySize)));
}

}  // namespace

void objectupload::bind(sPROJECT& project, const ImageView& image, Obj& o, DWORD bindingTable) {
    constexpr std::size_t kColour = layout::object::kBindingColour, kFlags = layout::object::kBindingFlags,
                          kField = layout::object::kBoundField, kText = layout::object::kFaceName;
    const auto binding = FindObjectBinding(project, o.u32(layout::object::kNumber));
    if (!binding) return;
    o.put32(kColour, binding->colour);
    // Only the TrueType descriptor carries the bound bits; for every other
    // object the binding block tells them: a binding number that names an
    // entry of the binding table binds it to a field, a variable number to
    // a panel variable.
    if (o.u16(layout::object::kHeaderWord) != layout::descriptor::kTrueTypeHeader) {
        const bool field = binding->binding != 0 && bindingTable && image.has(bindingTable, 4) &&
                           binding->binding <= image.u32(bindingTable);
        const BYTE bits = field ? 0x01 : binding->variable != 0 ? 0x03 : 0x00;
        o.put8(kFlags, static_cast<BYTE>((o.u8(kFlags) & ~0x03) | bits));
    }
    const BYTE flags = o.u8(kFlags);
    if (!(flags & 0x01)) return;
    if (flags & 0x02) {
        variableName(project, o, kText, binding->variable);
    } else if (tagFIELDREC* field = o.field(kField); field && bindingTable) {
        ReadBindingEntry(project, *field, binding->binding, image, bindingTable);
    }
}

DWORD ObjectRecordSize(BYTE kind) {
    switch (kind) {
    case 0: case 1: return 327;
    case 2: return 438;
    case 3: return 585;
    case 4: return 813;
    case 5: case 6: return 480;
    case 7: return 1031;
    case 8: return 825;
    case 9: return 864;
    case 10: return 515;
    case 11: return 464;
    case 13: case 25: case 27: case 28: case 34: return 172;
    case 23: case 24: case 26: case 29: case 30: case 31: return 174;
    case 32: return 178;
    case 33: return 188;
    case 36: return 233;
    case 37: return 1095;
    case 38: return 256;
    case 39: return 254;
    default: return 0;
    }
}

bool KindsAgree(WORD descriptorKind, BYTE recordType) {
    // Kind 13 and the field and graphic objects write their kind as the
    // record's type; the touch cells write a type of their own below 15.
    const auto carriesKind = [](WORD kind) { return kind == 13 || kind >= 23; };
    if (carriesKind(descriptorKind) || carriesKind(recordType)) return descriptorKind == recordType;
    return true;
}

// The records of the project's object binding list, in list order.
static std::vector<ObjectBindingRecord> objectBindingRecords(const sPROJECT& project) {
    const auto setup = win32::resolve(projectDword(project, project::kSetupBlock), setupext::kSize);
    if (setup.empty()) return {};
    const auto list = win32::resolve(readField<VADDR>(setup.data(), setupext::kObjectBindings), 8);
    if (list.empty()) return {};
    const DWORD count = readField<DWORD>(list.data(), 0);
    const auto records = win32::resolve(readField<VADDR>(list.data(), 4));
    const std::size_t held = std::min<std::size_t>(count, records.size() / sizeof(ObjectBindingRecord));
    std::vector<ObjectBindingRecord> found(held);
    if (held) std::memcpy(found.data(), records.data(), held * sizeof(ObjectBindingRecord));
    return found;
}

std::optional<ObjectBindingRecord> FindObjectBinding(const sPROJECT& project, DWORD objectNumber) {
    for (const ObjectBindingRecord& record : objectBindingRecords(project))
        if (record.objectNumber == objectNumber) return record;
    return std::nullopt;
}

VADDR UploadInternalVariableList(const ImageView& image, DWORD list) {
    const VADDR head = AllocateForProject(kVariableHeadSize);
    const auto headBytes = win32::resolve(head, kVariableHeadSize);
    if (headBytes.empty()) return 0;
    writeField<DWORD>(headBytes.data(), 0, 1);
    const WORD count = image.u16(list + 6);
    const DWORD page = ImagePageStart(list);
    std::vector<std::string> names;
    DWORD values = list + 8;
    for (DWORD j = 0; j < count && image.has(list + 8 + 2 * j, 2); ++j) {
        const DWORD name = page + image.u16(list + 8 + 2 * j);
        std::string text;
        if (!image.text(name, text)) break;
        names.push_back(text);
        values = name + 1 + static_cast<DWORD>(text.size());
    }
    if (names.empty()) values = list + 8 + 2 * DWORD{count};
    BYTE* link = headBytes.data() + offsetof(sINTVARBLOCK, first);
    for (std::size_t j = 0; j < names.size(); ++j) {
        const VADDR node = AllocateForProject(kVariableNodeSize);
        const auto nodeBytes = win32::resolve(node, kVariableNodeSize);
        if (nodeBytes.empty()) break;
        writeField<VADDR>(nodeBytes.data(), offsetof(sINTVARNODE, name), projectText(names[j]));
        writeField<LONG>(nodeBytes.data(), offsetof(sINTVARNODE, useCount), image.u16(values + 2 * static_cast<DWORD>(j)));
        writeField<VADDR>(link, 0, node);
        writeField<DWORD>(headBytes.data(), offsetof(sINTVARBLOCK, count), static_cast<DWORD>(j + 1));
        link = nodeBytes.data() + offsetof(sINTVARNODE, next);
    }
    return head;
}

namespace {

// The objects of the directory's page lists and then of its ten special
// lists, in the order in which the download numbers the binding entries;
// the extra list's last, which the binding table leaves out but whose
// objects may still own binding records.
std::vector<Obj> objectsInBindingOrder(const BYTE* d) {
    std::vector<Obj> objects;
    const auto take = [&objects](VADDR headAddress) {
        const auto head = win32::resolve(headAddress, kListHeadSize);
        if (head.empty()) return;
        const WORD count = readField<WORD>(head.data(), 4);
        const auto pointers = win32::resolve(readField<VADDR>(head.data(), 6), 4u * count);
        if (pointers.empty()) return;
        for (WORD i = 0; i < count; ++i)
            if (const auto bytes = win32::resolve(readField<VADDR>(pointers.data(), 4u * i)); !bytes.empty())
                objects.push_back(Obj{bytes});
    };
    const WORD pageLists = readField<WORD>(d, 56);
    const VADDR heads = readField<VADDR>(d, 58);
    for (WORD i = 0; i < pageLists && heads; ++i) take(heads + kListHeadSize * DWORD{i});
    for (int k = 1; k <= kSpecialObjectLists; ++k) take(readField<VADDR>(d, 16 + 4 * static_cast<std::size_t>(k - 1)));
    take(readField<VADDR>(d, 62));
    return objects;
}

// Some records carry no object number (a trend buffer's head holds its
// buffer identifier where the others hold the number, and no touch cell of
// a character-cell panel has one), so their objects come back as number 0
// and find no binding by number. The binding block was written in the
// order of the page-object lists: when the records that no numbered object
// claims are exactly as many as the unnumbered objects, the two go together
// in that order, and each object takes back its number and its binding.
// With any other count the pairing would be a guess, and a binding on the
// wrong object sends the panel to another object's data.
void bindUnnumberedObjects(sPROJECT& project, const ImageView& image, const BYTE* d, DWORD bindingTable) {
    const std::vector<ObjectBindingRecord> records = objectBindingRecords(project);
    if (records.empty()) return;
    std::vector<Obj> objects = objectsInBindingOrder(d);
    std::set<DWORD> numbered;
    std::vector<Obj*> unnumbered;
    for (Obj& o : objects) {
        const DWORD number = o.u32(layout::object::kNumber);
        if (number != 0)
            numbered.insert(number);
        else
            unnumbered.push_back(&o);
    }
    // A record that carries nothing but its number (the value records of a
    // character-cell panel's drawn objects come back so) binds nothing: an
    // object would only take the number of another object.
    const auto bindsSomething = [](const ObjectBindingRecord& r) {
        constexpr DWORD kNoColour = 0xFFFFFFFF;
        const bool colour = r.colour != kNoColour && (r.colour & 0xFFFFFF) != 0;
        return colour || r.binding != 0 || r.variable != 0 || r.textRecord != 0;
    };
    std::vector<DWORD> unclaimed;
    std::set<DWORD> seen;
    for (const ObjectBindingRecord& record : records) {
        const DWORD number = record.objectNumber;
        // The first record of a number is the one an object finds.
        if (number == 0 || numbered.count(number) || !seen.insert(number).second) continue;
        if (bindsSomething(record)) unclaimed.push_back(number);
    }
    if (unnumbered.empty() || unclaimed.size() != unnumbered.size()) return;
    for (std::size_t i = 0; i < unnumbered.size(); ++i) {
        unnumbered[i]->put32(layout::object::kNumber, unclaimed[i]);
        bind(project, image, *unnumbered[i], bindingTable);
    }
}

// The traversal both section versions share; `makeUploader` gives the
// object decoder over the section's field-reference reader. Version 3
// counts only the special lists that came back.
// Objects whose records carry no number are then matched to their bindings.
int uploadSection(sPROJECT& project, const ImageView& image, DWORD section, bool countOnlyPresentLists,
                  const std::function<ObjectUploader(FieldReferenceReader&)>& makeUploader,
                  std::optional<DWORD> bindingTable = std::nullopt) {
    constexpr DWORD kHeadFieldReferences = 40, kHeadFonts = 43, kHeadExtension = 46, kHeadPageTables = 49;
    if (!image.has(section, kHeadPageTables)) return 1;
    DWORD at = 0;
    struct FontTableScope {
        ~FontTableScope() { ForgetFontTable(); }
    } fonts;
    if (image.farPtr(section + kHeadFonts, at)) installFontTable(image, at);
    DWORD table = 0;
    if (!image.farPtr(section + kHeadFieldReferences, table)) return 1;
    const VADDR directoryBlock = AllocateForProject(kObjectDirectorySize);
    const auto directory = win32::resolve(directoryBlock, kObjectDirectorySize);
    if (directory.empty()) return 1;
    BYTE* d = directory.data();
    writeField<WORD>(d, 0, image.u8(section + 4));
    writeField<WORD>(d, 2, image.u8(section + 5));
    writeField<WORD>(d, 4, image.u8(section + 6));
    writeField<WORD>(d, 6, image.u8(section + 3));
    const BYTE level = image.u8(section + 2);
    d[8] = level;
    FieldReferenceReader references(project, image, table);
    const ObjectUploader upload = makeUploader(references);
    writeField<VADDR>(&project, project::kTouchDescriptor, directoryBlock);
    BYTE& flags = bytesOf(project)[project::kObjectFlags];
    flags = static_cast<BYTE>((flags & ~0x07) | 0x01);
    const auto panelInfo = win32::resolve(projectDword(project, project::kPanelInfo), panelinfo::kSize);
    const bool extendedMemory = !panelInfo.empty() && (panelInfo[panelinfo::kMemoryFlags] & panelinfo::kExtendedMemory);

    WORD lists = 0;
    DWORD extension = 0, extraTable = 0;
    const bool hasExtension = level != 0 && image.farPtr(section + kHeadExtension, extension);
    const WORD entries = hasExtension ? image.u16(extension) : 0;
    if (hasExtension && entries > 1 && image.farPtr(extension + 5, at))
        writeField<VADDR>(d, 66, UploadInternalVariableList(image, at));
    const bool extra = hasExtension && entries > 0 && image.farPtr(extension + 2, extraTable);
    const auto uploadExtra = [&] {
        writeField<VADDR>(d, 62, uploadOwnList(image, extraTable, 0, upload));
    };
    if (extra && extendedMemory) uploadExtra();

    std::vector<std::pair<WORD, DWORD>> pages;
    for (WORD i = 0; i < project.pageCount; ++i)
        if (image.farPtr(section + kHeadPageTables + 3 * DWORD{i}, at)) pages.emplace_back(i, at);
    if (!pages.empty()) {
        const VADDR heads = AllocateForProject(kListHeadSize * static_cast<DWORD>(pages.size()));
        const auto headBytes = win32::resolve(heads, kListHeadSize * pages.size());
        if (headBytes.empty()) return 1;
        writeField<VADDR>(d, 58, heads);
        for (const auto& [page, pageTable] : pages) {
            if (!uploadList(image, pageTable, headBytes.data() + kListHeadSize * lists, kPageMarker, page, upload))
                return 1;
            ++lists;
            writeField<WORD>(d, 56, lists);
        }
    }
    WORD decoded = lists;
    for (int k = 1; k <= kSpecialObjectLists; ++k) {
        if (!image.farPtr(section + 7 + 3 * static_cast<DWORD>(k - 1), at)) continue;
        const VADDR list = uploadOwnList(image, at, static_cast<SHORT>(k), upload);
        writeField<VADDR>(d, 16 + 4 * static_cast<std::size_t>(k - 1), list);
        if (list || !countOnlyPresentLists) ++decoded;
    }
    if (extra && !extendedMemory) uploadExtra();
    writeField<WORD>(d, 10, decoded);
    if (bindingTable) bindUnnumberedObjects(project, image, d, *bindingTable);
    return 0;
}

// The cell size of text, time and kind 12 boxes: the picture block's.
constexpr std::size_t kPictureCellHeight = 36, kPictureCellWidth = 37;

}  // namespace

int UploadObjectSectionV4(sPROJECT& project, const ImageView& image, DWORD section, DWORD bindingTable) {
    return uploadSection(project, image, section, false, [&](FieldReferenceReader& references) -> ObjectUploader {
        return [&project, &image, &references, bindingTable](DWORD record) {
            return UploadObject(project, image, record, references, bindingTable);
        };
    }, bindingTable);
}

int UploadObjectSectionV3(sPROJECT& project, const ImageView& image, DWORD section, DWORD pictureBlock,
                          DWORD bindingTable) {
    const BYTE cellWidth = pictureBlock ? image.u8(pictureBlock + kPictureCellWidth) : 0;
    const BYTE cellHeight = pictureBlock ? image.u8(pictureBlock + kPictureCellHeight) : 0;
    // The extension form is the section's, chosen once from the project's languages.
    const bool multiLanguage = languageCount(project) > 1;
    return uploadSection(project, image, section, true, [&](FieldReferenceReader& references) -> ObjectUploader {
        return [&project, &image, &references, multiLanguage, cellWidth, cellHeight](DWORD record) {
            return UploadObjectV3(project, image, record, references, {multiLanguage, cellWidth, cellHeight});
        };
    }, bindingTable);
}

}  // namespace saveget
