/*
 * Places the recipe fields of one page and converts their default values into the controller's
 * form. AddRecipeField keeps the list sorted by memory area and controller address; LayOut then
 * gives each field its offset, builds the write groups, writes the page record and fills in the
 * values for each parameter set. Add the page's fields before calling LayOut, because offsets are
 * worked out from neighbouring entries. Area comparisons, byte offsets and conversions come from
 * the plug-in that serves the field's address, which is selected for a short scope and released
 * again.
 */
#include "RecipeLayout.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ImageTexts.h"
#include "PassState.h"
#include "ProjectPages.h"
#include "StringFolder.h"
#include "ValueFolder.h"
#include "WriteGroups.h"
#include "win32/module.h"

namespace saveget {
namespace {

using AreasCompatibleProc = DWORD (*)(BYTE*, BYTE*);
using ByteOffsetProc = DWORD (*)(BYTE*, uPLCSETUP*, DWORD, DWORD, DWORD*);
using RecDefProc = DWORD (*)(BYTE*, DWORD_PTR, sDISPFORMAT*, BYTE*, int);

// The highest record size that fits the page record's 16-bit word, and also the end that inline
// data may not reach.
constexpr DWORD kRecordLimit = 0xFFFF;
constexpr DWORD kTextCap = 255;

// The plug-in that serves a recipe field's address, released with it.
class FieldPlugin {
public:
    FieldPlugin(sPROJECT& project, const BYTE* generic) {
        // Only long addresses carry a node number, in bytes 11 and 12; otherwise node 0 is used.
        const WORD node = CurrentRun().longAddress ? readField<WORD>(generic, 11) : 0;
        module_ = SelectNodePlugin(project, node, generic, 0, setup);
    }
    ~FieldPlugin() { ReleaseNodePlugin(module_); }
    FieldPlugin(const FieldPlugin&) = delete;
    FieldPlugin& operator=(const FieldPlugin&) = delete;

