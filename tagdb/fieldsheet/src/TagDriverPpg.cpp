#include "fieldsheet/TagDriverPpg.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "FieldSheetModule.h"
#include "fieldsheet/PavMsg.h"
#include "mdb/MDCTagMgr.h"
#include "mec/MECPlcDriver.h"
#include "fieldsheet/resource.h"
#include "afxui/CToolBar.h"
#include "win32/codepage.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

IMPLEMENT_DYNAMIC(CTagDriverPpg, CFieldDriverPpg)

namespace {

constexpr int kTagControls[] = {IDC_TAG_EDIT,        IDC_TAG_FRAME,          IDC_TAG_REFERENCE_FRAME, IDC_TAG_GROUP_LABEL,
                                IDC_TAG_GROUP,       IDC_TAG_TAG_LABEL,      IDC_TAG_TAG,             IDC_TAG_ENABLE,
                                IDC_TAG_COMMENT_LABEL, IDC_TAG_COMMENT,      IDC_TAG_REFERENCE_LINE,  IDC_TAG_DICTIONARY_LABEL,
                                IDC_TAG_DICTIONARY};
constexpr int kAddressTextSize = 512;
// Longest tip text: the ANSI and the wide form.
constexpr std::size_t kTipLength = 79;
constexpr std::size_t kWideTipLength = 159;
// The plug-in's dialog sits this far left of the reference line's start
// and below its bottom.
constexpr int kDialogLeftOfLine = 2;
constexpr int kDialogBelowLine = 5;

CString comboText(HWND combo, LRESULT index) {
    const LRESULT length = ::SendMessage(combo, CB_GETLBTEXTLEN, index, 0);
    if (length < 0) return CString();
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    ::SendMessage(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    return CString(text.data());
}

}  // namespace

CTagDriverPpg::CTagDriverPpg(_tagDEFIELD* context, MECPlcDriver* driver, MDCGroupMgr* groups, BOOL showSigned)
    : CFieldDriverPpg(IDD_FIELD_TAG_PAGE, context, driver, showSigned), m_pGroupMgr(groups) {}

bool CTagDriverPpg::IsInternalGroup(const CString& name) {
    return name == "###CheckSumGroup###" || name == "###PLCPARAMDATA_GROUP###" || name == "###SYSTEM_INTERNAL_DATA###";
}

MDCTagMgr* CTagDriverPpg::tagManager() const {
    return m_pGroupMgr != nullptr && m_pGroupMgr->IsKindOf(RUNTIME_CLASS(MDCTagMgr)) ? static_cast<MDCTagMgr*>(m_pGroupMgr)
                                                                                   : nullptr;
}

CString CTagDriverPpg::GetTagName() {
    if (m_strGroup.IsEmpty() || m_strTag.IsEmpty()) return CString();
    return m_strGroup + "." + m_strTag;
}

void CTagDriverPpg::pend(UINT id) {
    char text[1024] = {};
    std::snprintf(text, sizeof text, fieldsheet::OwnString(id).GetString(), m_strGroup.GetString(), m_strTag.GetString());
    m_strPending = text;
}

WORD CTagDriverPpg::formatIdOf(const CString& name) {
    WORD id = 0;
    if (m_pDriver == nullptr) return 0;
    m_pDriver->GetDataFormatIdFromString(id, name);
    if (id == 0) {
        tagFIELDREC* record = GetRecord();
        if (record != nullptr) m_pDriver->GetPreferredDataFormat(id, &m_pContext->nodeSetup, &record->address);
    }
    return id;
}

void CTagDriverPpg::notifySheet() {
    CFieldChangedMsg changed(1);
    CFieldPropertySheet* sheet = GetFieldSheet();
    changed.SendNotify(m_hWnd, sheet != nullptr ? sheet->m_hWnd : nullptr);
}

void CTagDriverPpg::enableSheetOk(bool enable) {
    if (CFieldPropertySheet* sheet = GetFieldSheet(); sheet != nullptr && sheet->m_hWnd != nullptr)
        ::EnableWindow(::GetDlgItem(sheet->m_hWnd, IDOK), enable);
}

void CTagDriverPpg::showTagControls(bool show) {
    for (int id : kTagControls)
        if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

void CTagDriverPpg::enableTagControls(bool enable) {
    for (int id : {IDC_TAG_EDIT, IDC_TAG_GROUP, IDC_TAG_TAG})
        if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, enable);
}

// The scratch address the tag gives the field.
bool CTagDriverPpg::acceptsTag(const MDCTagItem& tag) {
    tagFIELDREC* record = GetRecord();
    if (m_pDriver == nullptr || record == nullptr) return false;
    if (m_pDriver->UseTagforAllFormats() || m_pDriver->UseCustomTagValdiation()) return true;
    const WORD format = formatIdOf(tag.m_strDataFormat);
    uPLCADR scratch = record->address;
    // An address the plug-in cannot read would leave the field's own in the
    // scratch copy and pass for the tag's.
    if (!m_pDriver->SetTagAndDataFormat(tag.m_strLogicalAddress, format, &m_pContext->nodeSetup, &scratch)) return false;
    return m_pDriver->IsValidAddressAndDataFormat(m_pContext, &scratch, format) != FALSE;
}

bool CTagDriverPpg::matchesField(const MDCTagItem& tag, bool first) {
    tagFIELDREC* record = GetRecord();
    if (m_pDriver == nullptr || record == nullptr) return false;
    WORD format = 0;
    m_pDriver->GetDataFormatIdFromString(format, tag.m_strDataFormat);
    if (first && m_pDriver->UseTagforAllFormats()) return true;
    if (first && m_pDriver->UseCustomTagValdiation()) {
        std::vector<char> text(tag.m_strLogicalAddress.GetString(),
                               tag.m_strLogicalAddress.GetString() + tag.m_strLogicalAddress.GetLength() + 1);
        return m_pDriver->IsCompatibleTag(text.data(), format, &m_pContext->nodeSetup, &record->address) != FALSE;
    }
    uPLCADR scratch = record->address;
    if (!m_pDriver->SetTagAndDataFormat(tag.m_strLogicalAddress, format, &m_pContext->nodeSetup, &scratch) ||
        !m_pDriver->IsValidAddressAndDataFormat(m_pContext, &scratch, format))
        return false;
    char fieldText[kAddressTextSize] = {};
    char tagText[kAddressTextSize] = {};
    m_pDriver->GetLogicalAddress(fieldText, &m_pContext->nodeSetup, &record->address);
    m_pDriver->GetLogicalAddress(tagText, &m_pContext->nodeSetup, &scratch);
    fieldText[kAddressTextSize - 1] = tagText[kAddressTextSize - 1] = '\0';
    WORD fieldFormat = 0, tagFormat = 0;
    m_pDriver->GetDataFormat(fieldFormat, &record->address);
    m_pDriver->GetDataFormat(tagFormat, &scratch);
    return CString(fieldText) == CString(tagText) && fieldFormat == tagFormat;
}

void CTagDriverPpg::OnInitPage() { BindFieldTag(true); }

void CTagDriverPpg::RecreateDriverDialog() { BindFieldTag(false); }

void CTagDriverPpg::BindFieldTag(bool first) {
    CFieldDriverPpg::OnInitPage();
    tagFIELDREC* record = GetRecord();
    if (record == nullptr) return;
    m_bLastFormat = record->display.displayType;
    if (m_pGroupMgr == nullptr) {
        if (m_pDriver != nullptr && m_hDriverDialog != nullptr) m_pDriver->InitFieldControls(m_hDriverDialog, m_pContext, 0);
        RememberDriverControls();
        m_bTagsOn = false;
        showTagControls(false);
        if (!first) m_strGroup = m_strTag = CString();
        return;
    }
    showTagControls(true);
    const sPLCADRRECORD& address = record->address.record;
    CFieldPropertySheet* sheet = GetFieldSheet();
    if (address.tagListIndex != 0) {
        MDCTagItem* found = nullptr;
        const bool sameController = sheet == nullptr || (address.protocolCode == sheet->GetProtocolCode() &&
                                                         address.nodeKey == sheet->GetNodeCode());
        if (sameController && sheet != nullptr) {
            const CString name = sheet->Services().GetTagListName(address.tagListIndex);
            const int point = name.Find('.');
            m_strGroup = point >= 0 ? name.Left(point) : name;
            m_strTag = point >= 0 ? name.Mid(point + 1) : CString();
            LONG groupId = -1;
            if (!m_pGroupMgr->GetGroupVector().empty() && !name.IsEmpty() && m_pGroupMgr->GetGroupId(m_strGroup, groupId)) {
                m_lGroupId = groupId;
                found = tagManager() != nullptr ? tagManager()->GetTagItem(groupId, m_strTag) : nullptr;
                if (found == nullptr) {
                    pend(IDS_TAG_NOT_FOUND);
                    if (!first) m_strTag = CString();
                }
            }
            if (found != nullptr && !matchesField(*found, first)) {
                // The field keeps its address; the user is told to validate.
                pend(IDS_TAG_MODIFIED);
                m_strGroup = CString();
                if (!first) m_strTag = CString();
            }
        }
        RememberDriverControls();
        SetDlgItemText(IDC_TAG_DICTIONARY, m_pGroupMgr->GetDictionary());
        FillGroups();
        if (m_pDriver != nullptr && m_hDriverDialog != nullptr)
            m_pDriver->InitTagFieldControls(m_hDriverDialog, m_pContext, 0,
                                            found != nullptr ? found->m_strDataFormat : m_strDataFormat,
                                            found != nullptr ? found->m_strLogicalAddress : m_strAddress);
        EnableDriverControls(false);
        CheckDlgButton(IDC_TAG_ENABLE, BST_CHECKED);
        m_bTagsOn = true;
    } else {
        if (m_pDriver != nullptr && m_hDriverDialog != nullptr) m_pDriver->InitFieldControls(m_hDriverDialog, m_pContext, 0);
        RememberDriverControls();
        ::SendDlgItemMessage(m_hWnd, IDC_TAG_GROUP, CB_RESETCONTENT, 0, 0);
        ::SendDlgItemMessage(m_hWnd, IDC_TAG_TAG, CB_RESETCONTENT, 0, 0);
        SetDlgItemText(IDC_TAG_DICTIONARY, "");
        SetDlgItemText(IDC_TAG_COMMENT, "");
        if (!first) m_strGroup = m_strTag = CString();
        const bool on = first ? m_pContext->newField != 0 : m_bTagsOn;
        if (on) {
            enableTagControls(true);
            CheckDlgButton(IDC_TAG_ENABLE, BST_CHECKED);
            SetDlgItemText(IDC_TAG_DICTIONARY, m_pGroupMgr->GetDictionary());
            EnableDriverControls(false);
            m_bTagsOn = true;
            FillGroups();
        } else {
            m_bTagsOn = false;
            CheckDlgButton(IDC_TAG_ENABLE, BST_UNCHECKED);
            enableTagControls(false);
        }
    }
    if (m_hDriverDialog != nullptr) {
        if (HWND line = ::GetDlgItem(m_hWnd, IDC_TAG_REFERENCE_FRAME)) {
            RECT rect{};
            ::GetWindowRect(line, &rect);
            POINT corner{rect.left, rect.bottom};
            ::ScreenToClient(m_hWnd, &corner);
            ::SetWindowPos(m_hDriverDialog, nullptr, corner.x - kDialogLeftOfLine, corner.y + kDialogBelowLine, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER);
        }
    }
}

void CTagDriverPpg::FillGroups() {
    if (m_hWnd == nullptr || m_pGroupMgr == nullptr) return;
    const HWND groups = ::GetDlgItem(m_hWnd, IDC_TAG_GROUP);
    const HWND tags = ::GetDlgItem(m_hWnd, IDC_TAG_TAG);
    ::SendMessage(groups, CB_RESETCONTENT, 0, 0);
    MDCGroupVector& all = m_pGroupMgr->GetGroupVector();
    if (all.empty()) {
        ::SendMessage(tags, CB_RESETCONTENT, 0, 0);
        return;
    }
    for (MDCGroupItem* group : all) {
        if (IsInternalGroup(group->m_strGroup)) continue;
        const LRESULT item = ::SendMessage(groups, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(group->m_strGroup.GetString()));
        ::SendMessage(groups, CB_SETITEMDATA, item, reinterpret_cast<LPARAM>(group));
    }
    const CString allGroups = fieldsheet::OwnString(IDS_FIELD_ALL_GROUPS);
    const LRESULT allItem = ::SendMessage(groups, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(allGroups.GetString()));
    ::SendMessage(groups, CB_SETITEMDATA, allItem, 0);

    // Without a chosen group the first one the combo offers is preselected;
    // with no group but internal ones the tag list stays empty.
    if (m_strGroup.IsEmpty())
        for (MDCGroupItem* group : all)
            if (!IsInternalGroup(group->m_strGroup)) {
                m_strGroup = group->m_strGroup;
                break;
            }
    if (m_strGroup.IsEmpty()) {
        ::SendMessage(tags, CB_RESETCONTENT, 0, 0);
        return;
    }
    LONG groupId = -1;
    LRESULT chosen = 0;
    if (m_pGroupMgr->GetGroupId(m_strGroup, groupId)) {
        chosen = ::SendMessage(groups, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(m_strGroup.GetString()));
        if (chosen < 0) {
            ::SendMessage(tags, CB_RESETCONTENT, 0, 0);
            return;
        }
    } else {
        pend(IDS_TAG_NOT_FOUND);
    }
    ::SendMessage(groups, CB_SETCURSEL, chosen, 0);
    auto* group = reinterpret_cast<MDCGroupItem*>(::SendMessage(groups, CB_GETITEMDATA, chosen, 0));
    if (group == nullptr) return;
    FillTags(group->m_lGroupId);
    if (m_strTag.IsEmpty()) {
        enableSheetOk(false);
        return;
    }
    const LRESULT tag = ::SendMessage(tags, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(m_strTag.GetString()));
    if (tag < 0) {
        MDCTagMgr* manager = tagManager();
        pend(manager != nullptr && manager->IsTagExists(group->m_lGroupId, m_strTag) ? IDS_TAG_INCOMPATIBLE
                                                                                   : IDS_TAG_NOT_FOUND);
        return;
    }
    ::SendMessage(tags, CB_SETCURSEL, tag, 0);
    SelectTag(static_cast<int>(tag));
}

void CTagDriverPpg::addTag(MDCTagItem* tag, const CString& text) {
    if (tag == nullptr || !acceptsTag(*tag)) return;
    const HWND tags = ::GetDlgItem(m_hWnd, IDC_TAG_TAG);
    const LRESULT item = ::SendMessage(tags, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    ::SendMessage(tags, CB_SETITEMDATA, item, reinterpret_cast<LPARAM>(tag));
}

void CTagDriverPpg::FillTags(LONG groupId) {
    ::SendDlgItemMessage(m_hWnd, IDC_TAG_TAG, CB_RESETCONTENT, 0, 0);
    MDCTagMgr* manager = tagManager();
    MDCTagVector* tags = manager != nullptr ? manager->GetTagVector(groupId) : nullptr;
    if (tags == nullptr) return;
    for (MDCTagItem* tag : *tags)
        if (tag != nullptr) addTag(tag, tag->m_strTag);
}

void CTagDriverPpg::FillAllTags() {
    ::SendDlgItemMessage(m_hWnd, IDC_TAG_TAG, CB_RESETCONTENT, 0, 0);
    MDCTagMgr* manager = tagManager();
    if (manager == nullptr) return;
    for (MDCGroupItem* group : manager->GetGroupVector()) {
        MDCTagVector* tags = manager->GetTagVector(group->m_lGroupId);
        if (tags == nullptr) continue;
        for (MDCTagItem* tag : *tags)
            if (tag != nullptr) addTag(tag, group->m_strGroup + "." + tag->m_strTag);
    }
}

void CTagDriverPpg::SelectTag(int index) {
    const HWND tags = ::GetDlgItem(m_hWnd, IDC_TAG_TAG);
    const auto* tag = reinterpret_cast<const MDCTagItem*>(::SendMessage(tags, CB_GETITEMDATA, index, 0));
    if (tag == nullptr || reinterpret_cast<LRESULT>(tag) == CB_ERR) return;
    m_strTag = tag->m_strTag;
    m_strAddress = tag->m_strLogicalAddress;
    m_strComment = tag->m_strComment;
    m_lGroupId = tag->m_lGroupId;
    m_strDataFormat = tag->m_strDataFormat;
    if (m_pGroupMgr != nullptr) m_strGroup = m_pGroupMgr->GetGroupName(m_lGroupId);
    SetDlgItemText(IDC_TAG_COMMENT, m_strComment);
    notifySheet();
}

void CTagDriverPpg::ApplyTag() {
    tagFIELDREC* record = GetRecord();
    if (m_pGroupMgr != nullptr && m_pDriver != nullptr && record != nullptr)
        m_pDriver->SetTagAndDataFormat(m_strAddress, formatIdOf(m_strDataFormat), &m_pContext->nodeSetup,
                                       &record->address);
    EnableDriverControls(true);
    if (m_pDriver != nullptr && m_hDriverDialog != nullptr)
        m_pDriver->InitTagFieldControls(m_hDriverDialog, m_pContext, 0, m_strDataFormat, m_strAddress);
    RememberDriverControls();
    if (m_bTagsOn) EnableDriverControls(false);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CTagDriverPpg::OnEnableTag() {
    m_bTagsOn = IsDlgButtonChecked(IDC_TAG_ENABLE) == BST_CHECKED;
    if (!m_bTagsOn) {
        m_strGroup = m_strTag = CString();
        enableSheetOk(true);
        // The plug-in sets its controls up while they show their own states.
        EnableDriverControls(true);
        if (m_pDriver != nullptr) {
            m_pDriver->ResetNativeDataFormat(m_pContext);
            if (m_hDriverDialog != nullptr) m_pDriver->InitFieldControls(m_hDriverDialog, m_pContext, 0);
        }
        // The plug-in's own states count from now on, not those it had
        // while showing the tag.
        RememberDriverControls();
    }
    if (m_pGroupMgr != nullptr) {
        SetDlgItemText(IDC_TAG_DICTIONARY, m_pGroupMgr->GetDictionary());
        enableTagControls(m_bTagsOn);
        EnableDriverControls(!m_bTagsOn);
        if (m_bTagsOn) FillGroups();
    }
    notifySheet();
}

void CTagDriverPpg::OnGroupChanged() {
    const HWND groups = ::GetDlgItem(m_hWnd, IDC_TAG_GROUP);
    const HWND tags = ::GetDlgItem(m_hWnd, IDC_TAG_TAG);
    const LRESULT index = ::SendMessage(groups, CB_GETCURSEL, 0, 0);
    if (index < 0) return;
    auto* group = reinterpret_cast<MDCGroupItem*>(::SendMessage(groups, CB_GETITEMDATA, index, 0));
    if (group != nullptr) FillTags(group->m_lGroupId);
    else FillAllTags();
    if (::SendMessage(tags, CB_GETCOUNT, 0, 0) > 0) {
        ::SendMessage(tags, CB_SETCURSEL, 0, 0);
        SelectTag(0);
        ApplyTag();
        enableSheetOk(true);
    } else {
        enableSheetOk(false);
    }
}

void CTagDriverPpg::OnEditTags() {
    CFieldPropertySheet* sheet = GetFieldSheet();
    tagFIELDREC* record = GetRecord();
    if (sheet == nullptr || record == nullptr || m_pGroupMgr == nullptr) return;
    tagFIELDREC copy = *record;
    if (!sheet->Services().EditTags(copy, *m_pGroupMgr, m_pDriver, m_lGroupId, m_strTag)) return;
    if (MDCTagMgr* tags = tagManager()) tags->ReInitTagVectors();
    FillGroups();
    if (m_lGroupId >= 0) FillTags(m_lGroupId);
}

void CTagDriverPpg::OnTagChanged() {
    const LRESULT index = ::SendDlgItemMessage(m_hWnd, IDC_TAG_TAG, CB_GETCURSEL, 0, 0);
    if (index >= 0) {
        SelectTag(static_cast<int>(index));
        ApplyTag();
    }
    enableSheetOk(!m_strTag.IsEmpty());
}

BOOL CTagDriverPpg::OnSetActive() {
    tagFIELDREC* record = GetRecord();
    if (record != nullptr && record->display.displayType != m_bLastFormat) {
        m_bLastFormat = record->display.displayType;
        OnGroupChanged();
        OnTagChanged();
    }
    // The base records the plug-in controls' states: not those a bound tag
    // forced on them.
    EnableDriverControls(true);
    const BOOL result = CFieldDriverPpg::OnSetActive();
    if (m_pGroupMgr != nullptr) {
        enableTagControls(m_bTagsOn);
        EnableDriverControls(!m_bTagsOn);
    }
    if (!m_strPending.IsEmpty()) {
        const CString message = m_strPending;
        m_strPending = CString();
        ::MessageBox(m_hWnd, message.GetString(), nullptr, MB_OK | MB_ICONINFORMATION);
    }
    return result;
}

BOOL CTagDriverPpg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_TAG_ENABLE && code == BN_CLICKED) {
        OnEnableTag();
        return TRUE;
    }
    if (id == IDC_TAG_GROUP && code == CBN_SELCHANGE) {
        OnGroupChanged();
        return TRUE;
    }
    if (id == IDC_TAG_TAG && code == CBN_SELCHANGE) {
        OnTagChanged();
        return TRUE;
    }
    if (id == IDC_TAG_EDIT && code == BN_CLICKED) {
        OnEditTags();
        return TRUE;
    }
    return CFieldDriverPpg::OnCommand(wParam, lParam);
}

BOOL CTagDriverPpg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW)) {
        // The tool is a window (its handle in idFrom) or a control id.
        const UINT flags = header->code == TTN_NEEDTEXTA ? reinterpret_cast<const NMTTDISPINFO*>(lParam)->uFlags
                                                         : reinterpret_cast<const NMTTDISPINFOW*>(lParam)->uFlags;
        const int id = (flags & TTF_IDISHWND) != 0 ? ::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom))
                                                   : static_cast<int>(header->idFrom);
        if (id == IDC_TAG_GROUP || id == IDC_TAG_TAG) {
            char text[512] = {};
            ::GetDlgItemText(m_hWnd, id, text, sizeof text);
            if (header->code == TTN_NEEDTEXTA) {
                auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
                std::strncpy(info->szText, text, kTipLength);
                info->szText[kTipLength] = '\0';
                info->lpszText = info->szText;
            } else {
                auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
                WCHAR wide[kWideTipLength + 1] = {};
                const int length = MultiByteToWideChar(0, 0, text, -1, wide, static_cast<int>(kWideTipLength + 1));
                wide[kWideTipLength] = 0;
                m_wideTip.assign(wide, length > 0 ? std::char_traits<WCHAR>::length(wide) : 0);
                info->lpszText = m_wideTip.data();
            }
            if (result != nullptr) *result = 0;
            return TRUE;
        }
    }
    return CFieldDriverPpg::OnNotify(wParam, lParam, result);
}
