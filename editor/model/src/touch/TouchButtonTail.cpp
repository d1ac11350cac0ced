/*
 * Knows where each button-like kind keeps its per-state handles and frees them. A table indexed by
 * kind gives the array offsets and the slot count; the entry functions read and write single
 * handles, and FreeTail walks all slots of a record.
 */
#include "model/touch/TouchButtonTail.h"

#include <array>
#include <cstring>

#include "model/touch/TouchKinds.h"
#include "win32/memory.h"

namespace model {
namespace {

// Indexed by kind code, so the rows must stay in that order. Entries are 4 bytes: two slots from
// 295 end at 303, four from 521 end at 537.
constexpr std::array<TouchTailLayout, kTouchIndicatorLight + 1> kTails{{
    {295, 303, 311, 319, 2},  // panel key
    {295, 303, 311, 319, 2},  // ASCII key
    {406, 414, 422, 430, 2},  // push button
    {521, 537, 553, 569, 4},  // illuminated push button
    {291, 757, 773, 789, 4},  // selector switch
    {408, 424, 440, 456, 4},  // indicator light
}};

BYTE* EntryAddress(sTOUCHREC& record, UINT arrayOffset, int state) {
    return reinterpret_cast<BYTE*>(&record) + arrayOffset + static_cast<UINT>(state) * sizeof(VADDR);
}

void FreeTail(sTOUCHREC& record, int kind) {
    // The common text is freed before the layout lookup, so it goes even for a kind without a
    // tail.
    FreeTouchTextBuffer(record);
    const TouchTailLayout* tail = GetTouchTailLayout(kind);
    if (!tail) return;
    for (int state = 0; state < tail->slots; ++state) {
        for (UINT texts : {tail->stateTexts, tail->pictureNames, tail->altPictureNames}) {
            win32::heapFree(GetTailEntry(record, texts, state));
            // The entry is nulled after the free, so a later pass over the record does not meet
            // the old handle.
            SetTailEntry(record, texts, state, 0);
        }
        if (const HGLOBAL picture = GetTailEntry(record, tail->pictures, state)) GlobalFree(picture);
        SetTailEntry(record, tail->pictures, state, 0);
    }
}

}  // namespace

const TouchTailLayout* GetTouchTailLayout(int kind) {
    return kind >= 0 && kind <= kTouchIndicatorLight ? &kTails[static_cast<std::size_t>(kind)] : nullptr;
}

VADDR GetTailEntry(const sTOUCHREC& record, UINT arrayOffset, int state) {
    VADDR value = 0;
    // Copied bytewise because offsets such as 295 are not aligned for a 4-byte value.
    std::memcpy(&value, EntryAddress(const_cast<sTOUCHREC&>(record), arrayOffset, state), sizeof value);
    return value;
}

void SetTailEntry(sTOUCHREC& record, UINT arrayOffset, int state, VADDR value) {
    std::memcpy(EntryAddress(record, arrayOffset, state), &value, sizeof value);
}

void FreePanelKeyRecord(sTOUCHREC& record) { FreeTail(record, kTouchPanelKey); }
void FreeAsciiKeyRecord(sTOUCHREC& record) { FreeTail(record, kTouchAsciiKey); }
void FreePushButtonRecord(sTOUCHREC& record) { FreeTail(record, kTouchPushButton); }
void FreeIllumButtonRecord(sTOUCHREC& record) { FreeTail(record, kTouchIlluminatedButton); }
void FreeSwitchRecord(sTOUCHREC& record) { FreeTail(record, kTouchSelectorSwitch); }
void FreeLightRecord(sTOUCHREC& record) { FreeTail(record, kTouchIndicatorLight); }

bool FreeTouchButtonRecordOfKind(sTOUCHREC& record, int kind) {
    using Routine = void (*)(sTOUCHREC&);
    // Called by kind code, so the order must match the kind codes as in kTails. A code outside the
    // range returns false and frees nothing.
    constexpr Routine kRoutines[] = {FreePanelKeyRecord,    FreeAsciiKeyRecord, FreePushButtonRecord,
                                     FreeIllumButtonRecord, FreeSwitchRecord,   FreeLightRecord};
    if (kind < kTouchPanelKey || kind > kTouchIndicatorLight) return false;
    kRoutines[kind](record);
    return true;
}

}  // namespace model
