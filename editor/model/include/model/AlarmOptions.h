// CAlarmOptions: the alarm display options of a project, kept by the alarm
// data and copied between its working copies; and CAlarmRecord, one alarm
// with its multi-language text (its other operations belong to the alarm
// data).
#pragma once

#include "CLightMLStringBasic.h"
#include "model/DataChunk.h"
#include "sPROJECT.h"

// The alarm setup record lies at this offset of the root record: byte 0 the
// number of alarm blocks, byte 3 option bits, bytes 4-7 the blocks' handle,
// byte 8 a further option.
#define ALARM_SETUP_OFFSET 454
#define ALARM_POPUP_MODE_OFFSET 421
#define ALARM_POPUP_DELAY_OFFSET 422
// Pop-up modes.
#define ALARM_POPUP_DEFAULT 0
#define ALARM_POPUP_NONE 1
#define ALARM_POPUP_AT_ONCE 2
#define ALARM_POPUP_AFTER_DELAY 3
// Panel models below this level get setup byte 8 = 132.
#define ALARM_LEVEL_WITH_OWN_BYTE8 560
#define ALARM_OLD_MODEL_BYTE8 132

class CAlarmOptions : public CDataChunk {
    DECLARE_DYNAMIC(CAlarmOptions)

public:
    CAlarmOptions() = default;
    ~CAlarmOptions() override = default;

    void CopyOptions(const CAlarmOptions& other);
    void LoadOptions(const sPROJECT& project);
    // Sets and clears only the option bits of setup byte 3 and byte 8, and
    // writes the pop-up mode and delay of the root record.
    void StoreOptions(sPROJECT& project) const;
    // Old panel models (level below 560) take 132 as setup byte 8.
    virtual BOOL AdaptToPanel(int modelLevel);

    BYTE timeDateOff = 0;
    BYTE popupMode = 0;
    // In mode 3 the delay as the time manager's flagged byte (bit 7: seconds
    // in bits 0-6; else tens of milliseconds); 0 in the other modes.
    BYTE popupDelay = 0;
    BYTE setupByte8 = 0;
    BYTE setupBit2 = 0;
    BYTE setupBit3Inverted = 1;
    BYTE setupBit4 = 0;
};

class CAlarmRecord : public CDataChunk {
    DECLARE_DYNAMIC(CAlarmRecord)

public:
    CAlarmRecord() = default;
    explicit CAlarmRecord(const CAlarmRecord& other);
    ~CAlarmRecord() override = default;

    CLightMLStringBasic text;
    CString second;
    WORD value1 = 0;
    WORD value2 = 0;
};
