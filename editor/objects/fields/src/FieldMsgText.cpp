// The message field object, its general page and its sheet.
#include "fields/FieldMsgText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CLightMLStringBasic.h"
#include "fields/FieldPanel.h"
#include "FieldsModule.h"
#include "afxui/ResourceChain.h"
#include "model/fields/FieldRecord.h"
#include "objbase/ObAttribPpg.h"
#include "model/fields/MsgString.h"
#include "model/fields/MsgTextField.h"
#include "model/chunks/LanguageFont.h"
#include "fields/resource.h"
#include "win32/memory.h"

namespace {

template <class Handle>
HGDIOBJ Gdi(Handle handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}

// The drawMode value for which DrawTrueTypeText fills the rectangle with the chunk's background
// colour. With other values it draws the text transparently over what is already there.
constexpr BYTE kFilled = 2;
// Flags A: bit 0 the reference table is in use, bit 1 limits of an indexed field.
constexpr BYTE kTableBit = 0x01;
// While this bit is set, UpdateAccessControls disables both access buttons but leaves the stored
// access bit as it is.
constexpr BYTE kIndexedLimits = 0x02;
// Bit 0 of display.access. A clear bit means read-only.
constexpr BYTE kReadWrite = 0x01;
// How the TrueType message is laid into its rectangle.
// The last line is shown only when it fits whole, as an edit control does.
constexpr UINT kEditControlLayout = 0x2000;
// DT_NOPREFIX keeps an ampersand in a message as a plain character instead of underlining the next
// one.
constexpr UINT kMessageTextFormat = DT_WORDBREAK | DT_NOPREFIX | kEditControlLayout;
// 0x10 for the word break, 0x800 for no prefix and 0x2000 for the edit control layout add up to
// 0x2810.
static_assert(kMessageTextFormat == 0x2810);

RECT ToRect(const model::Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

}  // namespace

namespace fields {

// Counts the message numbers of an inclusive range, so 0 to 7 gives 8. The subtraction is
// unsigned: a reversed range such as 5 to 3 wraps to 0xFFFFFFFE and counts as 1. The largest span
// let through is 0x7FFFFFFE, so adding 1 can't overflow the int, and the result is at least 1.
int MessageCount(const tagFIELDREC& record) {
    const DWORD span = record.display.maximum - record.display.minimum;
    if (span >= 0x7FFFFFFFu) return 1;
    return static_cast<int>(span) + 1;
}

// Decides between the two ways of drawing a message field, and RectFromData and Draw must agree on
// it. A null chunk fails the cast, so GetFontKind isn't reached through a null pointer.
bool IsTrueTypeMessageField(const CObDataChunk* chunk) {
    return PanelShowsTrueTypeText() && dynamic_cast<const CTTFMsgTextField*>(chunk) &&
           chunk->GetFontKind() != CHUNK_FONT_PANEL;
}

}  // namespace fields

// ---- the object ---------------------------------------------------------------------

CFieldMsgTextOb::~CFieldMsgTextOb() {
    // The font outlives each drawing: DrawTrueTypeText leaves its last one here, already
    // deselected from the DC.
    if (m_hFont) ::DeleteObject(Gdi(m_hFont));
}

// Prepares a panel-font field for Draw: it builds the placeholder row and forces the field to one
// row of cells. A TrueType field keeps the rectangle of the base class and needs no placeholder.
void CFieldMsgTextOb::RectFromData() {
    CFieldOb::RectFromData();
    CFieldRec* field = GetField();
    if (!field || fields::IsTrueTypeMessageField(field)) return;
    const model::Size cells = field->GetSizeInCells();
    // The clamp comes before the cast because a negative width turned into size_t would ask for a
    // huge string.
    m_placeholder.assign(static_cast<std::size_t>(std::clamp<LONG>(cells.cx, 0, 255)), kPlaceholder);
    if (cells.cy > 0 && cells.cy != 1) {
        // The base class runs again because its first pass saw the old number of rows.
        field->SetSizeInCells({cells.cx, 1});
        CFieldOb::RectFromData();
    }
}

// False means there is nothing to preview, and Draw then paints nothing at all. True with an empty
// text still gets its background and edge marks, so the two cases must stay apart.
bool CFieldMsgTextOb::PreviewText(std::string& text) const {
    const auto* field = dynamic_cast<const CMsgTextField*>(m_pChunk);
    if (!field) return false;
    const auto& lists = field->GetMessageLists();
    if (m_nMessageList < 0 || m_nMessageList >= static_cast<int>(lists.size()) || !lists[m_nMessageList]) return false;
    const CMLStringVector& messages = lists[m_nMessageList]->GetStringVector();
    if (messages.empty()) return false;
    text.clear();
    // A message number beyond the texts shows an empty message.
    if (m_nPreviewMessage >= 0 && m_nPreviewMessage < static_cast<int>(messages.size()) && messages[m_nPreviewMessage])
        text = messages[m_nPreviewMessage]->GetLanguage(m_nLanguage).GetString();
    return true;
}

void CFieldMsgTextOb::Draw(CDC* dc, const model::Rect* target, int flags) {
    CFieldRec* field = GetField();
    if (!dc || !field || !field->GetFieldRecord()) return;
    if (fields::IsTrueTypeMessageField(field)) {
        std::string text;
        if (!PreviewText(text)) return;
        DrawTrueTypeText(dc, target, text, flags);
        // The marks belong to plain drawing. Any other flags value, such as the inverted drawing
        // of flag 1, goes without them.
        if (flags == 0 && GetCropMarks()) {
            DrawEdgeMarks(dc, target);
            DrawDottedFrame(dc, target);
        }
        return;
    }
    // The placeholder dates from the last RectFromData, while the width is read now. If the field
    // has since shrunk from 10 to 6 cells, 6 characters are drawn; if it has grown, substr stops
    // at the end of the placeholder.
    const int width = std::max<int>(field->GetSizeInCells().cx, 0);
    fields::DrawPanelFieldText(*this, dc, target, flags, m_placeholder.substr(0, static_cast<std::size_t>(width)));
}

// Draws one message word-wrapped into the target, or into the object's own rectangle without one.
// Flag 1 gives white text on black in place of the field's colours. The text colour, background
// colour, background mode and font of the DC are put back at the end, so a new early return must
// come before the first change.
void CFieldMsgTextOb::DrawTrueTypeText(CDC* dc, const model::Rect* target, const std::string& text, int flags) {
    auto* field = dynamic_cast<CTTFMsgTextField*>(m_pChunk);
    if (!field || !fields::IsTrueTypeMessageField(field)) return;
    const HDC hdc = *dc;
    RECT r = ToRect(target ? *target : GetRect());
    const COLORREF oldText = ::GetTextColor(hdc), oldBack = ::GetBkColor(hdc);
    const int oldMode = ::GetBkMode(hdc);
    if (flags == 1) {
        ::FillRect(hdc, &r, reinterpret_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::SetTextColor(hdc, RGB(255, 255, 255));
        ::SetBkColor(hdc, RGB(0, 0, 0));
    } else {
        ::SetTextColor(hdc, fields::TextColour(*field));
        ::SetBkMode(hdc, OPAQUE);
        // ExtTextOut with ETO_OPAQUE and no characters fills the rectangle with the current
        // background colour, so no brush has to be made and deleted.
        if (field->GetRecord()->drawMode == kFilled) {
            ::SetBkColor(hdc, fields::BackgroundColour(*field));
            ::ExtTextOut(hdc, r.left, r.top, ETO_OPAQUE, &r, "", 0, nullptr);
        } else {
            ::SetBkColor(hdc, fields::DisplayColour(PANEL_SCREEN_BACKGROUND));
            ::SetBkMode(hdc, TRANSPARENT);
        }
    }
    // A field of the project's fonts shows each language in its own face.
    model::LogFontBytes bytes{};
    // The field's own font goes in first, and LanguageLogFont then derives the one for m_nLanguage
    // from it. The static_assert below guards the memcpy: both layouts must have the same size.
    field->GetLogFont(bytes.data());
    bytes = model::LanguageLogFont(bytes, field->GetFontKind(), m_nLanguage);
    LOGFONT logFont{};
    static_assert(sizeof logFont == TTF_LOGFONT_SIZE);
    std::memcpy(&logFont, bytes.data(), sizeof logFont);
    // Ends the face name even if the stored bytes fill the whole array. Taking sizeof as an index
    // holds for the char face name of the ANSI LOGFONT.
    logFont.lfFaceName[sizeof logFont.lfFaceName - 1] = 0;
    // The former font can go because the drawing that made it selected the old font back. GDI
    // objects must not be deleted while selected into a DC.
    if (m_hFont) ::DeleteObject(Gdi(m_hFont));
    m_hFont = ::CreateFontIndirect(&logFont);
    // If no font could be made, the text is drawn in whatever font the DC holds, and there is
    // nothing to restore.
    HGDIOBJ oldFont = m_hFont ? ::SelectObject(hdc, Gdi(m_hFont)) : nullptr;
    ::DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r, kMessageTextFormat);
    if (oldFont) ::SelectObject(hdc, oldFont);
    ::SetTextColor(hdc, oldText);
    ::SetBkColor(hdc, oldBack);
    ::SetBkMode(hdc, oldMode);
}

// Each click steps the preview to the next message number. With a count of 3 the numbers run 0, 1,
// 2 and then 0 again. The test also brings back a number left too high after the range has shrunk.
// The count comes from the record's limits, not from the texts, so PreviewText has to cope with
// numbers that have no text.
BOOL CFieldMsgTextOb::OnLButtonDown(UINT, int, int) {
    const CFieldRec* field = GetField();
    if (!field || !field->GetFieldRecord()) return TRUE;
    const int count = fields::MessageCount(*field->GetFieldRecord());
    ++m_nPreviewMessage;
    if (m_nPreviewMessage >= count || m_nPreviewMessage < 0) m_nPreviewMessage = 0;
    return TRUE;
}

void CFieldMsgTextOb::GetDescription(CString& text) const {
    text = fields::FieldDescription(GetField(), IDS_MSG_DESCRIPTION);
}

int CFieldMsgTextOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    return fields::RunMessageFieldSheet(parent, copy);
}

