/*
 * Gives the button-like touch kinds their common handling of texts, picture names and pictures,
 * one set for each state slot. The derived kind supplies its code, record size and tail layout,
 * and Entry and ReplaceEntry use that layout to reach handles inside the packed record. The
 * setters manage the heap blocks behind those handles; copying in and out duplicates them.
 * Serialize fixes the archive order and leaves two places for the kind's own data.
 */
#include "model/touch/TouchButtonData.h"

#include <cstring>

#include "afx/CArchive.h"
#include "model/chunks/ChunkUtils.h"
#include "model/project/ModelStrings.h"
#include "modelservices/PanelDescription.h"
#include "win32/memory.h"

namespace {

constexpr UINT kOffString = 9551;
constexpr UINT kOnString = 9552;
// State names have consecutive ids from here on: state 0 is 9560 and state 3 is 9563.
constexpr UINT kFirstStateString = 9560;
// Illuminated button: button off/light off, on/off, off/on, on/on.
constexpr UINT kIllumStateStrings[] = {9558, 9556, 9557, 9555};

}  // namespace

CTouchButtonData::~CTouchButtonData() = default;

void CTouchButtonData::InitRecord() {
    // Clears the whole record of this kind, tail included. Handles are zeroed and not freed, so a
    // record that still owns blocks must be released first.
    std::memset(&GetTouchRecord(), 0, GetRecordSize());
    SetDefaults();
}

void CTouchButtonData::SetDefaults() {
    CObDataChunk::SetDefaults();
    sTOUCHREC& own = GetTouchRecord();
    InitTouchRecord(own);
    own.head.type = KindCode();
    // Comes last so that the kind can override the common defaults set above.
    SetKindDefaults();
}

// A state outside this kind's slots yields 0, the same as an empty entry, so callers need no range
// check of their own for reading.
VADDR CTouchButtonData::Entry(UINT arrayOffset, int state) const {
    return IsSlot(state) ? model::GetTailEntry(GetTouchRecord(), arrayOffset, state) : 0;
}

// Only overwrites the handle; it neither frees the old block nor checks the slot, which is left to
// the setters.
void CTouchButtonData::ReplaceEntry(UINT arrayOffset, int state, VADDR value) {
    model::SetTailEntry(GetTouchRecord(), arrayOffset, state, value);
}

// Takes ownership of the handle in every case: a name for a slot that does not exist is freed
// here, so the caller must not use or free it afterwards.
void CTouchButtonData::SetPictureNameRaw(int state, VADDR name) {
    if (!IsSlot(state)) {
        win32::heapFree(name);
        return;
    }
    ReplaceEntry(Tail().pictureNames, state, name);
}

VADDR CTouchButtonData::GetPictureNameRaw(int state) const { return Entry(Tail().pictureNames, state); }
std::string CTouchButtonData::GetPictureName(int state) const { return HeapText(GetPictureNameRaw(state)); }

void CTouchButtonData::SetPictureName(int state, const std::string& name) {
    if (!IsSlot(state)) return;
    win32::heapFree(GetPictureNameRaw(state));
    // An empty name is kept as a null handle, so the slot reads as unset.
    ReplaceEntry(Tail().pictureNames, state, name.empty() ? 0 : HeapCopy(name));
}

void CTouchButtonData::SetAltPictureNameRaw(int state, VADDR name) {
    if (!IsSlot(state)) {
        win32::heapFree(name);
        return;
    }
    ReplaceEntry(Tail().altPictureNames, state, name);
}

VADDR CTouchButtonData::GetAltPictureNameRaw(int state) const { return Entry(Tail().altPictureNames, state); }
std::string CTouchButtonData::GetAltPictureName(int state) const { return HeapText(GetAltPictureNameRaw(state)); }

void CTouchButtonData::SetAltPictureName(int state, const std::string& name) {
    if (!IsSlot(state)) return;
    win32::heapFree(GetAltPictureNameRaw(state));
    ReplaceEntry(Tail().altPictureNames, state, name.empty() ? 0 : HeapCopy(name));
}

// Takes over the handle itself, without a copy; SetStateDib is the variant that leaves the
// caller's picture with the caller.
void CTouchButtonData::SetStateDibRaw(int state, HGLOBAL dib) {
    if (!IsSlot(state)) {
        if (dib) GlobalFree(dib);
        return;
    }
    ReplaceEntry(Tail().pictures, state, dib);
}

