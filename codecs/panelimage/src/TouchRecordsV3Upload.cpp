// The touch cells of character-cell panels (section version 3): the
// extension block read in sequence, the cell box and the kinds' records,
// rebuilt into the editor's objects.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "FontTable.h"
#include "ObjectRecordUpload.h"
#include "ObjectSectionUpload.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "TouchRecordsV3.h"
#include "win32/memory.h"

namespace saveget {
namespace {

using namespace objectupload;

// Sequential reads of a version 3 extension block; `ok` turns false when a
// read leaves the image.
struct ExtensionReader {
    // Held by reference, so the view must outlive the reader.
    const ImageView& image;
    DWORD at;
    bool ok = true;
    // The flag is sticky: after one range has failed, later ranges fail too, even if they would
    // fit. A caller can therefore make a run of reads and test ok once at the end.
    bool need(DWORD count) {
        ok = ok && image.has(at, count);
        return ok;
    }
    // The cursor advances whether or not the byte was there, so a value read here counts only
    // while ok is still true.
    BYTE u8() {
        need(1);
        return image.u8(at++);
    }
    WORD u16() {
        need(2);
        const WORD v = image.u16(at);
        at += 2;
        return v;
    }
    void skip(DWORD count) {
        need(count);
        at += count;
    }
    // The field has a fixed width: the cursor passes all of it however short the text is, which
    // keeps the reads behind it aligned.
    std::string text41() {
        need(kLabelField);
        std::string t = imageText(image, at, kLabelField);
        at += kLabelField;
        return t;
    }
    // `alternative` is a distance added to the offsets in `pointers`, not an offset itself. One
    // name in the image therefore fills two places in the object.
    void trailerNames(sPROJECT& project, Obj& o, std::span<const std::size_t> pointers, std::size_t alternative) {
        // Each 8-byte name goes to the picture name the upload reads and to
        // the alternative name the character-cell writer takes, so that a
        // round trip keeps it.
        for (const std::size_t p : pointers) {
            if (need(layout::cellextension::kTrailerName)) {
                pictureName(project, image, at, o, p);
                pictureName(project, image, at, o, p + alternative);
            }
            // This stands outside the test, so a missing name still uses up its slot and later
            // names keep their places.
            at += layout::cellextension::kTrailerName;
        }
    }
    // Reads a 16-bit length and then that many bytes. When the text does not fit, the result is
    // empty, ok is false and the cursor stays just behind the length.
    std::string lengthWord() {
        const WORD length = u16();
        if (!need(length)) return {};
        std::string t = imageText(image, at, length);
        at += length;
        return t;
    }
    static constexpr DWORD kLabelField = layout::cellextension::kLabelField;
};

// The object's flag word gets this value when the extension's flag byte is 255; see extension().
constexpr WORD kFixedFontLabel = 0x4000;

// Object sizes of the character-cell kinds; every other kind below 13 is a key.
DWORD CellObjectSize(WORD kind) {
    // UploadObjectV3 passes the same 0 to newObject when its probe ran out of the image.
    if (kind > 12) return 0;
    if (kind == 12) return 307;
    // Kinds 2 to 11 remain here, so the narrowing to a byte loses nothing. Kinds 0 and 1 fall
    // through and share the size of kind 0.
    if (kind >= 2) return ObjectRecordSize(static_cast<BYTE>(kind));
    return ObjectRecordSize(0);
}

namespace cellobject = layout::cellobject;
namespace cellrecord = layout::cellrecord;

// The cell box a record stores in bytes 6-9.
CellBoxV3 storedBox(const Rec& rec) {
    using cellrecord::kCells;
    return {rec.u8(kCells), rec.u8(kCells + 1), rec.u8(kCells + 2), rec.u8(kCells + 3)};
}

// The object keeps the box as four 32-bit values, 4 bytes apart, while the record has four single
// bytes. The wrongData mark is not stored.
void putBox(Obj& o, const CellBoxV3& box) {
    o.put32(cellobject::kBox, box.column);
    o.put32(cellobject::kBox + 4, box.row);
    o.put32(cellobject::kBox + 8, box.width);
    o.put32(cellobject::kBox + 12, box.height);
}

// The inverse of putBox. Narrowing is lossless for what putBox wrote, because its values came from
// bytes.
CellBoxV3 objectBox(const Obj& o) {
    return {static_cast<BYTE>(o.u32(cellobject::kBox)), static_cast<BYTE>(o.u32(cellobject::kBox + 4)),
            static_cast<BYTE>(o.u32(cellobject::kBox + 8)), static_cast<BYTE>(o.u32(cellobject::kBox + 12))};
}

// The object's attribute bits from the record's byte.
BYTE attributeV3(BYTE stored) { return attributeBits(stored & 0x07); }

// Holds the context of one upload; the results go into the Obj passed to its methods. Call
// extension() first and then decode() with the same reader: the first leaves the cursor at the
// kind's trailer, where the second goes on, and decode() uses object fields that the first has
// filled.
struct DecoderV3 {
    sPROJECT& project;
    const ImageView& image;
    FieldReferenceReader& references;
    bool multiLanguage;
    // Text, time and kind 12 boxes take their cell size from here, through the section form,
    // whereas trend windows and meters bring their own.
    BYTE textCellWidth, textCellHeight;  // of text, time and kind 12 boxes