// ---- the general page ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFieldMsgTextGenPpg, CFieldGenPpg)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_FIELD_STYLE_LIST, OnStyleItemChanged)
    ON_EN_CHANGE(IDC_FIELD_WIDTH, OnMessageWidthChanged)
    ON_BN_CLICKED(IDC_FIELD_UNSIGNED, OnUnsigned)
    ON_BN_CLICKED(IDC_FIELD_SIGNED, OnSigned)
    ON_BN_CLICKED(IDC_FIELD_READ_WRITE, OnReadWrite)
    ON_BN_CLICKED(IDC_FIELD_READ_ONLY, OnReadOnly)
END_MESSAGE_MAP()

CFieldMsgTextGenPpg::CFieldMsgTextGenPpg(CFieldRec* data) : CFieldGenPpg(data, IDD_FIELD_MSG_GENERAL) {}

BOOL CFieldMsgTextGenPpg::OnInitDialog() {
    // Filling the controls can raise the same notifications as the user's input. The flag keeps
    // handlers such as OnStyleItemChanged from writing to the record until the page is set up.
    m_bBusy = TRUE;
    CFieldGenPpg::OnInitDialog();
    FillStyleList(m_styles, {"Message;0"}, IDB_STYLE_MESSAGE, 1);
    // The one style stands for the message field type.
    if (m_styles.GetItemCount() > 0) m_styles.SetItemData(0, model::kDisplayMessage);
    // This must follow SetItemData, since the item data is the value that stands for a style, here
    // and in OnStyleItemChanged.
    SelectStyleValue(m_styles, Record().display.displayType);
    UpdateControls();
    ShowSizeControls(m_pData->GetFontKind() == CHUNK_FONT_PANEL);
    m_bBusy = FALSE;
    return TRUE;
}

