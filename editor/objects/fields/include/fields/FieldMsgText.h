// Message fields: the field shows message n while its controller value is
// n, the messages numbered from the record's minimum (the first number) to
// its maximum (the last), at most 1024 of them, each with a text per
// project language. The object draws a row of placeholder characters in the
// panel font, or one message in the field's TrueType font; its sheet has a
// general page, a layout page and a messages page: a list of one-line texts,
// or for TrueType messages a multi-line editor showing one message at a time.
#pragma once

#include <cstdint>
#include <string>

#include "pavimofieldobjects_export.h"
#include "CMLStringVector.h"
#include "controls/CDropEdit.h"
#include "controls/CIndexListCtrl.h"
#include "controls/CProjLangSelectedMsg.h"
#include "controls/CTextToolBarCtrl.h"
#include "fields/FieldOb.h"
#include "fields/FieldPps.h"

class CMsgTextField;
class CLightMLStringBasic;

inline constexpr UINT kMsgTextFieldTool = 32782;
// The messages page tells the sheet which message it shows (the preview
// then draws it).
inline constexpr UINT kFieldIndexChanged = 0x0A03;
inline constexpr int kMaxMessages = 1024;
// The list editor never takes more than this many characters.
inline constexpr int kMessageListTextLimit = 80;
// The general page's width edit takes at most this many characters.
inline constexpr int kMessageFieldMaxWidth = 128;
// The page type by which the controller-side sheet finds a messages page.
inline constexpr unsigned long kMessagesPageType = 4;

#define IDD_FIELD_MSG_GENERAL 423
#define IDD_FIELD_MESSAGES 424
#define IDD_FIELD_MULTILINE_MSG 554
#define IDC_FIELD_READ_ONLY 432
#define IDC_FIELD_READ_WRITE 433
#define IDC_FIELD_ACCESS_CAPTION 6121
#define IDC_FIELD_SIZE_LABEL1 6401
#define IDC_FIELD_SIZE_LABEL2 6402
#define IDC_FIELD_SIZE_LABEL3 6403
#define IDC_FIELD_SIZE_LABEL4 6404
#define IDC_MSG_FIRST 2326
#define IDC_MSG_COUNT 2327
#define IDC_MSG_COUNT_SPIN 2328
#define IDC_MSG_LIST 2329
#define IDC_MSG_TOOLBAR 1219
#define IDC_MSG_EDITOR 3476
#define IDC_MSG_CURRENT 2108
#define IDC_MSG_CURRENT_SPIN 3438
#define ID_MSG_CUT 57635
#define ID_MSG_COPY 57634
#define ID_MSG_PASTE 57637

// The payload of the index notice: the offset of the shown message.
#pragma pack(push, 1)
struct CFieldIndexChangedMsg {
    uint16_t m_nOffset = 0;
};
#pragma pack(pop)
static_assert(sizeof(CFieldIndexChangedMsg) == 2, "a 16-bit offset");

namespace fields {
// last - first + 1 of the record; 1 for a damaged range of 0x7FFFFFFF or more.
int MessageCount(const tagFIELDREC& record);
// A message field whose texts are drawn in TrueType on this panel.
bool IsTrueTypeMessageField(const CObDataChunk* chunk);
}  // namespace fields

class PAVIMOFIELDOBJECTS_EXPORT CFieldMsgTextOb : public CFieldOb {
public:
    using CFieldOb::CFieldOb;
    ~CFieldMsgTextOb() override;

    UINT GetKind() const override { return kMsgTextFieldTool; }
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    // A panel-font field is always one row high.
    void RectFromData() override;
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
    // Each click shows the next message, after the last the first again.
    BOOL OnLButtonDown(UINT flags, int x, int y) override;
    void GetDescription(CString& text) const override;

    void SetPreviewMessage(int index) { m_nPreviewMessage = index; }
    // For the page-image builder: the list and the message it renders.
    void SetPreviewListAndMessage(int list, int message) {
        m_nMessageList = list;
        m_nPreviewMessage = message;
    }
    int GetPreviewMessage() const { return m_nPreviewMessage; }
    const std::string& GetPlaceholderText() const { return m_placeholder; }

private:
    // The text of the preview message in the object's language; empty
    // beyond the messages.
    bool PreviewText(std::string& text) const;
    void DrawTrueTypeText(CDC* dc, const model::Rect* target, const std::string& text, int flags);

    static constexpr char kPlaceholder = 'M';
    std::string m_placeholder;
    HFONT m_hFont = nullptr;
    int m_nPreviewMessage = 0;
    int m_nMessageList = 0;
};

class CFieldMsgTextGenPpg : public CFieldGenPpg {
public:
    explicit CFieldMsgTextGenPpg(CFieldRec* data);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // A panel-font field's texts are cut to its width.
    BOOL OnApply() override;
    void UpdateControls() override;
    void UpdateAccessControls();
    void ShowSizeControls(bool show);

    void OnStyleItemChanged(NMHDR* header, LRESULT* result);
    void OnMessageWidthChanged();
    void OnSigned();
    void OnUnsigned();
    void OnReadWrite();
    void OnReadOnly();

