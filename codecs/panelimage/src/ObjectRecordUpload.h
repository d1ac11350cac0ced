// Pieces the object decoders of both section versions share: the bytes of
// an image record, the project record being rebuilt (writes outside it are
// dropped), the texts, fonts, picture names and variable names an object
// points to, and the descriptor and extension block of graphic-panel
// records. `Decoder` rebuilds a graphic panel's object from its record; its
// touch cells are decoded in TouchRecordsV4Upload.cpp, its field and
// TrueType objects in FieldObjectRecordsUpload.cpp, as the writers are cut.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>

#include "CodecSupport.h"
#include "FieldReferenceTable.h"
#include "ImageView.h"
#include "ObjectRecordLayout.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "TouchReferences.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget::objectupload {

namespace layout = recordlayout;

inline constexpr DWORD kCurveSize = layout::trendwindow::kCurveObjectSize;

// The bytes of one record of the image.
struct Rec {
    const ImageView& image;
    DWORD r;
    BYTE u8(DWORD at) const { return image.u8(r + at); }
    WORD u16(DWORD at) const { return image.u16(r + at); }
    DWORD u32(DWORD at) const { return image.u32(r + at); }
    bool far(DWORD at, DWORD& linear) const { return image.farPtr(r + at, linear); }
};

// The project record being rebuilt; writes outside it are dropped.
struct Obj {
    std::span<BYTE> o;
    void put8(std::size_t at, BYTE v) {
        if (at < o.size()) o[at] = v;
    }
    void put16(std::size_t at, WORD v) {
        if (at + 2 <= o.size()) writeField<WORD>(o.data(), at, v);
    }
    void put32(std::size_t at, DWORD v) {
        if (at + 4 <= o.size()) writeField<DWORD>(o.data(), at, v);
    }
    BYTE u8(std::size_t at) const { return at < o.size() ? o[at] : 0; }
    WORD u16(std::size_t at) const { return at + 2 <= o.size() ? readField<WORD>(o.data(), at) : 0; }
    DWORD u32(std::size_t at) const { return at + 4 <= o.size() ? readField<DWORD>(o.data(), at) : 0; }
    // `count` bytes from `from`; dropped whole when they would not fit.
    void putBytes(std::size_t at, const BYTE* from, std::size_t count) {
        if (from && at <= o.size() && count <= o.size() - at) std::memcpy(o.data() + at, from, count);
    }
    tagFIELDREC* field(std::size_t at) {
        return at + kReferenceSize <= o.size() ? reinterpret_cast<tagFIELDREC*>(o.data() + at) : nullptr;
    }
};

// A project block holding the text and its terminator; 0 when memory runs out.
VADDR projectText(const std::string& text);
// The text into a new project block at object pointer `pointer`; nothing for an empty text.
void setText(Obj& o, std::size_t pointer, const std::string& text);
// A text of `length` bytes at `at`, up to its first 0; empty when it leaves the image.
std::string imageText(const ImageView& image, DWORD at, DWORD length);
// A text with a u16 length (its terminator counted) at `at`; `at` moves past it.
std::string lengthWordText(const ImageView& image, DWORD& at);
// The next controller reference into the object's field at `at` (read and
// dropped when the field does not fit the object).
void reference(Obj& o, std::size_t at, FieldReferenceReader& references);
// Font `number` of the section's table as the editor's font at `at`; none for 0xFFFF.
void font(Obj& o, std::size_t at, WORD number);
// The 8-byte picture name at `at` as the project's picture name at `pointer`.
void pictureName(sPROJECT& project, const ImageView& image, DWORD at, Obj& o, std::size_t pointer);
// Entry n (from 1) of the project's internal variable list; 0 names none.
void variableName(sPROJECT& project, Obj& o, std::size_t pointer, WORD number);
BYTE attributeBits(BYTE stored);
// A command button's mode from its key code: 1 for a code of 0x100-0x1FF, 3
// for 0x200-0x2FF, else 2.
WORD commandMode(WORD code);

void sharedHead(const Rec& rec, Obj& o, DWORD box = layout::head::kBox.record);
void attribute(const Rec& rec, Obj& o, DWORD at = layout::head::kAttribute);
// The descriptor at `d`; the offset behind it, or 0 when it leaves the image.
DWORD readDescriptor(const ImageView& image, DWORD d, Obj& o);
// Descriptor and the common part of the extension at `e`; the offset of the
// kind's trailer, or 0 when the extension leaves the image.
DWORD readExtension(const ImageView& image, DWORD e, Obj& o);