// The font kind may have changed on another page since this one was last shown, so the size
// controls are decided anew on each activation.
BOOL CFieldMsgTextGenPpg::OnSetActive() {
    ShowSizeControls(m_pData->GetFontKind() == CHUNK_FONT_PANEL);
    return CFieldGenPpg::OnSetActive();
}

void CFieldMsgTextGenPpg::ShowSizeControls(bool show) {
    for (UINT id : {IDC_FIELD_WIDTH, IDC_FIELD_HEIGHT, IDC_FIELD_SIZE_LABEL4, IDC_FIELD_SIZE_LABEL1,
                    IDC_FIELD_SIZE_LABEL2, IDC_FIELD_SIZE_LABEL3})
        ShowDlgItem(id, show ? SW_SHOW : SW_HIDE);
}

// The access controls come last, so the states set there are the ones that stand.
void CFieldMsgTextGenPpg::UpdateControls() {
    SelectReferenceRadio();
    CFieldGenPpg::UpdateControls();
    UpdateAccessControls();
}

// Enables the read/write choice if the driver supports it for this address and no indexed limits
// are in use. This also corrects the record, so merely refreshing the page can change a field to
// read-only.
void CFieldMsgTextGenPpg::UpdateAccessControls() {
    tagFIELDREC& record = Record();
    const bool indexedLimits = (record.indexFlags & kIndexedLimits) != 0;
    const bool possible = m_driver.Driver().IsReadWriteSupported(m_driver.Setup(), record.display.displayType,
                                                                 &record.address, record.fieldClass) != 0 &&
                          !indexedLimits;
    EnableDlgItem(IDC_FIELD_READ_WRITE, possible);
    EnableDlgItem(IDC_FIELD_READ_ONLY, possible);
    // The bit is cleared when the driver refuses writing. With indexed limits the buttons are
    // disabled too, but the stored choice is kept and still shown.
    if (!possible && !indexedLimits) record.display.access &= static_cast<BYTE>(~kReadWrite);
    const bool readWrite = (record.display.access & kReadWrite) != 0;
    CheckDlgButton(IDC_FIELD_READ_WRITE, readWrite ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FIELD_READ_ONLY, readWrite ? BST_UNCHECKED : BST_CHECKED);
    const CString captions = fields::OwnString(IDS_ACCESS_CAPTIONS);
    // One resource string holds both captions. For "A;B" the split is at 1: a field without a
    // reference table gets "A", one with a table gets "B". Without a semicolon the whole string
    // serves both.
    const int split = captions.Find(';');
    const bool table = (record.indexFlags & kTableBit) != 0;
    const CString caption = split < 0 ? captions : table ? captions.Mid(split + 1) : captions.Left(split);
    SetDlgItemText(IDC_FIELD_ACCESS_CAPTION, caption.GetString());
}