    void ref(Obj& o, std::size_t at) const { objectupload::reference(o, at, references); }
    void variable(Obj& o, std::size_t pointer, WORD number) const { variableName(project, o, pointer, number); }
    void names(ExtensionReader& t, Obj& o, std::span<const std::size_t> pointers, std::size_t alternative) const {
        t.trailerNames(project, o, pointers, alternative);
    }
    // Trend buffers, trend windows, meters and text boxes have parts that the general decoder
    // reads; this builds one over the same project, image and references.
    Decoder graphic() const { return Decoder{project, image, references}; }

    // Steps of the extension block up to the kind's trailer; the record type
    // tells the multi-language texts in front of the fixed part.
    bool extension(ExtensionReader& e, Obj& o, BYTE recordType, std::vector<std::string>& curveNames) const {
        namespace ext = layout::cellextension;
        o.put16(ext::kRevision.object, e.u8());
        // Kept aside because its place depends on the form, in front of the fixed part or behind
        // it. It is stored once, after both branches meet again.
        std::string label;
        // These five steps' worth of bytes are the same in both forms: a 2-byte kind, the style
        // and the header flags. Sharing them keeps the two branches from drifting apart.
        const auto kindStyleByte3 = [&] {
            e.skip(2);  // the kind, read before the object was made
            o.put8(ext::kStyle.object, e.u8());
            o.put8(ext::kHeaderFlags.object, e.u8());
        };
        // The multi-language form has the label, the kind's texts and then the fixed part; the
        // other has the fixed part and then a label of fixed width. UploadObjectV3 walks the same
        // order to find the kind, so a change here needs one there.
        if (multiLanguage) {
            label = e.lengthWord();
            if (recordType == layout::meter::kType) {
                for (const std::size_t p : layout::meter::kObjectTexts) setText(o, p, e.lengthWord());
            } else if (recordType == layout::trendwindow::kType) {
                for (const std::size_t p : layout::trendwindow::kObjectTexts) setText(o, p, e.lengthWord());
                // The object's curves do not exist yet at this point, so the names wait in
                // curveNames until trendWindow() has storage for them. Testing ok ends the loop
                // early when the count promises more than the image has.
                const BYTE count = e.u8();
                for (DWORD i = 0; i < count && e.ok; ++i) curveNames.push_back(e.lengthWord());
            }
            kindStyleByte3();
        } else {
            kindStyleByte3();
            label = e.text41();
        }
        font(o, layout::object::kFont, e.u16());
        o.put16(cellobject::kTextColour, e.u16());
        o.put16(cellobject::kTextBackground, e.u16());
        const BYTE flag = e.u8();
        // 255 becomes 0x4000 and other values are kept, so a stored 1 stays 1. A meter later takes
        // this same word as its rotation.
        o.put16(layout::object::kFlagWord, flag == 255 ? kFixedFontLabel : flag);
        o.put16(cellobject::kTextByte, e.u8());
        for (const std::size_t at : cellobject::kColourWords) o.put16(at, e.u16());
        setText(o, layout::object::kLabel, label);
        return e.ok;
    }