// A zeroed project record of `size` bytes with its kind byte; 0 for a size
// of 0 or when memory runs out.
VADDR newObject(DWORD size, WORD kind, Obj& object);
// The binding the object's number has in the project's list: its colour,
// and the controller field or panel variable it is bound to.
void bind(sPROJECT& project, const ImageView& image, Obj& o, DWORD bindingTable);

// A graphic panel's object from its record.
struct Decoder {
    sPROJECT& project;
    const ImageView& image;
    FieldReferenceReader& references;

    DWORD extension(const Rec& rec, Obj& o) const {
        DWORD e = 0;
        return rec.far(layout::head::kDescriptor, e) ? readExtension(image, e, o) : 0;
    }
    template <std::size_t N>
    void names(DWORD trailer, Obj& o, const std::array<std::size_t, N>& pointers) const {
        if (!trailer) return;
        DWORD at = trailer;
        for (const std::size_t p : pointers) {
            pictureName(project, image, at, o, p);
            at += layout::touchcell::kTrailerName;
        }
    }
    void ref(Obj& o, std::size_t at) const { reference(o, at, references); }
    void variable(Obj& o, std::size_t pointer, WORD number) const { variableName(project, o, pointer, number); }
    void descriptor(const Rec& rec, Obj& o) const {
        DWORD d = 0;
        if (rec.far(layout::head::kDescriptor, d)) readDescriptor(image, d, o);
    }

    // Touch cells (TouchRecordsV4Upload.cpp).
    void key(const Rec& rec, Obj& o) const;
    void pushButton(const Rec& rec, Obj& o) const;
    void illuminatedButton(const Rec& rec, Obj& o) const;
    void switchButton(const Rec& rec, Obj& o) const;
    void light(const Rec& rec, Obj& o) const;
    void commandButton(const Rec& rec, Obj& o) const;
    void trendBuffer(const Rec& rec, Obj& o) const;
    // The buffer record that both kinds of panel write alike.
    void bufferRecord(const Rec& rec, Obj& o) const;
    // The buffer's fields and variables by its flags; the flags to keep.
    WORD bufferStates(const Rec& rec, Obj& o) const;
    void bufferValues(const Rec& rec, Obj& o) const;
    void trendWindow(const Rec& rec, Obj& o) const;
    // One curve's record into its object.
    void windowCurve(const Rec& q, Obj& curve, bool withVariable) const;
    // The window's record behind its head, with its curves; the curve array.
    std::span<BYTE> windowRecord(const Rec& rec, Obj& o) const;
    // The window's start, span and refresh time in the editor's forms.
    static void windowTimes(Obj& o);
    // The meter's values in the record that both kinds of panel share.
    static void meterValues(const Rec& rec, Obj& o);
    // The meter's value: a panel variable the record names, else its controller field.
    void meterSource(const Rec& rec, Obj& o) const;
    // The scale the record carries in full (block size byte 3 and up).
    static void meterStoredScale(const Rec& rec, Obj& o);
    // The start angle relative to the meter's rotation.
    static void meterAngle(Obj& o, int16_t angle);
    // The trailer of a graphic panel's meter extension.
    void meterTrailer(DWORD t, Obj& o) const;
    void meter(const Rec& rec, Obj& o) const;
    void textBox(const Rec& rec, Obj& o) const;
    // The lines of each language's text block, merged per line.
    void boxTexts(const Rec& rec, Obj& o) const;
    void timeBox(const Rec& rec, Obj& o) const;

    // Field and TrueType objects (FieldObjectRecordsUpload.cpp).
    // The colour pair of a record: at 24 for the field displays and bar
    // graphs (`withOrder`), at 25 for the attribute objects and kind 28.
    void colourObject(const Rec& rec, Obj& o, bool withOrder) const;
    // The object was made by the descriptor's kind, which also chooses its decoding.
    void fieldObject(const Rec& rec, Obj& o, BYTE kind) const;
    // The n entries of a TrueType message text (record 105 on) in a global
    // block of their own, as the editor keeps them.
    void messageEntries(const Rec& rec, Obj& o) const;
    // The m entry lists of a kind 39 object: 10-byte descriptors {u32 count,
    // u32 global block of the entries} at object pointer 250.
    void entryLists(const Rec& rec, Obj& o) const;
    HGLOBAL entryBlock(DWORD at, DWORD count) const;
    void trueTypeText(const Rec& rec, Obj& o) const;

    // The kind chooses its decoding.
    void decode(const Rec& rec, Obj& o, BYTE kind) const;
};

}  // namespace saveget::objectupload