// Sets the access of the field and of its extra records alike, then refreshes the page. Calls made
// while the page is being filled are ignored.
void CFieldMsgTextGenPpg::SetAccess(bool readWrite) {
    if (m_bBusy) return;
    tagFIELDREC& record = Record();
    // Only bit 0 changes: an access byte of 0x05 becomes 0x04 for read-only, and 0x04 becomes 0x05
    // for read/write.
    const auto apply = [readWrite](tagFIELDREC& r) {
        r.display.access = static_cast<BYTE>(readWrite ? (r.display.access | kReadWrite) : (r.display.access & ~kReadWrite));
    };
    apply(record);
    if (record.extraRecords && record.extraCount) {
        const std::size_t size = std::size_t{record.extraCount} * sizeof(tagFIELDREC);
        const auto bytes = win32::resolve(record.extraRecords, size);
        // The block must hold all the records it claims. A shorter one is left untouched rather
        // than changed in part.
        if (bytes.size() >= size)
            for (WORD i = 0; i < record.extraCount; ++i) {
                tagFIELDREC entry;
                // Each entry is copied out and back because the block is plain bytes, which need
                // not be aligned for the record type.
                std::memcpy(&entry, bytes.data() + i * sizeof(tagFIELDREC), sizeof entry);
                apply(entry);
                std::memcpy(bytes.data() + i * sizeof(tagFIELDREC), &entry, sizeof entry);
            }
    }
    UpdateControls();
}

void CFieldMsgTextGenPpg::OnReadWrite() { SetAccess(true); }
void CFieldMsgTextGenPpg::OnReadOnly() { SetAccess(false); }
void CFieldMsgTextGenPpg::OnSigned() { OnSignedBit(); }
void CFieldMsgTextGenPpg::OnUnsigned() { OnUnsignedBit(); }

void CFieldMsgTextGenPpg::OnStyleItemChanged(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // The list reports every change of item state, the loss of selection included. Only a newly
    // selected item goes on.
    if (m_bBusy || !change || !(change->uNewState & LVIS_SELECTED)) return;
    const auto value = static_cast<BYTE>(m_styles.GetItemData(change->iItem));
    if (value == Record().display.displayType) return;
    Record().display.displayType = value;
    NotifyFieldChanged();
}

