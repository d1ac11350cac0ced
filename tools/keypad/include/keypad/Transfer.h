// Moving the keypad image to the panel: over the panel link through the
// transfer library, which stores it on the panel's memory card as a keyboard
// file, or straight onto a memory card through the card program. Both dialogs
// let the user take a new keyboard number or overwrite a listed keyboard and
// show the field kinds a listed keyboard serves; a third lists the card's
// files through the panel and deletes them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "afxui/CDialog.h"
#include "keypad/CardFiles.h"
#include "win32/types.h"

class CDownMgr;

// The transfer commands of the keypad canvas.
#define ID_DOWNLOAD_PANEL 32781
#define ID_COMM_PARAMETERS 32783
#define ID_CARD_FILES 32788
#define ID_DOWNLOAD_CARD 32790

namespace keypad {

// Keyboard numbers a new keyboard file may take: the panel keeps 1 to 255;
// the card program lists only 1 to 9, so a card keyboard outside them would
// be overwritten unseen by a later new file.
inline constexpr int kLastPanelKeyboard = 255;
inline constexpr int kLastCardKeyboard = 9;

// The smallest number from 1 to last that no keyboard in used has; -1 when
// every one is taken.
int FirstFreeKeyboardNumber(const std::vector<int>& used, int last);

// The field kinds 1 to 4 of a keypad image head as " k k ": a blank, then
// each kind's digit and a blank, in file order; just " " when the head is no
// keypad image (first byte not 1) or names none.
std::string FieldKindsText(std::span<const uint8_t> head);

// The card program's path: value "FullPath" of the machine's key
// "Software\<company>MirSSFDC", read with read access only; empty when the
// key or the value is missing.
std::string ReadCardProgramPath();

// A new empty file with the prefix in the temporary folder; empty on failure.
std::string MakeTempFile(const char* prefix);

// Dialog 3002 over the panel's card file table: the chosen keyboard number.
class CSubtypeDlg : public CDialog {
public:
    explicit CSubtypeDlg(const std::vector<CardFileRecord>& records, CWnd* parent = nullptr);
    int GetNumber() const { return m_number; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnNewFile();
    void OnSelectKeyboard();

    std::vector<CardFileRecord> m_keyboards;  // the table's keyboards, in table order
    int m_savedSelection = -1;
    int m_number = -1;
    DECLARE_MESSAGE_MAP()
};

// Dialog 3002 over the card program's listing; DoModal answers the keyboard
// number, 0 when cancelled.
class CSsfdcCardBurnerDlg : public CDialog {
public:
    explicit CSsfdcCardBurnerDlg(std::string programPath, CWnd* parent = nullptr);
    ~CSsfdcCardBurnerDlg() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    struct Keyboard {
        int number = 0;
        std::string kinds;  // " k k " as FieldKindsText gives it
    };
    // The program's "/kbd" output through a pipe; false when the pipe fails.
    bool readListing(std::string& listing) const;
    std::string uploadKinds(int number) const;
    void applyNewFile();
    void OnNewFile();
    void OnSelectKeyboard();
    void showKinds(const std::string& kinds);

    std::string m_program;
    std::string m_romFile;
    std::vector<Keyboard> m_keyboards;
    int m_savedSelection = -1;
    DECLARE_MESSAGE_MAP()
};

// Dialog 142: the card's code files and keyboards, read through the panel.
class CSSFDCFilesDlg : public CDialog {
public:
    explicit CSSFDCFilesDlg(CDownMgr& manager, CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void load();
    void OnDelete();
    void OnTreeSelChanged(NMHDR*, LRESULT* result);
    // The record of the selected tree item; none for a root or no selection.
    std::optional<std::size_t> selectedRecord() const;
    void updateDelete();

    CDownMgr& m_manager;
    std::vector<CardFileRecord> m_records;
    DECLARE_MESSAGE_MAP()
};

// The transfer state of one keypad canvas: the transfer manager, the ready
// flag and the card program path, with the commands that use them.
class CKeypadTransfer {
public:
    // Builds the keypad image into the file; false when it could not.
    using ImageWriter = std::function<bool(const std::string& path)>;

    explicit CKeypadTransfer(ImageWriter writer);
    ~CKeypadTransfer();
    CKeypadTransfer(const CKeypadTransfer&) = delete;
    CKeypadTransfer& operator=(const CKeypadTransfer&) = delete;

    CDownMgr& Manager() { return *m_manager; }
    bool IsUsed();
    bool CanDownloadToPanel() { return !IsUsed() && m_ready; }
    bool CanDownloadToCard() const { return !m_cardProgram.empty(); }
    const std::string& CardProgram() const { return m_cardProgram; }

    void DownloadToPanel();
    void CommunicationParameters();
    void CardFiles();
    void DownloadToCard();
    // Card writes that ended lose their "burn" file; one that did not run
    // as the card program is reported. True while some still run.
    bool PollCardWrites();

private:
    struct CardWrite {
        HANDLE process = nullptr;
        std::string file;
    };

    ImageWriter m_writer;
    std::unique_ptr<CDownMgr> m_manager;
    bool m_ready = true;
    std::string m_cardProgram;
    std::vector<CardWrite> m_writes;
};

// The file table the panel sent, read from the transfer library's folder;
// none when it cannot be read or is rejected.
std::optional<std::vector<CardFileRecord>> ReadCardFileTable();

}  // namespace keypad
