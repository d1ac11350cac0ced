// "Passwords": the panel's up to eight operator passwords with the panel
// functions each unlocks, automatic login or logout and the pages where it
// allows data entry, and the logout time-out. Works on the caller's copy of
// the project's password set; OK leaves the new set in it.
#pragma once

#include <string>

#include "pavimoprojectdlg_export.h"
#include "afxui/CMaskEdit.h"
#include "afxui/afxwin.h"

class CPasswordData;

class PAVIMOPROJECTDLG_EXPORT CNewPasswordDlg : public CDialog {
public:
    static constexpr int kRows = 8;
    // Columns of a row: the password, the seven rights, the two pages.
    enum Column { kPassword = 0, kConf, kTime, kAck, kPrint, kPage, kAutoLogin, kAutoLogout, kFromPage, kToPage };
    static constexpr int ControlId(int row, int column) { return 500 + 10 * row + column; }

    explicit CNewPasswordDlg(CPasswordData* data, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool hoursFormat() const;
    int pageCount() const;
    std::string rowPassword(int row) const;
    void fillRow(int row);
    void clearRow(int row);
    void enableRow(int row, bool enable);
    void onPasswordChanged(int row);
    void takeBackFifthDigit(int row, const std::string& text);
    void onAutoLoginClicked(int row);
    void onAutoLogoutClicked(int row);
    void onPageLeft(int row, int column);
    void onTimeoutMaskChanged();
    void showTimeout(int seconds);
    // 0 when the rows may be stored, else the message of the last row that may not.
    UINT checkRows() const;
    UINT checkTimeout() const;
    int typedTimeout() const;
    void storeRows();
    void showMessage(UINT id) const;

    CPasswordData* m_pData;
    CMaskEdit m_maskEdit;
    bool m_bUpdating = false;
};