void CFieldMsgTextGenPpg::OnMessageWidthChanged() {
    if (!m_bBusy) {
        CString text;
        GetDlgItemText(IDC_FIELD_WIDTH, text);
        text.TrimRight();
        if (!text.IsEmpty() && std::atoi(text.GetString()) > kMessageFieldMaxWidth) {
            // SetDlgItemInt raises EN_CHANGE and re-enters this handler before it returns. The
            // flag makes the inner call skip the limit check.
            m_bBusy = TRUE;
            SetDlgItemInt(IDC_FIELD_WIDTH, kMessageFieldMaxWidth, FALSE);
            m_bBusy = FALSE;
        }
    }
    OnWidthChanged();
}

// Cuts the texts of the first message list to the field's width before the base class applies the
// page. With a width of 10, a text of 14 characters keeps its first 10, in each project language.
// A field of another kind code keeps its texts whole.
BOOL CFieldMsgTextGenPpg::OnApply() {
    auto* field = dynamic_cast<CMsgTextField*>(m_pData);
    if (field && field->GetKindCode() == MSG_FIELD_KIND && !field->GetMessageLists().empty() &&
        field->GetMessageLists().front()) {
        const int width = std::max<int>(field->GetSizeInCells().cx, 0);
        const int languages = model::ProjectLanguageCount();
        for (CLightMLStringBasic* message : field->GetMessageLists().front()->GetStringVector()) {
            if (!message) continue;
            for (int language = 0; language < languages; ++language) {
                const CString text = message->GetLanguage(language);
                // Texts that fit aren't written back, so they stay untouched.
                if (text.GetLength() > width) message->PutLanguage(language, text.Left(width));
            }
        }
    }
    return CFieldGenPpg::OnApply();
}

// ---- the sheet -------------------------------------------------------------------------

namespace fields {

namespace {

// The messages page for the field's style as it is now.
std::unique_ptr<CPropertyPage> MessagesPageFor(CMsgTextField* field) {
    // The same test as IsTrueTypeMessageField, so the page offered matches the way the field is
    // drawn.
    if (PanelShowsTrueTypeText() && dynamic_cast<CTTFMsgTextField*>(field) &&
        field->GetFontKind() != CHUNK_FONT_PANEL)
        return std::make_unique<CFieldMultilineMsgPpg>(field);
    return std::make_unique<CFieldMessagesPpg>(field, IDD_FIELD_MESSAGES);
}

}  // namespace

// Counted from zero: the general page is 0 and the layout page 1. It must change if pages are
// added before the messages page.
constexpr int kMessagesTab = 2;

// Runs the sheet on the copy and returns the dialog's result. Data that isn't a message field, or
// has no record, counts as cancelled.
int RunMessageFieldSheet(CWnd* parent, CObDataChunk* copy) {
    auto* field = dynamic_cast<CMsgTextField*>(copy);
    if (!field || !field->GetFieldRecord()) return IDCANCEL;
    CFieldMsgTextOb preview;
    // The preview object shares the copy with the pages, so it shows the data being edited.
    // RectFromData must follow, since Draw needs the placeholder it builds.
    preview.AttachData(copy);
    preview.RectFromData();
    CFieldPps sheet(&preview, copy, parent);
    CFieldMsgTextGenPpg general(field);
    std::unique_ptr<CPropertyPage> layout;
    if (PanelShowsTrueTypeText())
        layout = std::make_unique<CFieldTextMsgLayout>(field);
    else
        layout = std::make_unique<CFieldTextPpg>(field, IDD_FIELD_TEXT);
    sheet.AddPage(&general);
    sheet.AddPage(layout.get());
    // The sheet gets a function instead of a page, because the right page depends on the font kind
    // at the time of the call.
    sheet.SetMessagesPage(kMessagesTab, [field] { return MessagesPageFor(field); });
    CObAttribPpg attributes(field, IsGraphicPanel() ? TRUE : FALSE);
    sheet.AddPage(&attributes);
    return static_cast<int>(sheet.DoModal());
}

}  // namespace fields
