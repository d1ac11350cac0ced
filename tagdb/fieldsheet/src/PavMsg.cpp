#include "fieldsheet/PavMsg.h"

#include <cstring>

#include "fieldsheet/FieldSheetServices.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

LRESULT CPavMsg::SendNotify(HWND sender, HWND receiver) {
    m_block.header.hwndFrom = sender;
    m_block.header.idFrom = sender != nullptr ? static_cast<UINT_PTR>(::GetDlgCtrlID(sender)) : 0;
    m_block.data = GetData();
    if (receiver == nullptr) receiver = fieldsheet::DefaultFieldSheetServices().MainWindow();
    if (receiver == nullptr) return 0;
    return ::SendMessage(receiver, WM_NOTIFY, m_block.header.idFrom, reinterpret_cast<LPARAM>(&m_block));
}

LRESULT CPavMsg::Send(HWND receiver, HWND sender) {
    if (sender == nullptr) sender = fieldsheet::DefaultFieldSheetServices().MainWindow();
    m_block.header.hwndFrom = sender;
    m_block.header.idFrom = sender != nullptr ? static_cast<UINT_PTR>(::GetDlgCtrlID(sender)) : 0;
    m_block.data = GetData();
    if (receiver == nullptr) return 0;
    return ::SendMessage(receiver, m_block.header.code, m_block.header.idFrom, reinterpret_cast<LPARAM>(&m_block));
}

CFieldMsg::CFieldMsg(const CPavMsg::Block* incoming) : CPavMsg(fieldsheet::kFieldChanged) {
    if (incoming != nullptr && incoming->data != nullptr) std::memcpy(m_values, incoming->data, sizeof m_values);
}
