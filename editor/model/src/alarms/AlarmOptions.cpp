/*
 * Carries the alarm display options between editor fields and fixed bytes of the project image.
 * Loading turns single bits into 0 or 1 and copies whole bytes; storing reverses this on the same
 * offsets, so the two methods have to change together. The popup delay counts in one popup mode
 * only and is 0 in the others.
 */
#include "model/alarms/AlarmOptions.h"

IMPLEMENT_DYNAMIC(CAlarmOptions, CDataChunk)
IMPLEMENT_DYNAMIC(CAlarmRecord, CDataChunk)

namespace {

constexpr BYTE kTimeDateOff = 0x01;
constexpr BYTE kBit2 = 0x04;
constexpr BYTE kBit3 = 0x08;
constexpr BYTE kBit4 = 0x10;

const BYTE* RootBytes(const sPROJECT& project) { return reinterpret_cast<const BYTE*>(&project); }
BYTE* RootBytes(sPROJECT& project) { return reinterpret_cast<BYTE*>(&project); }

BYTE SetBits(BYTE value, BYTE bits, bool on) { return static_cast<BYTE>(on ? value | bits : value & ~bits); }

}  // namespace

void CAlarmOptions::CopyOptions(const CAlarmOptions& other) {
    timeDateOff = other.timeDateOff;
    popupMode = other.popupMode;
    popupDelay = other.popupDelay;
    scrollTime = other.scrollTime;
    inOrder = other.inOrder;
    blinkSelected = other.blinkSelected;
    scrollCursor = other.scrollCursor;
}

void CAlarmOptions::LoadOptions(const sPROJECT& project) {
    const BYTE* setup = RootBytes(project) + ALARM_SETUP_OFFSET;
    timeDateOff = (setup[3] & kTimeDateOff) ? 1 : 0;
    inOrder = (setup[3] & kBit2) ? 1 : 0;
    // This bit has the opposite sense: set means no blinking, so 0x08 loads as 0 and StoreOptions
    // sets it when the field is 0.
    blinkSelected = (setup[3] & kBit3) ? 0 : 1;
    scrollCursor = (setup[3] & kBit4) ? 1 : 0;
    scrollTime = setup[8];
    popupMode = RootBytes(project)[ALARM_POPUP_MODE_OFFSET];
    popupDelay = popupMode == ALARM_POPUP_AFTER_DELAY ? RootBytes(project)[ALARM_POPUP_DELAY_OFFSET] : 0;
}

void CAlarmOptions::StoreOptions(sPROJECT& project) const {
    BYTE* setup = RootBytes(project) + ALARM_SETUP_OFFSET;
    // Starts from the byte already in the image, so bits outside the four masks survive the store.
    BYTE bits = setup[3];
    bits = SetBits(bits, kTimeDateOff, timeDateOff != 0);
    bits = SetBits(bits, kBit2, inOrder != 0);
    bits = SetBits(bits, kBit3, blinkSelected == 0);
    bits = SetBits(bits, kBit4, scrollCursor != 0);
    setup[3] = bits;
    setup[8] = scrollTime;
    RootBytes(project)[ALARM_POPUP_MODE_OFFSET] = popupMode;
    RootBytes(project)[ALARM_POPUP_DELAY_OFFSET] = popupMode == ALARM_POPUP_AFTER_DELAY ? popupDelay : 0;
}

BOOL CAlarmOptions::AdaptToPanel(int modelLevel) {
    // Levels below the limit take a fixed value here, replacing what was loaded or set.
    if (modelLevel < ALARM_LEVEL_WITH_OWN_BYTE8) scrollTime = ALARM_OLD_MODEL_BYTE8;
    return TRUE;
}

CAlarmRecord::CAlarmRecord(const CAlarmRecord& other)
    : CDataChunk(other), text(other.text), second(other.second), value1(other.value1), value2(other.value2) {}