    DECLARE_MESSAGE_MAP()

private:
    void SetAccess(bool readWrite);
    CListCtrl m_styles;
};

// The list of one-line messages (template 424); also the base of the
// multi-line page, whose template 554 it passes.
class PAVIMOFIELDOBJECTS_EXPORT CFieldMessagesPpg : public CPropertyPageExt {
public:
    explicit CFieldMessagesPpg(CMsgTextField* data, UINT templateId = IDD_FIELD_MESSAGES);
    ~CFieldMessagesPpg() override;

    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    unsigned long GetPageType() override { return kMessagesPageType; }

    void LoadMessageTexts(int language);
    BOOL StoreMessageTexts(int language);
    void SetMessageCount(int count, bool reload);
    // The driver's validation, then at most 1024 messages from the first.
    void ClampMessageRange(bool isSigned, LONG& first, LONG& last);
    void NotifyFieldChanged();
    void ReloadFromField();
    void UpdateListFont();
    bool IsTrueTypeField() const;

    void OnCopy();
    void OnPaste();
    void OnUpdatePaste(CCmdUI* ui);
    void OnSpecialCharacters();
    void OnSelectLanguage();
    void OnListItemChanged(NMHDR* header, LRESULT* result);
    void OnCountChanged();
    void OnFirstChanged();
    LRESULT OnProjLangSelected(WPARAM wParam, LPARAM lParam);
    LRESULT OnReload(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommitEdits(WPARAM wParam, LPARAM lParam);

    CIndexListCtrl& GetList() { return m_list; }
    CTextToolBarCtrl& GetTextToolBar() { return m_toolBar; }
    int GetShownLanguage() const { return m_nLanguage; }
    int GetMessageCount() const { return m_nMessageCount; }

    DECLARE_MESSAGE_MAP()

protected:
    tagFIELDREC& Record();
    int WidthInCells() const;
    // The text tool bar over the placeholder with the buttons the page uses.
    void CreateTextToolBar(std::initializer_list<int> buttons);
    // The first message list's texts; null when the field has none.
    CMLStringVector* Messages();
    void GrowMessages(int count);
    std::string ToEditor(const std::string& text) const;
    std::string ToPanel(const std::string& text) const;
    // Forwards a language choice to the sheet, document values cleared.
    void ForwardLanguage(int language);
    void SetTrueTypeFont(HFONT& font, LONG height, int language);
    int ReadInt(UINT id, bool& empty) const;
    void ShowInt(UINT id, LONG value);

    CMsgTextField* m_pData;
    CTextToolBarCtrl m_toolBar;
    fields::FieldDriverLink m_driver;
    HFONT m_hListFont = nullptr;
    HFONT m_hControlFont = nullptr;

private:
    CIndexListCtrl m_list;
    int m_nLanguage = 0;
    int m_nListTextLimit = 0;
    int m_nMessageCount = 1;
    BOOL m_bBusy = FALSE;
    BOOL m_bInitialised = FALSE;
};

// One message at a time in a multi-line editor (template 554), for
// TrueType message fields.
class PAVIMOFIELDOBJECTS_EXPORT CFieldMultilineMsgPpg : public CFieldMessagesPpg {
public:
    explicit CFieldMultilineMsgPpg(CMsgTextField* data);

    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL PreTranslateMessage(MSG* message) override;

    void LoadCurrentMessage();
    void StoreCurrentMessage();
    CString GetMessageText(int language, int index);
    BOOL PutMessageText(int language, int index, const CString& text);
    void SetMessageCount(int count);
    void ReloadFromField();
    void UpdateEditorFont();
    void NotifyIndexChanged(int offset);
    void UpdateCurrentSpinRange();
    void StepCurrentMessage(UINT key);

    // Picked characters go into the editor.
    void OnEditorSpecialCharacters();
    void OnCut();
    void OnCopyText();
    void OnPasteText();
    void OnCountChanged();
    void OnFirstChanged();
    void OnCurrentChanged();
    void OnEditorChanged();
    LRESULT OnProjLangSelected(WPARAM wParam, LPARAM lParam);
    LRESULT OnReload(WPARAM wParam, LPARAM lParam);

    int GetCurrentNumber() const { return m_nCurrentNumber; }
    int GetCurrentOffset() const { return m_nCurrentOffset; }
    int GetShownLanguage() const { return m_nLanguage; }

    DECLARE_MESSAGE_MAP()

private:
    CDropEdit m_editor;
    CString m_strCurrent;
    int m_nLanguage = 0;
    int m_nMessageCount = 1;
    BOOL m_bBusy = FALSE;
    BOOL m_bInitialised = FALSE;
    int m_nCurrentOffset = 0;
    int m_nCurrentNumber = 0;
};

namespace fields {
// The message field sheet on the working copy: 1 (IDOK) when confirmed.
int RunMessageFieldSheet(CWnd* parent, CObDataChunk* copy);
}  // namespace fields
