// CAlarmOptions: the alarm display options of a project, kept by the alarm
// data and copied between its working copies; and CAlarmRecord, one alarm
// with its multi-language text (its other operations belong to the alarm
// data).
#pragma once

#include "CLightMLStringBasic.h"
#include "model/chunks/DataChunk.h"
#include "sPROJECT.h"
#include "modelservices/Geometry.h"
#include "model/alarms/AlarmRecords.h"
#include "model/alarms/AlarmSetView.h"
#include "sDISPLAYREC.h"
#include <string>
#include "pavimomodel_export.h"

class CAlarmGroupData;
namespace model {
class AlarmCanvas;
class PavimoDocServices;
}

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

class PAVIMOMODEL_EXPORT CAlarmOptions : public CDataChunk {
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
    // Automatic scrolling of the alarm list as a flagged time byte; 255:
    // no automatic scrolling (setup byte 8).
    BYTE scrollTime = 0;
    // Alarms listed in the order they came (setup byte 3 bit 2).
    BYTE inOrder = 0;
    // The selected alarm blinks (setup byte 3 bit 3, stored inverted).
    BYTE blinkSelected = 1;
    // 1: the cursor scrolls, 0: the page scrolls (setup byte 3 bit 4).
    BYTE scrollCursor = 0;
};

class PAVIMOMODEL_EXPORT CAlarmRecord : public CDataChunk {
    DECLARE_DYNAMIC(CAlarmRecord)

public:
    CAlarmRecord() = default;
    explicit CAlarmRecord(const CAlarmRecord& other);
    ~CAlarmRecord() override = default;

    CLightMLStringBasic text;
    CString second;
    WORD value1 = 0;
    WORD value2 = 0;

    // The alarm's own operations. `second` holds the class name, `value1`
    // the link page and `value2` the flags (bit 0: link page enabled).
    // `alarms` is the alarm set the record belongs to; null: the document's.
    CString& ClassName() { return second; }
    const CString& ClassName() const { return second; }
    WORD GetLinkPage() const { return value1; }
    void SetLinkPage(WORD page) { value1 = page; }
    BYTE GetFlags() const { return static_cast<BYTE>(value2); }
    void SetFlags(BYTE flags) { value2 = flags; }
    void Assign(const CAlarmRecord& other);
    void LoadFromRecord(const sALARMREC& record, model::AlarmSetView* alarms = nullptr);
    void LoadFromRecord16(const sALARMREC16& record, model::AlarmSetView* alarms = nullptr);
    void StoreToRecord(sALARMREC& record, model::AlarmSetView* alarms = nullptr) const;
    // The 16-byte form a project file carries: the alarm with its class's
    // look, naming the text that its 12-byte record already holds.
    void StoreToRecord16(sALARMREC16& record, WORD textId, model::AlarmSetView* alarms = nullptr) const;
    CString GetLanguageText(int language) const { return text.GetLanguage(language); }
    void PutLanguageText(int language, const CString& value) { text.PutLanguage(language, value); }
    void InsertLanguage(int position, int source) { text.InsertLanguage(position, source); }
    void DeleteLanguage(int index);
    BOOL MoveLanguage(int from, int to, bool after) { return text.MoveLang(from, to, after); }
    void ClearText();
    CAlarmGroupData* GetClass(model::AlarmSetView* alarms = nullptr) const;
    virtual BOOL AdaptToPanel(model::PavimoDocServices* document, const sDISPLAYREC& record, int flag);
    void LimitTextToPanel();
    void SetImageRect(DWORD origin, DWORD size);
    // The text of a language as a 1-bit packed DIB in global memory of the
    // image size; 0 when none can be made.
    HGLOBAL RenderTextImage(int language, model::AlarmSetView* alarms = nullptr) const;
    void DrawAlarmText(model::AlarmCanvas& canvas, const model::Rect& rect, int language, bool render,
                       model::AlarmSetView* alarms = nullptr) const;
    int GetImageBitCount() const;

    virtual CString PutImportText(int language, const CString& exported);
    virtual CString GetExportText(int language) const;
    virtual std::u16string GetExportTextWide(int language) const;
    virtual CString PutImportTextWide(int language, const std::u16string& exported);

    DWORD imageIndex = 0;
    WORD imageX = 0;
    WORD imageY = 0;
    WORD imageWidth = 0;
    WORD imageHeight = 0;
};