    template <class Proc>
    Proc find(const char* name) const {
        return module_ ? reinterpret_cast<Proc>(RunExport(module_, name)) : nullptr;
    }
    uPLCSETUP setup{};

private:
    HMODULE module_ = nullptr;
};

BYTE valueSize(BYTE sizeClass, BYTE characters) {
    switch (sizeClass) {
        case 0: case 1: return 1;
        case 2: return 2;
        case 3: return 4;
        default: return characters;
    }
}

// The same option decides the form word in WriteRecipes, so the size limit here and the form
// written there stay in step.
bool separateBlock() { return (CurrentPass().optionFlagsB & kOptionSeparateRecipeDefaults) != 0; }

// A recipe text as the panel gets it: cut to the field's size (a longer text
// would overwrite the next field's bytes) and padded with blanks.
std::string recipeText(sPROJECT& project, DWORD index, BYTE characters) {
    char text[kTextCap + 1] = {};
    if (index != 0) RemoveString(static_cast<WORD>(index), &project, text, sizeof text, FALSE);
    const PassState& pass = CurrentPass();
    if (pass.callbacks && pass.callbacks->translationFlag) {
        const auto table = win32::resolve(pass.callbacks->textTranslation, 256);
        if (!table.empty()) TranslateText(text, table.data(), 0);
    }
    std::string value(text);
    // Resizing both cuts and pads: for 5 characters, "AB" gets three blanks and "ABCDEFG" becomes
    // "ABCDE". Index 0 gives only blanks.
    value.resize(characters, ' ');
    return value;
}

}  // namespace

// A page without parameter sets is laid out with one, so its record still describes one set of
// values.
RecipePageLayout::RecipePageLayout(sPROJECT& project, Image& image, WORD pageIndex, WORD parameterSets, DWORD base)
    : project_(project), image_(image), pageIndex_(pageIndex), sets_(parameterSets ? parameterSets : 1), base_(base) {}

// With long addresses, fields of different nodes are kept apart before a plug-in is asked to
// compare their areas.
bool RecipePageLayout::comparable(const RecipeField& a, const RecipeField& b) const {
    return !CurrentRun().longAddress || readField<WORD>(a.generic, 11) == readField<WORD>(b.generic, 11);
}

bool RecipePageLayout::compatible(const RecipeField& a, const RecipeField& b) const {
    FieldPlugin plugin(project_, a.generic);
    const auto areas = plugin.find<AreasCompatibleProc>("ExpMemoryAreasCompatible");
    if (!areas) return false;
    // The export takes writable addresses, so it gets copies and the fields in the list cannot be
    // changed by it.
    BYTE first[kGenericAddressRoom], second[kGenericAddressRoom];
    std::memcpy(first, a.generic, sizeof first);
    std::memcpy(second, b.generic, sizeof second);
    return areas(first, second) != 0;
}

void RecipePageLayout::AddRecipeField(WORD item, const BYTE* projectField, DWORD record) {
    const DWORD a = CurrentRun().addressLength;
    RecipeField field;
    field.item = item;
    field.projectField = projectField;
    field.record = record;
    std::memcpy(field.generic, image_.at(record + 10, a), std::min<DWORD>(a, kGenericAddressRoom));
    const BYTE* format = image_.at(record + 4, 3);
    field.sizeClass = format[0] & 0x3F;
    field.bitNumber = format[1] & 0x1F;
    field.size = valueSize(field.sizeClass, format[1]);
    {
        FieldPlugin plugin(project_, field.generic);
        const auto areas = plugin.find<AreasCompatibleProc>("ExpMemoryAreasCompatible");
        const auto offsetOf = plugin.find<ByteOffsetProc>("ExpGetByteOffsetAndLengthForOpt");
        // A field left out here keeps its record as it was and takes no space in the page's data.
        if (!areas || !offsetOf) return;
        DWORD length = 0;
        field.byteOffset = offsetOf(field.generic, &plugin.setup, field.size, 0, &length);
    }
    // Clears the record's data offset; assignOffsets and writeValues fill it in later.
    image_.put32(record + 14 + a, 0);
    WORD group = groupCounter_;
    std::size_t at = fields_.size();
    // Fields of one area stay next to each other, in rising byte offset, with the wider field
    // first at equal offsets. The second branch catches the end of an area: the previous entry
    // matched and this one does not, so the field goes between them. With offsets 10 and 20 in the
    // list, a field of the same area at 14 goes in at index 1. Without a match it is appended and
    // opens a new group.
    for (std::size_t k = 0; k < fields_.size(); ++k) {
        const RecipeField& n = fields_[k];
        if (comparable(field, n) && compatible(field, n)) {
            group = n.group;
            const bool before = n.byteOffset > field.byteOffset ||
                                (n.byteOffset == field.byteOffset &&
                                 (n.size < field.size || (n.size == field.size && n.sizeClass == 0)));
            if (before) {
                at = k;
                break;
            }
        } else if (k > 0 && comparable(field, fields_[k - 1]) && compatible(field, fields_[k - 1])) {
            group = fields_[k - 1].group;
            at = k;
            break;
        }
    }
    field.group = group;
    // Groups in use are numbered below the counter, so equality means that a new one was opened.
    if (group == groupCounter_) ++groupCounter_;
    fields_.insert(fields_.begin() + static_cast<std::ptrdiff_t>(at), field);
}

void RecipePageLayout::assignOffsets(DWORD& end) {
    const DWORD a = CurrentRun().addressLength;
    for (std::size_t k = 0; k < fields_.size(); ++k) {
        RecipeField& f = fields_[k];
        if (k == 0) {
            f.offset = base_;
            end = base_ + f.size;
        } else {
            const RecipeField& p = fields_[k - 1];
            // Counts the bytes already laid out from this field's controller position to the end;
            // signed 64-bit arithmetic lets it go negative. After a 4-byte field at controller
            // byte 10 and offset 0, a 4-byte field at 12 has a gap of 2: it gets offset 2 and the
            // end moves from 4 to 6. A field at 20 gives -6 and simply follows at offset 4.
            const long long gap = (static_cast<long long>(end) - p.offset) -
                                  (static_cast<long long>(f.byteOffset) - p.byteOffset);
            if (comparable(p, f) && compatible(p, f) && gap > 0) {
                f.offset = p.offset + (f.byteOffset - p.byteOffset);
                if (f.size > gap) end += static_cast<DWORD>(f.size - gap);
            } else {
                f.offset = end;
                end += f.size;
            }
        }
        // Still counted from the start of the whole data block; writeValues replaces it with the
        // offset inside the page's record.
        image_.put32(f.record + 14 + a, f.offset);
    }
}

void RecipePageLayout::writeValues(std::vector<BYTE>& data, WORD recordSize) {
    const DWORD a = CurrentRun().addressLength;
    for (const RecipeField& f : fields_) {
        FieldPlugin plugin(project_, f.generic);
        auto convert = plugin.find<RecDefProc>("ExpConvertRecDefProject2PLC");
        if (!convert) convert = reinterpret_cast<RecDefProc>(GetProcAddress(CurrentRun().mainModule, "ExpConvertRecDefProject2PLC"));
        BYTE field[kFieldRecordSize];
        std::memcpy(field, f.projectField, sizeof field);
        auto* folder = reinterpret_cast<const sFOLDER*>(field + fieldbyte::kListB);
        const bool textValues = readField<WORD>(field, fieldbyte::kListB + 6) == 0;
        BYTE format[3];
        std::memcpy(format, image_.at(f.record + 4, 3), sizeof format);
        for (WORD s = 0; s < sets_ && convert; ++s) {
            // f.offset already includes the page's base. With record size 6 and offset 102, set 2
            // starts at 2 * 6 + 102 = 114.
            const std::size_t position = std::size_t{s} * recordSize + f.offset;
            if (position + f.size > data.size()) continue;  // the data block keeps its zeros
            DWORD value = 0;
            if (!ExpGetValueFromFolder(folder, static_cast<SHORT>(s), &value, 0)) value = 0;
            // Declared outside the if below because the conversion receives a pointer into it and
            // it must outlive that call.
            std::string text;
            DWORD_PTR argument = value;
            // Only a text field gets a text: a number field is never handed the address of one.
            if (f.sizeClass == 4) {
                // A text field whose list holds numbers gets blanks, since its values are not
                // string indexes.
                text = textValues ? recipeText(project_, value, f.size) : std::string(f.size, ' ');
                argument = reinterpret_cast<DWORD_PTR>(text.c_str());
            }
            convert(data.data() + position, argument, reinterpret_cast<sDISPFORMAT*>(field + fieldbyte::kDisplayKind),
                    format, format[2]);
        }
        // Written even when no conversion was found, so the record's offset is relative to the
        // page while the values stay zero.
        image_.put32(f.record + 14 + a, f.offset - base_);
    }
}

LONG RecipePageLayout::LayOut(DWORD cursor, std::vector<BYTE>& data, DWORD& total, WORD& recordSize) {
    // Cannot be confused with a laid out page, whose result is the offset after its record.
    if (fields_.empty()) return 0;
    DWORD end = base_;
    assignOffsets(end);
    BuildWriteGroups(project_, recipeNumber(), fields_);
    recordSize = static_cast<WORD>(std::min<DWORD>(end - base_, kRecordLimit));
    image_.put16(cursor, 0);
    image_.put16(cursor + 2, recipeNumber());
    image_.put16(cursor + 4, sets_);
    image_.put16(cursor + 6, recordSize);
    // The end of this page's data and the base of the next: base 100 with 3 sets of 6 bytes gives
    // 118. Inline data must end below 0xFFFF; the separate block has no such limit here.
    const DWORD pageTotal = sets_ * DWORD{recordSize} + base_;
    if (!separateBlock() && pageTotal >= kRecordLimit) {
        total = kRecordLimit;
        return -1;
    }
    total = pageTotal;
    // The block holds every page's values, so none of them is lost.
    if (data.size() < pageTotal) data.resize(pageTotal, 0);
    writeValues(data, recordSize);
    return static_cast<LONG>(cursor + 8);
}

}  // namespace saveget