    // Most kinds first read their trailer names, then fill the object from the record. `t` must
    // stand where extension() left it, since the trailer has no pointer of its own here.
    void decode(const Rec& rec, ExtensionReader& t, Obj& o, BYTE kind, const std::vector<std::string>& curveNames) const {
        using namespace layout::touchcell;
        using cellobject::kAttribute, cellobject::kKeyNamesAbove, cellobject::kButtonNamesAbove;
        const bool graphicVariant = rec.u8(cellrecord::kVariant) == cellrecord::kGraphicVariant;
        const BYTE attribute = attributeV3(rec.u8(cellrecord::kAttribute));
        // Moves the lowest bit of a record byte to bit 3 of the attribute and ignores the rest: 1
        // and 3 both give 0x08, 2 gives 0.
        const auto bit3 = [&](DWORD at) { return static_cast<BYTE>((rec.u8(at) & 1) << 3); };
        switch (kind) {
        case 0: case 1:
            names(t, o, kKeyNames, kKeyNamesAbove);
            putBox(o, storedBox(rec));
            o.put8(kAttribute, attribute);
            o.put16(cellrecord::kKeyCode.object, rec.u16(cellrecord::kKeyCode.record));
            break;
        case 2:
            names(t, o, kPushNames, kKeyNamesAbove);
            putBox(o, storedBox(rec));
            o.put8(kAttribute, static_cast<BYTE>(attribute | bit3(cellrecord::kPushBit3)));
            o.put16(cellrecord::kStates.object, rec.u8(cellrecord::kStates.record));
            ref(o, kObjectPushField);
            break;
        case 3:
            names(t, o, kIlluminatedNames, kButtonNamesAbove);
            putBox(o, storedBox(rec));
            // The graphic variant keeps this bit at another place in the record, so the variant
            // has to be known before the byte is read.
            o.put8(kAttribute, static_cast<BYTE>(attribute | bit3(graphicVariant ? cellrecord::kIlluminatedGraphicBit3
                                                                                 : cellrecord::kIlluminatedPlainBit3)));
            o.put16(cellrecord::kStates.object, rec.u8(cellrecord::kStates.record));
            for (const std::size_t field : kObjectIlluminatedFields) ref(o, field);
            break;
        case 4: switchButton(rec, t, o, graphicVariant); break;
        case 5: light(rec, t, o); break;
        case 6: commandButton(rec, t, o); break;
        case 7: trendBuffer(rec, o); break;
        case 8: trendWindow(rec, t, o, curveNames); break;
        case 9: meter(rec, t, o); break;
        // Kinds 10, 11 and 12 arrive here, as CellObjectSize has no size for higher ones.
        default: box(rec, o, kind); break;
        }
        // A label in the panel's fixed font took rows from the cell.
        if (kind != 10 && kind != 11) putBox(o, StoredCellBoxV3(objectBox(o), o.o, CurrentPass().panelCapability));
    }

    // The switch values and light colours of an object of an older revision
    // are its released colour.
    static bool ownValues(const Obj& o) { return o.u8(cellobject::kRevision) >= 3; }