void CTouchButtonData::SetStateDib(int state, HGLOBAL dib) {
    if (!IsSlot(state)) return;
    // The copy is made before the old picture is freed, so passing the slot's own handle still
    // works.
    const HGLOBAL copy = dib ? model::CopyDibHandle(dib) : 0;
    if (const HGLOBAL old = GetStateDibHandle(state)) GlobalFree(old);
    ReplaceEntry(Tail().pictures, state, copy);
}

HGLOBAL CTouchButtonData::GetStateDibHandle(int state) const { return Entry(Tail().pictures, state); }

std::string CTouchButtonData::GetStateText(int state) const { return HeapText(Entry(Tail().stateTexts, state)); }

void CTouchButtonData::SetStateText(int state, const std::string& text) {
    if (!IsSlot(state)) return;
    win32::heapFree(Entry(Tail().stateTexts, state));
    ReplaceEntry(Tail().stateTexts, state, text.empty() ? 0 : HeapCopy(text));
}

// The source must be a record of the same kind, because this kind's tail offsets are applied to
// it. The setters below duplicate what they are given, so the source keeps its blocks.
void CTouchButtonData::CopyCommonFromRecord(const sTOUCHREC& source) {
    CTouchCellData::CopyCommonFromRecord(source);
    CopyKindFields(source);
    const model::TouchTailLayout& tail = Tail();
    for (int state = 0; state < tail.slots; ++state) {
        SetStateText(state, HeapText(model::GetTailEntry(source, tail.stateTexts, state)));
        SetPictureName(state, HeapText(model::GetTailEntry(source, tail.pictureNames, state)));
        SetAltPictureName(state, HeapText(model::GetTailEntry(source, tail.altPictureNames, state)));
        SetStateDib(state, model::GetTailEntry(source, tail.pictures, state));
    }
}

void CTouchButtonData::CopyFrom(const CTouchCellData& other) {
    CTouchCellData::CopyFrom(other);
    // The kinds keep their tails at different offsets, for example 406 for a push button and 408
    // for an indicator light, so the tail is copied only between equal kinds.
    if (other.GetKindCode() == KindCode()) CopyCommonFromRecord(other.GetTouchRecord());
}

void CTouchButtonData::CopyRecordOut(sTOUCHREC& target) const {
    // Copies the full size of the kind, not just the common part. It also copies this object's
    // handles, which the lines below replace one by one with duplicates.
    std::memcpy(&target, &GetTouchRecord(), GetRecordSize());
    target.text = DupText(GetTouchRecord().text);
    const model::TouchTailLayout& tail = Tail();
    for (int state = 0; state < tail.slots; ++state) {
        const std::string text = GetStateText(state);
        const std::string name = GetPictureName(state);
        const std::string altName = GetAltPictureName(state);
        model::SetTailEntry(target, tail.stateTexts, state, text.empty() ? 0 : HeapCopy(text));
        model::SetTailEntry(target, tail.pictureNames, state, name.empty() ? 0 : HeapCopy(name));
        model::SetTailEntry(target, tail.altPictureNames, state, altName.empty() ? 0 : HeapCopy(altName));
        // The picture is read through GetStateDib, which asks the state's bitmap object and not
        // the tail entry.
        const HGLOBAL dib = GetStateDib(state);
        model::SetTailEntry(target, tail.pictures, state, dib ? model::CopyDibHandle(dib) : 0);
    }
}

void CTouchButtonData::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    if (image.size() < GetRecordSize()) return;
    auto& target = *reinterpret_cast<sTOUCHREC*>(image.data());
    // A record handed in may already hold a copy (the page list writes one
    // first); its blocks go before the new ones are written. The block is of
    // this kind's size, so it is released by this kind's tail.
    model::FreeTouchButtonRecordOfKind(target, KindCode());
    CopyRecordOut(target);
    CTouchCellData::StoreObjectRecord(image, project, pageNumber);
}

void CTouchButtonData::LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) {
    CTouchCellData::LoadObjectRecord(image, project, pageNumber);
    // Runs after the base load has brought in the record; without a project there is no bitmap
    // table to search.
    if (project) ResolveStateBitmaps(project->bitmapTable);
}

