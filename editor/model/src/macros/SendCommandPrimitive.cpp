#include "model/macros/SendCommandPrimitive.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "CommandText.h"
#include "StringFolder.h"
#include "model/project/ModelStrings.h"
#include "model/fields/FieldDefaults.h"
#include "model/macros/ActionParameters.h"
#include "model/macros/CommandRules.h"
#include "model/macros/KeyMacroTables.h"
#include "modelservices/ControllerCommandHost.h"
#include "modelservices/PavimoDocServices.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

IMPLEMENT_DYNCREATE(CPrimitiveSendCommand, CPrimitiveFieldCommand)

namespace {

using namespace model::fieldcmd;

constexpr SHORT kSendOpcode = 74;
constexpr WORD kSendLength = 115;
constexpr std::size_t kStringIndexAt = 111;
constexpr std::size_t kFolderTextSize = 61;
constexpr std::size_t kDriverTextSize = 260;
constexpr UINT kSendDescription = 9258;
constexpr UINT kNotSupportedText = 10145;
constexpr WORD kCommandClass = 2;
constexpr BYTE kAsciiDisplay = 2;
constexpr DWORD kCommandCapability = 0x1;
constexpr DWORD kCommandChosen = Kind(1);
constexpr int kCapabilityWordsMerged = 4;
const DWORD kSendSet = Kind(20) | Kind(21) | Kind(28) | Kind(29);
const char* const kFallbackCommand = "CMND";

sPROJECT* CurrentProject() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document ? document->GetProject() : nullptr;
}

// The command capability of the first protocol's plug-in, or of the second
// protocol's while one is in use.
bool ControllerAcceptsCommands() {
    model::ControllerCommandHost& host = model::CurrentControllerCommandHost();
    model::DriverCapability first = host.FirstProtocolCapability();
    if (const auto second = host.SecondProtocolDriver()) {
        const model::DriverCapability other = host.DriverCapabilityOf(*second);
        for (int i = 0; i < kCapabilityWordsMerged; ++i) first[i] |= other[i];
    }
    return first[0] & kCommandCapability;
}

// The command the plug-in reports as chosen in its dialog: its text, the
// string of its module, or the fixed command.
std::string ChosenCommand(const std::array<char, kDriverTextSize>& buffer, const _tagDEFIELD& block,
                          const tagFIELDREC& record) {
    const std::string text(buffer.data(), strnlen(buffer.data(), buffer.size()));
    if (!text.empty()) return text;
    if (block.reportWord != 0) {
        auto driver = model::CurrentControllerCommandHost().LoadDriverForField(record);
        return driver ? driver->LoadText(block.reportWord) : std::string();
    }
    return kFallbackCommand;
}

}  // namespace

CPrimitiveSendCommand::CPrimitiveSendCommand() {
    SetOpcode(kSendOpcode);
    SetParamLength(kSendLength);
}

void CPrimitiveSendCommand::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* other = dynamic_cast<const CPrimitiveSendCommand*>(&source)) {
        record_ = other->record_;
        stringIndex_ = other->stringIndex_;
        text_ = other->text_;
    }
}

void CPrimitiveSendCommand::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    if (!ReadRecord(record, 0, record_) || !model::action::Read(record, kStringIndexAt, stringIndex_)) {
        SetValid(FALSE);
        return;
    }
    RepairReference(record_);
    // The stored record keeps its reference: loading only reads the string.
    std::array<char, kFolderTextSize> buffer{};
    text_.clear();
    sPROJECT* project = CurrentProject();
    if (project && stringIndex_ <= 0xFFFF &&
        RemoveString(static_cast<WORD>(stringIndex_), project, buffer.data(), static_cast<int>(buffer.size()), FALSE)) {
        text_.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
        ConvertMacroText(0, text_);
    }
}

void CPrimitiveSendCommand::StoreAction(sACTION* record) const {
    if (!record) return;
    std::string bytes = text_;
    ConvertMacroText(1, bytes);
    sPROJECT* project = CurrentProject();
    stringIndex_ = project && !bytes.empty() ? CheckStringIn(bytes.c_str(), project) : 0;
    tagFIELDREC stored = record_;
    stored.width = static_cast<BYTE>(bytes.size());
    CPrimitiveData::StoreAction(record);
    WriteRecord(record, 0, stored);
    model::action::Write(record, kStringIndexAt, stringIndex_);
}

BOOL CPrimitiveSendCommand::EditParameters(BOOL isNew, HWND parent) {
    if (!ControllerAcceptsCommands()) {
        MessageBox(parent, model::LoadModelString(kNotSupportedText).c_str(), nullptr, MB_OK);
        return FALSE;
    }
    tagFIELDREC record = record_;
    record.fieldClass = kCommandClass;
    record.display.displayType = kAsciiDisplay;
    record.display.flags &= static_cast<BYTE>(~kDispFixedPoint);
    record.display.decimals = 0;
    record.variableName = 0;
    std::array<char, kDriverTextSize> buffer{};
    const VADDR text = win32::heapCalloc(buffer.size());
    _tagDEFIELD block;
    PrepareBlock(block, isNew, 0, kSendSet);
    block.commandText = text;
    const bool confirmed = RunFieldDialog(record, block, parent);
    if (auto written = win32::resolve(text, buffer.size()); !written.empty())
        std::copy_n(written.begin(), buffer.size() - 1, buffer.begin());
    win32::heapFree(text);
    if (!confirmed) return FALSE;
    model::SetDefaultFieldRecord(record);
    if (block.kindFlags & kCommandChosen) {
        record_ = record;
        text_ = ChosenCommand(buffer, block, record);
        return TRUE;
    }
    model::ControllerMacroDialogs* dialogs = model::CurrentControllerMacroDialogs();
    std::string typed = text_;
    if (!dialogs || !dialogs->EditControllerCommand(parent, GetOpcode(), typed)) return FALSE;
    record_ = record;
    text_ = typed;
    return TRUE;
}

std::string CPrimitiveSendCommand::GetDescription() const {
    return model::FormatModelString(kSendDescription, text_.c_str());
}

BOOL CPrimitiveSendCommand::IsAllowedIn(int context, int eventType) const {
    return model::IsAllowedByRule(model::CommandRule::A, context, eventType);
}

bool CPrimitiveSendCommand::GetArchiveText(std::string& text) const {
    text = text_;
    return true;
}