    // Follows two pointers for a position: from the record to the position's entry, and from there
    // to a block with its label and value. A position whose pointer cannot be followed is skipped
    // and the others are still read.
    void switchButton(const Rec& rec, ExtensionReader& t, Obj& o, bool graphicVariant) const {
        using namespace layout::touchcell;
        names(t, o, kSwitchNames, cellobject::kButtonNamesAbove);
        putBox(o, storedBox(rec));
        const BYTE p = rec.u8(cellrecord::kPositionCount.record);
        o.put16(kPositionCount.object, p);
        // Derived from the second position's code, not from the record's attribute byte: a code of
        // 0x03 there gives 0x08, a code of 0x01 gives 0.
        BYTE attribute = 0;
        // Switch positions are bounded by the four the object holds.
        for (DWORD i = 0; i < std::min<DWORD>(p, kMaxPositions); ++i) {
            DWORD position = 0;
            // The pointers are 3 bytes apart, so the third position's is at kPositions + 6.
            if (!rec.far(cellrecord::kPositions + 3 * i, position)) continue;
            const BYTE code = image.u8(position + (graphicVariant ? cellrecord::kPositionGraphicCode
                                                                  : cellrecord::kPositionPlainCode));
            if (i == 0) o.put16(kObjectFirstCode, code);
            if (i == 1 && (code & 0x02)) attribute = 0x08;
            ref(o, kObjectPositionFields + kReferenceSize * i);
            DWORD label = 0;
            if (!image.farPtr(position + cellrecord::kPositionLabel, label)) continue;
            // The label block lies apart from the extension, so it gets a reader with its own
            // cursor and flag. A label outside the image then costs that one position its text and
            // value and leaves `t` untouched.
            ExtensionReader block{image, label};
            const std::string text = multiLanguage ? block.lengthWord() : block.text41();
            // Read for older revisions as well, although they do not use it: ok then covers the
            // text and the value together.
            const WORD value = block.u16();
            if (!block.ok) continue;
            setText(o, kObjectPositionLabels + 4 * i, text);
            // With revision 3 a stored value of 5 is kept as 5; with revision 2 the object gets
            // its released colour instead.
            o.put16(kObjectPositionValues + 2 * i, ownValues(o) ? value : o.u16(cellobject::kReleasedColour));
        }
        o.put8(cellobject::kAttribute, attribute);
    }
    void light(const Rec& rec, ExtensionReader& t, Obj& o) const {
        using namespace layout::touchcell;
        // The first two names are there in all revisions. The remaining names and the four colour
        // words follow from revision 3 on, so reading them for an older block would take bytes
        // that are not part of it.
        names(t, o, std::span(kLightNames).first(2), cellobject::kButtonNamesAbove);
        if (ownValues(o)) {
            names(t, o, std::span(kLightNames).subspan(2), cellobject::kButtonNamesAbove);
            for (DWORD i = 0; i < 4; ++i) o.put16(kObjectLightColours + 2 * i, t.u16());
        } else {
            // All four entries get the released colour and the next line replaces the second. With
            // released 7 and pressed 2 the result is 7, 2, 7, 7.
            for (DWORD i = 0; i < 4; ++i) o.put16(kObjectLightColours + 2 * i, o.u16(cellobject::kReleasedColour));
            o.put16(kObjectLightColours + 2, o.u16(cellobject::kPressedColour));
        }
        putBox(o, storedBox(rec));
        ref(o, kObjectLightField);
        // Both ends are signed and inclusive: first -1 and last 2 make 4 states. A record of the
        // light type has 2 states whatever these words hold.
        const auto first = static_cast<int16_t>(rec.u16(cellrecord::kLightsFirstState));
        const auto last = static_cast<int16_t>(rec.u16(cellrecord::kLightsLastState));
        o.put32(kObjectLightStates,
                rec.u8(cellrecord::kType) == cellrecord::kLightType ? 2u : static_cast<DWORD>(last - first + 1));
    }
    void commandButton(const Rec& rec, ExtensionReader& t, Obj& o) const {
        using namespace layout::touchcell;
        putBox(o, storedBox(rec));
        o.put8(cellobject::kAttribute, attributeV3(rec.u8(cellrecord::kAttribute)));
        // One word carries both settings: commandMode() gets all of it, and the low byte is the
        // key, so 0x1234 gives key 0x34.
        const WORD k = rec.u16(cellrecord::kCommandCode);
        const bool withPicture = rec.u8(cellrecord::kType) == cellrecord::kCommandPictureType;
        o.put32(kObjectCommandPictures, withPicture ? 1 : 0);
        if (withPicture) ref(o, kObjectCommandField);
        o.put16(kObjectCommandMode, commandMode(k));
        o.put16(kObjectCommandKey, k & 0xFF);
        // Read last because the record type decides how many names the trailer has: four with a
        // picture, two without.
        names(t, o, std::span(kCommandPictureNames).first(withPicture ? 4 : 2), cellobject::kButtonNamesAbove);
    }
    void trendBuffer(const Rec& rec, Obj& o) const {
        using namespace layout::trendbuffer;
        // A trend buffer gets a fixed box; the box bytes of its record are not consulted.
        putBox(o, {1, 1, 1, 1});
        // The record's name table holds the buffer's name in every language;
        // the label of the extension stands in only when it has none.
        if (const std::string name = bufferName(rec); !name.empty()) {
            setText(o, kObjectName, name);
        } else if (const DWORD label = o.u32(layout::object::kLabel)) {
            // The label is an address in the emulated memory, resolved to a span. The length
            // search is limited to that span, so a text without a terminator is not read past its
            // end.
            const auto text = win32::resolve(label);
            setText(o, kObjectName, std::string(reinterpret_cast<const char*>(text.data()),
                                                strnlen(reinterpret_cast<const char*>(text.data()), text.size())));
        }
        // This and the next value are widened from words already in the object, not read from the
        // record.
        o.put32(kObjectOwnPage, o.u16(layout::object::kKindWord));
        o.put32(kWord48.object, o.u16(layout::object::kTextBackground));
        graphic().bufferRecord(rec, o);
    }
    // The names of the name table (far pointer at 45: one in-page offset per
    // language, then length-prefixed texts), languages in order, each
    // followed by the separator when there are several; empty when every
    // language's name is.
    std::string bufferName(const Rec& rec) const {
        constexpr DWORD kNameTable = layout::trendbuffer::kNameTable;
        DWORD table = 0;
        if (!rec.far(kNameTable, table)) return {};
        // A language count of 0 still reads one entry.
        const unsigned languages = std::max(1u, languageCount(project));
        std::string name;
        bool empty = true;
        for (unsigned i = 0; i < languages; ++i) {
            // Gives up the names collected so far, so that the caller falls back to the label
            // instead of storing an incomplete list.
            if (!image.has(table + 2 * i, 2)) return {};
            // The entry is relative to the start of the page the table is in, not to the table. It
            // leads to a length byte, with the characters right behind.
            const DWORD text = ImagePageStart(table) + image.u16(table + 2 * i);
            const std::string part = imageText(image, text + 1, image.u8(text));
            empty = empty && part.empty();
            name += part;
            // The last name is followed by a separator too: "Oil" and an empty second name give
            // "Oil" and two separators, while a single language gives plain "Oil".
            if (languages > 1) name += '\xFF';
        }
        // With several languages, empty names still leave separators in the string, so testing the
        // string itself would not show that there is no name.
        return empty ? std::string() : name;
    }
    // Trend windows and meters keep their cell size in the extension.
    void pixelBox(const Rec& rec, Obj& o, BYTE cellWidth, BYTE cellHeight) const {
        using cellrecord::kBoxPixels;
        // Four words in a row: x, y, width and height in pixels. The object gets the box in cells.
        const CellBoxV3 box = CellBoxFromPixels(rec.u16(kBoxPixels), rec.u16(kBoxPixels + 2), rec.u16(kBoxPixels + 4),
                                                rec.u16(kBoxPixels + 6), cellWidth, cellHeight);
        putBox(o, box);
    }
    void trendWindow(const Rec& rec, ExtensionReader& t, Obj& o, const std::vector<std::string>& curveNames) const {
        using namespace layout::trendwindow;
        o.put8(kObjectCellColour, rec.u8(kColour));
        // The storage for the curves, addressed below in steps of kCurveSize. It can be empty,
        // which the loop over the stored curves checks before touching it.
        const std::span<BYTE> curves = graphic().windowRecord(rec, o);
        const BYTE c = rec.u8(kCurveCount.record);
        const auto curve = [&](DWORD i) { return Obj{curves.subspan(kCurveSize * i, kCurveSize)}; };
        // The table's order is the order of the bytes in the extension, so moving an entry changes
        // what all entries behind it read.
        for (const CellStep& step : kCellExtension) {
            switch (step.item) {
            case CellItem::Byte: o.put8(step.object, t.u8()); break;
            case CellItem::Word: o.put16(step.object, t.u16()); break;
            case CellItem::Share: o.put32(step.object, t.u16()); break;
            case CellItem::Font: font(o, step.object, t.u16()); break;
            // In the multi-language form extension() has already read the texts from the front of
            // the block, so nothing is consumed here.
            case CellItem::Text: if (!multiLanguage) setText(o, step.object, t.text41()); break;
            }
        }
        // The extension has its own curve count, which need not equal the record's count `c`; both
        // limit what is stored.
        const BYTE stored = t.u8();
        for (DWORD i = 0; i < stored && t.ok; ++i) {
            if (multiLanguage && curves.empty()) break;
            const std::string name = multiLanguage ? (i < curveNames.size() ? curveNames[i] : std::string()) : t.text41();
            // Two declarators are evaluated left to right, so `first` is surely the word that
            // comes first in the image.
            const WORD first = t.u16(), second = t.u16();
            // Passes the rest of the curve's block, so that the next round starts at the next
            // curve.
            t.skip(14);
            // Tested after the reads, not before, to keep the cursor in step. With 6 stored curves
            // and c = 4, the last two are read and dropped.
            if (i >= c || curves.empty() || !t.ok) continue;
            Obj q = curve(i);
            setText(q, 0, name);
            q.put16(kBlockCurveFirst.object, first);
            q.put16(kBlockCurveSecond.object, second);
        }
        // Has to come after the extension loop, because the cell size that converts the box must
        // be in the object first.
        pixelBox(rec, o, o.u8(cellobject::kCellWidth), o.u8(cellobject::kCellHeight));
        Decoder::windowTimes(o);
    }
    void meter(const Rec& rec, ExtensionReader& t, Obj& o) const {
        using namespace layout::meter;
        // As for graphic panels, the 5 is what a meter holds until its
        // extension gives its own byte 296.
        o.put8(kObjectDefault, 5);
        // The 32-bit write sets four bytes, of which the loop below replaces the one at this same
        // offset.
        o.put32(kTrailerBytes[2], 5);
        for (const std::size_t at : kTrailerBytes) o.put8(at, t.u8());
        // The stored words are signed: 0xFFFF must become -1, not 65535, hence the step through
        // int16_t. The extension has all marks of the first set before those of the second.
        for (DWORD i = 0; i < kMarkCount; ++i) o.put32(kMarksA.object + 4 * i, static_cast<DWORD>(static_cast<int16_t>(t.u16())));
        for (DWORD i = 0; i < kMarkCount; ++i) o.put32(kMarksB.object + 4 * i, static_cast<DWORD>(static_cast<int16_t>(t.u16())));
        for (DWORD i = 0; i < kMarkCount; ++i) o.put8(kTrailerMarkBytes.object + i, t.u8());
        for (DWORD i = 0; i < 4; ++i) o.put8(kTrailerLabelBytes.object + i, t.u8());
        font(o, kTrailerLabelFont.object, t.u16());
        o.put8(kTrailerCaptionCount.object, t.u8());
        // The captions are stored by property, not by caption: all x bytes, then all y bytes, then
        // all colours, with the fonts behind them.
        for (const layout::Carried bytes : {kTrailerCaptionX, kTrailerCaptionY, kTrailerCaptionColours})
            for (DWORD j = 0; j < kCaptionCount; ++j) o.put8(bytes.object + j, t.u8());
        for (DWORD j = 0; j < kCaptionCount; ++j)
            font(o, kTrailerCaptionFonts.object + kCaptionFontStride * j, t.u16());
        if (!multiLanguage)
            for (const std::size_t p : kObjectTexts) setText(o, p, t.text41());
        // The last item of the trailer, so the cursor is not moved past it.
        if (t.need(8)) pictureName(project, image, t.at, o, layout::touchcell::kMeterName);

        // The first two trailer bytes are the cell width and height, so this cannot move above the
        // loop that reads them.
        pixelBox(rec, o, o.u8(kTrailerBytes[0]), o.u8(kTrailerBytes[1]));
        o.put32(kObjectRotation, o.u16(layout::object::kFlagWord));
        o.put8(kObjectCellColour, rec.u8(kColour));
        Decoder::meterValues(rec, o);
        const auto angle = static_cast<int16_t>(rec.u16(kStartAngle));
        Decoder::meterAngle(o, angle);
        const BYTE e = rec.u8(kBlockSize);
        graphic().meterSource(rec, o);
        // With a block size of 0 the scale ends equal the low and high values already in the
        // object. Otherwise they come from two words of the object. They must be settled here, as
        // the conversion of the older marks below uses them.
        if (e == 0) {
            o.put32(kLowEnd.object, o.u32(kLow.object));
            o.put32(kHighEnd.object, o.u32(kHigh.object));
        } else {
            o.put32(kLowEnd.object, o.u16(layout::object::kKindWord));
            o.put32(kHighEnd.object, o.u16(layout::object::kTextBackground));
        }
        // Below 3 the marks count as angles and are turned into scale values in place. With angle
        // -120, sweep 240 and ends 0 and 100, a stored -120 stands for 0 and a stored 120 for 100.
        if (e < 3) {
            const auto a = static_cast<int16_t>(o.u16(kObjectAngle)), sweep = static_cast<int16_t>(o.u16(kSweep.object));
            const auto lower = static_cast<int32_t>(o.u32(kLowEnd.object)), upper = static_cast<int32_t>(o.u32(kHighEnd.object));
            for (DWORD i = 0; i < kMarkCount; ++i)
                for (const std::size_t at : {kMarksA.object + 4 * i, kMarksB.object + 4 * i})
                    o.put32(at, static_cast<DWORD>(OlderMeterScaleValue(static_cast<int32_t>(o.u32(at)), a, sweep,
                                                                        lower, upper)));
            // An older record's scale: form 0, values 1, 1 and 0.
            o.put8(kScaleForm.object, 0);
            o.put32(kScaleValues.object, 1);
            o.put32(kScaleValues.object + 4, 1);
            o.put32(kScaleValues.object + 8, 0);
        } else {
            Decoder::meterStoredScale(rec, o);
        }
    }
    // Text boxes, time boxes and the kind 12 object: the box in pixels of the panel's character cell.
    void box(const Rec& rec, Obj& o, BYTE kind) const {
        pixelBox(rec, o, textCellWidth, textCellHeight);
        using namespace cellrecord;
        o.put16(kBoxColour.object, rec.u8(kBoxColour.record));
        if (kind == 11) {
            o.put32(kTimeItems.object, rec.u8(kTimeItems.record));
            o.put8(kTimeMode.object, rec.u8(kTimeMode.record));
            // The top bit of the mode byte selects the source: 0x81 takes a field reference, 0x01
            // takes the variable whose number is in the record.
            if (rec.u8(kTimeMode.record) & 0x80) ref(o, layout::touchcell::kObjectTimeField);
            else variable(o, layout::touchcell::kObjectTimeVariable, rec.u16(kTimeSource));
        }
        if (kind == 10) graphic().boxTexts(rec, o);
    }
};

}  // namespace

// Builds one object from its record and returns its address, or 0 when it cannot. The object's
// size depends on the kind, which is in the extension, so the block is read twice: once to find
// the kind, then from the start to fill the object.
VADDR UploadObjectV3(sPROJECT& project, const ImageView& image, DWORD record, FieldReferenceReader& references,
                     const CellSectionForm& form) {
    // Covers the type byte up to the cell box in bytes 6 to 9; what lies behind is not checked
    // here.
    constexpr DWORD kRecordHead = 10;
    if (!image.has(record, kRecordHead)) return 0;
    const Rec rec{image, record};
    const BYTE type = rec.u8(0);
    DWORD e = 0;
    // The record type decides which of two head layouts applies, and with it where the pointer to
    // the extension is.
    const DWORD pointer = type < cellrecord::kFirstPixelHeadType ? cellrecord::kExtension : layout::head::kDescriptor;
    if (!rec.far(pointer, e)) return 0;
    // The kind leads the fixed part: behind the label and the kind's texts
    // in the multi-language form, so those are measured first.
    ExtensionReader probe{image, e};
    WORD kind = 0;
    if (form.multiLanguage) {
        probe.skip(1);
        probe.lengthWord();
        // This has to match the number of kObjectTexts that extension() reads for these two types;
        // otherwise the kind is taken from the wrong place.
        const int texts = type == layout::meter::kType || type == layout::trendwindow::kType ? 3 : 0;
        for (int i = 0; i < texts; ++i) probe.lengthWord();
        if (type == layout::trendwindow::kType)
            for (BYTE count = probe.u8(), i = 0; i < count && probe.ok; ++i) probe.lengthWord();
        kind = probe.u16();
    } else {
        probe.skip(1);
        kind = probe.u16();
    }
    Obj object;
    const VADDR block = newObject(probe.ok ? CellObjectSize(kind) : 0, kind, object);
    if (!block) return 0;
    const DecoderV3 decoder{project, image, references, form.multiLanguage, form.textCellWidth, form.textCellHeight};
    // Starts again at the block's first byte, because the probe stored nothing and now stands
    // behind the kind.
    ExtensionReader extension{image, e};
    std::vector<std::string> curveNames;
    if (!decoder.extension(extension, object, type, curveNames)) return 0;
    decoder.decode(rec, extension, object, static_cast<BYTE>(kind), curveNames);
    return block;
}

}  // namespace saveget
