#include "model/macros/DisplayTextPrimitive.h"

#include <algorithm>
#include <vector>

#include "CommandText.h"
#include "StringFolder.h"
#include "model/project/ModelStrings.h"
#include "model/panel/PanelDisplayData.h"
#include "model/macros/ActionParameters.h"
#include "model/macros/CommandRules.h"
#include "modelservices/LanguageHost.h"
#include "modelservices/MacroCommandHost.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelTextHost.h"
#include "modelservices/PavimoDocServices.h"
#include "modelservices/TextTrendDialogs.h"

IMPLEMENT_DYNCREATE(CPrimitiveDisplayText, CPrimitiveData)

namespace {

constexpr SHORT kDisplayTextOpcode = 81;
constexpr UINT kDescription = 9265;
constexpr std::size_t kRowAt = 0;
constexpr std::size_t kColumnAt = 1;
constexpr std::size_t kCountAt = 2;
constexpr std::size_t kTextAt = 3;
constexpr std::size_t kIndexAt = 3;
constexpr WORD kSingleHeadLength = 3;
constexpr WORD kMultiLength = 5;
// The largest packed multi-language text of the string folder.
constexpr int kLongestFolderText = 16386;

sPROJECT* CurrentProject() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document ? document->GetProject() : nullptr;
}

int ProjectLanguageCount() {
    const sPROJECT* project = CurrentProject();
    return project && project->languageCount > 1 ? project->languageCount : 1;
}

int PanelColumns() { return model::CurrentPanelDescription().TextColumns(); }

// The whole normalized text of a folder entry: empty without a folder or
// for an index that names no entry.
std::string FolderText(WORD index) {
    sPROJECT* project = CurrentProject();
    if (!project || index == 0) return {};
    std::vector<char> buffer(kLongestFolderText + 1, '\0');
    if (!RemoveString(index, project, buffer.data(), kLongestFolderText, FALSE)) return {};
    return std::string(buffer.data());
}

}  // namespace

CPrimitiveDisplayText::CPrimitiveDisplayText() : text_(1) {
    SetOpcode(kDisplayTextOpcode);
    SetParamLength(kSingleHeadLength);
}

int CPrimitiveDisplayText::FittingCount(int textLength, int column, int panelColumns) {
    const int room = panelColumns - column + 1;
    if (room <= 0) return 0;
    return std::min({textLength, room, 255});
}

void CPrimitiveDisplayText::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveDisplayText*>(&source)) {
        row_ = other->row_;
        column_ = other->column_;
        count_ = other->count_;
        SetText(other->text_);
        stringIndex_ = other->stringIndex_;
    }
}

void CPrimitiveDisplayText::PrepareForStore() {
    if (ProjectLanguageCount() >= 2) {
        count_ = 0;
        SetParamLength(kMultiLength);
        return;
    }
    count_ = static_cast<BYTE>(FittingCount(text_.GetLanguage(0).GetLength(), column_, PanelColumns()));
    SetParamLength(static_cast<WORD>(kSingleHeadLength + count_));
}

void CPrimitiveDisplayText::SetDefaults() {
    const model::Point cursor = model::CurrentMacroCommandHost().CursorPosition();
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const int column = panel.CharWidth() > 0 ? cursor.x / panel.CharWidth() : 0;
    const int row = panel.CharHeight() > 0 ? cursor.y / panel.CharHeight() : 0;
    column_ = static_cast<BYTE>(column + 1);
    row_ = static_cast<BYTE>(row + 1);
}

void CPrimitiveDisplayText::SetText(const CLightMLStringBasic& text) {
    // Assignment keeps languages beyond the source's: match the count first.
    text_.SetNumLangs(text.NumLanguages());
    text_ = text;
}

void CPrimitiveDisplayText::SetNormalizedText(const std::string& normalized) {
    SetText(CLightMLStringBasic(CString(normalized.c_str()), ProjectLanguageCount()));
}

