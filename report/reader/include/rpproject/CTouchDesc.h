// One touch object or page object of a page as the report editor and the
// page drawers see it. The descriptor keeps its own copy of the packed
// record, so converting a page object's header never touches the image.
#pragma once

#include <cstddef>
#include <vector>

#include "rpproject_export.h"
#include "afx/CObject.h"
#include "afx/CString.h"
#include "afxui/Gdi.h"
#include "rpproject/PackedImageView.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

class CPLCData;
class CProject;

enum trReferenceType { TR_X_AXIS_MIN = 0, TR_X_AXIS_MAX = 1, TR_Y_AXIS_MIN = 2, TR_Y_AXIS_MAX = 3 };
enum trBufferReferenceType {
    TRB_CONTROL_SOURCE = 0,
    TRB_START = 1,
    TRB_CLEAR = 2,
    TRB_STOP = 3,
    TRB_SAMPLING = 4
};
enum trScrollType { TR_SCROLL_CYCLICAL = 0, TR_SCROLL_EVENT_DRIVEN = 1, TR_SCROLL_SAMPLED_ON_PLC = 2 };
enum tbShowItems { TB_SECONDS = 0, TB_MINUTES = 1, TB_HOURS = 2, TB_DAYS = 3, TB_MONTHS = 4, TB_YEARS = 5 };

class RPPROJECT_EXPORT CTouchDesc : public CObject {
public:
    CTouchDesc() = default;

    // Plain touch cell (no record): 1-based inclusive rows and columns.
    WORD topRow = 0;
    WORD bottomRow = 0;
    WORD leftColumn = 0;
    WORD rightColumn = 0;
    WORD keyCode = 0;        // low byte key number, high byte 0 function, 1 ASCII, 2 macro
    WORD attributes = 0;     // bit 0 reverse, bit 1 highlight, bit 2 blink
    WORD pictureString = 0;  // project string of the cell's picture name
    BYTE touchKind = 0;
    BYTE pixelPlacement = 0;

    // Copies `size` bytes of a packed record (zero-filled up to `copySize`
    // when that is larger); the kind is taken from its first byte.
    void SetRecord(const BYTE* bytes, std::size_t size, std::size_t copySize = 0);
    bool HasRecord() const { return !record_.empty(); }
    const std::vector<BYTE>& Record() const { return record_; }
    std::vector<BYTE>& Record() { return record_; }

    void SetConversionRules(CPLCData* plcData, CProject* project, int protocol, uPLCSETUP* setup);
    void SetFromObjectDescription();
    bool IsNewVersion4Object() const;

    CPoint GetPosition(int cellWidth, int cellHeight) const;
    CSize GetSize(int cellWidth, int cellHeight) const;

    CString GetType() const;
    CString GetStyle() const;
    bool IsCustom() const;
    CString IsTransparent() const;
    bool ButtonTransparency(bool asked) const;
    int TextTransparency() const;
    CString GetGenericButtonFunction() const;
    bool IsMacroAttached() const;
    int GetMacroKey() const;
    CString GetLabel(int line) const;
    // The text a record field points to (empty for none or a dangling pointer).
    CString TextAt(std::size_t offset) const { return pointedText(offset); }
    WORD GetFgColor() const;
    WORD GetBgColor() const;
    WORD GetVertAlignment() const;
    WORD GetHorzAlignment() const;
    bool IsFixedFont() const;
    CString GetFontName() const;
    CString GetBehaviour() const;
    CString GetCustomBitmapName(int index, CProject* project) const;
    CString GetIllumPushCustomBitmap(int index) const;
    CString GetSwitchCustomBitmap(int index) const;
    int GetSwitchPositions() const;
    CString GetSwitchLabel(int position) const;

    int GetButtonReference(uPLCADR& address) const;
    bool GetLightReference(uPLCADR& address) const;
    bool GetSwitchReference(uPLCADR& address, int position) const;
    CString GetButtonReferenceStr() const;
    CString GetLightReferenceStr() const;
    CString GetSwitchReferenceStr(int position) const;
    CString GetMeterInstrumentReferenceStr() const;
    CString GetTrendReferenceStr(trReferenceType type, int curve, bool& isAddress) const;
    CString GetTrendBufferReferenceStr(trBufferReferenceType type, bool& isAddress, bool unused) const;
    trScrollType GetScrollType(CString& text) const;
    CString GetInitMaxXValue() const;
    CString GetXStepValue() const;
    CString GetTrendBufferStartTime() const { return CString(); }
    CString getTrendBufferType() const;
    unsigned getTrendBufferSize() const;
    CString getScalingRule() const;

    CString GetCycleRefreshState() const;
    bool IsStaticAttributes() const;
    CString GetStaticAttributes() const;
    CString IsBlinked() const;
    CString IsReverse() const;
    CString IsHighlight() const;

    CString GetTimeBoxAMPM() const;
    CString GetTimeBoxShow(tbShowItems item) const;
    CString GetTimeBoxPlacement() const;
    CString GetTimeBoxRef() const;

private:
    rpproject::BlockView view() const { return rpproject::BlockView(record_); }
    bool isKind(int kind) const { return HasRecord() && record_[0] == kind; }
    CString pointedText(std::size_t offset) const;
    uPLCADR addressAt(std::size_t offset) const;
    CString addressText(std::size_t offset) const;
    CString addressText(const uPLCADR& address) const;

    std::vector<BYTE> record_;
    CPLCData* plcData_ = nullptr;
    CProject* project_ = nullptr;
    int protocol_ = 0;
    uPLCSETUP* setup_ = nullptr;
};