void CTouchButtonData::SerializeTexts(CArchive& ar, UINT arrayOffset, int count) {
    // Local copies in an aligned array, because the record's entries lie at odd offsets. The count
    // must not exceed TOUCHREC_STATES.
    VADDR entries[TOUCHREC_STATES] = {};
    for (int state = 0; state < count; ++state) {
        entries[state] = Entry(arrayOffset, state);
        if (ar.IsLoading()) {
            // Old texts are freed and both copies of the handle nulled before reading, so an
            // exception cannot leave a freed handle in the record.
            win32::heapFree(entries[state]);
            entries[state] = 0;
            ReplaceEntry(arrayOffset, state, 0);
        }
    }
    // Entries read before a damaged one belong to the record, never lost.
    auto keep = [&] {
        if (ar.IsLoading())
            for (int state = 0; state < count; ++state) ReplaceEntry(arrayOffset, state, entries[state]);
    };
    try {
        model::SerializeCharStringArray(entries, count, ar);
    } catch (...) {
        keep();
        throw;
    }
    keep();
}

void CTouchButtonData::SerializePictures(CArchive& ar, int count) {
    HGLOBAL dibs[TOUCHREC_STATES] = {};
    if (ar.IsStoring()) {
        // These handles are borrowed from the bitmap objects and must not be freed here, unlike
        // those made by loading.
        for (int state = 0; state < count; ++state) dibs[state] = GetStateDib(state);
        model::SerializeDibArray(dibs, count, ar);
        return;
    }
    try {
        model::SerializeDibArray(dibs, count, ar);
    } catch (...) {
        // The array started as zeros, so only pictures read before the failure are freed.
        for (HGLOBAL dib : dibs)
            if (dib) GlobalFree(dib);
        throw;
    }
    for (int state = 0; state < count; ++state) {
        CBitmapData* bitmap = GetStateBitmap(state);
        bitmap->FreeDib();
        // The bitmap gets a copy of its own, and the temporary one is freed right after it.
        bitmap->SetDibHandle(dibs[state] ? model::CopyDibHandle(dibs[state]) : 0);
        if (dibs[state]) GlobalFree(dibs[state]);
    }
}

// The order is the file format: common part, kind block, two reserved values, the kind's later
// part, the text, three text arrays and then the pictures. Saving and loading go through the same
// sequence, so a step moved for one must be moved for both.
void CTouchButtonData::Serialize(CArchive& ar) {
    CTouchCellData::Serialize(ar);
    SerializeKindBlock(ar);
    if (ar.IsStoring()) {
        ar << LONG{0} << LONG{0};
    } else {
        LONG reserved[2];
        ar >> reserved[0] >> reserved[1];
    }
    SerializeAfterReserved(ar);
    const int count = ArchivedStateCount();
    VADDR text = GetTouchRecord().text;
    // The old text is freed and nulled in the record first; if the read throws, no stale handle
    // remains.
    if (ar.IsLoading()) GetTouchRecord().text = FreeText(text), text = 0;
    model::SerializeCharString(text, ar);
    GetTouchRecord().text = text;
    const model::TouchTailLayout& tail = Tail();
    SerializeTexts(ar, tail.stateTexts, count);
    SerializeTexts(ar, tail.pictureNames, count);
    SerializeTexts(ar, tail.altPictureNames, count);
    SerializePictures(ar, count);
}

int CTouchButtonData::GetShownStateCount() const {
    const BYTE style = GetTouchRecord().head.subKind;
    // Styles 0 and 3 show a single state unless the panel disables two-colour touch pictures; in
    // the other cases the full state count applies.
    if (!model::CurrentPanelDescription().DisablesTwoColourTouchPictures() && (style == 0 || style == 3)) return 1;
    return GetStateCount();
}

void CTouchButtonData::GetStateNames(std::vector<std::string>& names) const {
    // Clamped, but used only by the last branch: with a count of 3 the ids are 9560, 9561 and
    // 9562. The first two branches add a fixed set of two or four names.
    const int count = model::ClampStateCount(GetStateCount());
    // The comparison relies on the order of the kind codes, in which the panel key and ASCII key
    // come before the push button.
    if (KindCode() <= model::kTouchPushButton) {
        names.push_back(model::LoadModelString(kOffString));
        names.push_back(model::LoadModelString(kOnString));
    } else if (KindCode() == model::kTouchIlluminatedButton) {
        for (UINT id : kIllumStateStrings) names.push_back(model::LoadModelString(id));
    } else {
        for (int state = 0; state < count; ++state)
            names.push_back(model::LoadModelString(kFirstStateString + static_cast<UINT>(state)));
    }
}
