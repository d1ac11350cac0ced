// The notification messages between the field pages, their sheet and the
// sheet's owner. A message is a header laid out as the window layer's
// notification header (sender window, its control id, the code) followed by
// the address of its payload; receivers read that block from the WM_NOTIFY
// parameter and never the object around it.
#pragma once

#include "fieldsheet_export.h"
#include "win32/types.h"
#include "win32ui/controls.h"

namespace fieldsheet {

// The field's reference changed (payload: one 32-bit value, 1 when the
// address or tag changed). Also sent as a plain message to every window of
// the sheet once a new record is attached.
inline constexpr UINT kFieldChanged = 0x0A01;
// Sent as a plain message to every window of the sheet before a new record
// is attached.
inline constexpr UINT kFieldDetaching = 0x0A02;
inline constexpr UINT kFieldSigned = 0x0A03;
inline constexpr UINT kFieldUnsigned = 0x0A04;

}  // namespace fieldsheet

class FIELDSHEET_EXPORT CPavMsg {
public:
    // What WM_NOTIFY carries in its lParam.
    struct Block {
        NMHDR header;
        void* data;
    };

    explicit CPavMsg(UINT code) { m_block.header.code = code; }
    CPavMsg(const CPavMsg&) = delete;
    CPavMsg& operator=(const CPavMsg&) = delete;

    virtual void* GetData() { return nullptr; }
    virtual ~CPavMsg() = default;

    // Fills the header (sender, its control id, the payload address) and
    // sends WM_NOTIFY to the receiver, or to the main window without one.
    LRESULT SendNotify(HWND sender, HWND receiver);
    // Fills the header as SendNotify does (the sender is the main window
    // when none is given) and sends the message whose id stands in the code
    // field to the receiver: wParam the sender's control id, lParam the
    // block. 0 without a receiver.
    LRESULT Send(HWND receiver, HWND sender);

    const Block& GetBlock() const { return m_block; }

protected:
    Block m_block{};
};

// A page's change report: one value, 1 when the address or tag changed. A
// zero word follows it, so that a relay that copies two values (as the
// plug-ins' own reports carry) never reads past the payload.
class CFieldChangedMsg : public CPavMsg {
public:
    explicit CFieldChangedMsg(DWORD changed) : CPavMsg(fieldsheet::kFieldChanged), m_values{changed, 0} {}
    void* GetData() override { return m_values; }

private:
    DWORD m_values[2];
};

// A change relayed upward: the two 32-bit values of the incoming payload.
class CFieldMsg : public CPavMsg {
public:
    // The payload of a received block; zeros when it has none.
    explicit CFieldMsg(const CPavMsg::Block* incoming);
    void* GetData() override { return m_values; }

private:
    DWORD m_values[2] = {0, 0};
};
