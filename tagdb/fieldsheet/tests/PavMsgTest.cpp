// The two ways a notification message reaches its receiver: WM_NOTIFY with
// the header, or the message its code names.
#include <gtest/gtest.h>

#include <vector>

#include "fieldsheet/PavMsg.h"
#include "win32ui/window.h"

namespace {

// Sends one message through SendNotify and one through Send and compares what a real window
// receives. Receiver copies the header and the payload into the received list while the message is
// being handled, and the test reads the list afterwards. Both windows are of the same class, but
// only the receiver is sent to.
struct Received {
    UINT message;
    WPARAM wParam;
    NMHDR header;
    DWORD payload;
};
std::vector<Received> received;

LRESULT CALLBACK Receiver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that the system sends while the windows are created fall below WM_USER and go to
    // the default procedure, so they are not recorded.
    if (message == WM_NOTIFY || message >= WM_USER) {
        const auto* block = reinterpret_cast<const CPavMsg::Block*>(lParam);
        received.push_back({message, wParam, block->header, *static_cast<const DWORD*>(block->data)});
        // An arbitrary answer that the test expects back as the result of both ways of sending.
        return 77;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class NumberMsg : public CPavMsg {
public:
    explicit NumberMsg(UINT code) : CPavMsg(code) {}
    void* GetData() override { return &m_dwNumber; }
    DWORD m_dwNumber = 4711;
};

TEST(PavMsgTest, SendNotifyAndSendFillTheHeaderAndReachTheReceiver) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &Receiver;
    windowClass.lpszClassName = "PavMsgReceiver";
    RegisterClass(&windowClass);
    const HWND receiver = CreateWindowEx(0, "PavMsgReceiver", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    // For a child window the menu argument is the control id, here 1234.
    const HWND sender = CreateWindowEx(0, "PavMsgReceiver", "", WS_CHILD, 0, 0, 10, 10, receiver,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1234)), nullptr, nullptr);
    ASSERT_NE(sender, nullptr);

    NumberMsg notice(0x0A01);
    // The arguments are in opposite order: SendNotify takes the sender first, Send the receiver.
    EXPECT_EQ(notice.SendNotify(sender, receiver), 77);
    NumberMsg message(WM_USER + 0x72);
    EXPECT_EQ(message.Send(receiver, sender), 77);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, UINT(WM_NOTIFY)) << "SendNotify sends WM_NOTIFY";
    EXPECT_EQ(received[0].header.code, 0x0A01u);
    EXPECT_EQ(received[1].message, UINT(WM_USER + 0x72)) << "Send sends the message its code names";
    for (const Received& r : received) {
        EXPECT_EQ(r.wParam, 1234u) << "wParam is the sender's control id";
        EXPECT_EQ(r.header.hwndFrom, sender);
        EXPECT_EQ(r.header.idFrom, 1234u);
        EXPECT_EQ(r.payload, 4711u);
    }
    // Without a receiver and without a main window nothing is sent.
    EXPECT_EQ(message.Send(nullptr, sender), 0);
    EXPECT_EQ(received.size(), 2u);
    // Destroys the sender as well, since it is a child of the receiver.
    DestroyWindow(receiver);
}

}  // namespace