void CPrimitiveDisplayText::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    const BYTE* parameters = reinterpret_cast<const BYTE*>(record) + ACTION_HEADER_SIZE;
    if (!model::action::Read(record, kRowAt, row_) || !model::action::Read(record, kColumnAt, column_) ||
        !model::action::Read(record, kCountAt, count_)) {
        SetValid(FALSE);
        return;
    }
    if (ProjectLanguageCount() < 2) {
        // The count must lie within the record, or the record is damaged.
        if (std::size_t{kTextAt} + count_ > record->length) {
            count_ = 0;
            SetValid(FALSE);
            return;
        }
        const std::string text(reinterpret_cast<const char*>(parameters + kTextAt), count_);
        SetNormalizedText(text);
        return;
    }
    count_ = 0;
    stringIndex_ = 0;
    if (!model::action::Read(record, kIndexAt, stringIndex_)) {
        SetValid(FALSE);
        return;
    }
    std::string text = FolderText(stringIndex_);
    const model::PanelTextHost& panelText = model::CurrentPanelTextHost();
    if (panelText.KeyboardTranslationOn()) text = panelText.TranslateKbdText(0, text);
    SetNormalizedText(text);
}

void CPrimitiveDisplayText::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    model::action::ClearParameters(record);
    model::action::Write(record, kRowAt, row_);
    model::action::Write(record, kColumnAt, column_);
    if (ProjectLanguageCount() >= 2) {
        model::action::Write(record, kCountAt, BYTE{0});
        sPROJECT* project = CurrentProject();
        const CString normalized = text_.GetNormalized();
        stringIndex_ = project && !text_.IsEmpty() ? CheckStringIn(normalized.GetString(), project) : 0;
        model::action::Write(record, kIndexAt, stringIndex_);
        return;
    }
    // Never more characters than the record was sized for.
    const CString first = text_.GetLanguage(0);
    const std::size_t room = record->length > kTextAt ? record->length - kTextAt : 0;
    const std::size_t count = std::min({std::size_t{count_}, room, static_cast<std::size_t>(first.GetLength())});
    model::action::Write(record, kCountAt, static_cast<BYTE>(count));
    std::copy_n(first.GetString(), count, reinterpret_cast<char*>(record) + ACTION_HEADER_SIZE + kTextAt);
}

BOOL CPrimitiveDisplayText::EditParameters(BOOL, HWND parent) {
    model::TextTrendDialogs* dialogs = model::CurrentTextTrendDialogs();
    if (!dialogs) return FALSE;
    text_.SetNumLangs(ProjectLanguageCount());
    model::DisplayTextParameters edited{row_, column_, text_.GetNormalized().GetString()};
    if (!dialogs->EditDisplayText(parent, edited)) return FALSE;
    row_ = static_cast<BYTE>(std::clamp(edited.row, 0, 255));
    column_ = static_cast<BYTE>(std::clamp(edited.column, 0, 255));
    SetNormalizedText(edited.normalized);
    PrepareForStore();
    return TRUE;
}

BOOL CPrimitiveDisplayText::CheckPanelCapabilities(model::PavimoDocServices*, const sDISPLAYREC* display) {
    const sDISPLAYREC& record = display ? *display : model::CurrentDisplayRecord();
    if (record.capabilities & DISPLAY_CAP_PIXEL_ZORDER) SetValid(FALSE);
    return TRUE;
}

std::string CPrimitiveDisplayText::GetDescription() const {
    const int language = ProjectLanguageCount() >= 2 ? model::CurrentLanguageGlobals().current : 0;
    const CString text = text_.GetLanguage(language);
    return model::FormatModelString(kDescription, text.GetString(), static_cast<int>(row_),
                                    static_cast<int>(column_));
}

BOOL CPrimitiveDisplayText::IsAllowedIn(int context, int) const {
    return model::IsPageContext(context) ? TRUE : FALSE;
}

BOOL CPrimitiveDisplayText::OnLanguageInserted(int index, int source) {
    text_.InsertLanguage(index, source);
    return TRUE;
}

void CPrimitiveDisplayText::OnLanguageDeleted(int index) { text_.DeleteLanguage(index); }

bool CPrimitiveDisplayText::GetArchiveText(std::string& text) const {
    // The archive form of a multi-language command carries language 0 after
    // the record; reading it back takes the text from the folder instead.
    if (ProjectLanguageCount() < 2) return false;
    text = text_.GetLanguage(0).GetString();
    return true;
}
