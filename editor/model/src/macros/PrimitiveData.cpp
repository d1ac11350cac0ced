#include "model/macros/PrimitiveData.h"

#include <algorithm>
#include <cstring>

#include "StringFolder.h"
#include "afx/Exceptions.h"
#include "model/project/ModelStrings.h"
#include "model/macros/KeyMacroTables.h"
#include "model/macros/PrimitiveFactory.h"
#include "modelservices/PavimoDocServices.h"

IMPLEMENT_DYNAMIC(CPrimitiveData, CDataChunk)
IMPLEMENT_DYNAMIC(CPrimitiveRawData, CPrimitiveData)
IMPLEMENT_DYNCREATE(CDummyMacro, CPrimitiveRawData)

namespace {

constexpr WORD kArchiveVersion = 0x0100;
constexpr SHORT kDisplayTextOpcode = 81;
constexpr SHORT kSendCommandOpcode = 74;

// Where the action record keeps the string-folder index of its text.
constexpr std::size_t kSendCommandStringAt = 115;
constexpr std::size_t kDisplayTextStringAt = 7;
constexpr char kLanguageSeparator = '\xFF';
constexpr int kLongestFolderText = 32768;

sPROJECT* CurrentProject() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document ? document->GetProject() : nullptr;
}

int ProjectLanguageCount() {
    const sPROJECT* project = CurrentProject();
    if (!project || project->languageCount == 0) return 1;
    return project->languageCount;
}

// Whether the archive form carries a text behind the action: always for a
// send-command action, and for a display-text action of a multi-language
// project. The flag follows the opcode, not whether the kind decodes its
// text, so that readers always find the text they expect.
bool CarriesArchiveText(SHORT opcode) {
    return opcode == kSendCommandOpcode || (opcode == kDisplayTextOpcode && ProjectLanguageCount() >= 2);
}

// The text of a kind that keeps its record as bytes, from the string folder
// entry its record names: the command string in its escaped form, or the
// display text's first language.
std::string FolderTextOfRecord(SHORT opcode, const std::vector<BYTE>& record) {
    const std::size_t at = opcode == kSendCommandOpcode ? kSendCommandStringAt : kDisplayTextStringAt;
    WORD index = 0;
    sPROJECT* project = CurrentProject();
    if (record.size() < at + sizeof index || !project) return {};
    std::memcpy(&index, record.data() + at, sizeof index);
    if (index == 0) return {};
    std::vector<char> buffer(kLongestFolderText, 0);
    if (!RemoveString(index, project, buffer.data(), kLongestFolderText, FALSE)) return {};
    std::string text(buffer.data());
    if (opcode == kSendCommandOpcode) {
        ConvertMacroText(0, text);
    } else {
        text = text.substr(0, text.find(kLanguageSeparator));
    }
    return text;
}

}  // namespace

void CPrimitiveData::CopyFrom(const CPrimitiveData& source) {
    CopyNumbers(source);
    SetOpcode(source.GetOpcode());
    SetParamLength(source.GetParamLength());
    treeIcon_ = source.treeIcon_;
    SetAuxNumber(source.GetAuxNumber());
}

void CPrimitiveData::LoadAction(const sACTION* record) {
    if (!record) return;
    SetOpcode(record->opcode);
    SetParamLength(record->length);
}

void CPrimitiveData::StoreAction(sACTION* record) const {
    if (!record) return;
    record->opcode = GetOpcode();
    record->length = GetParamLength();
}

std::string CPrimitiveData::GetDescription() const {
    // A format with conversions is shown as it is: the kinds that carry the
    // values format them themselves.
    return model::LoadModelString(IDS_ACTION_DESCRIPTION_BASE + static_cast<UINT>(static_cast<int>(GetOpcode())));
}

CPrimitiveData* CPrimitiveData::Clone() const {
    CObject* object = GetRuntimeClass()->CreateObject();
    auto* copy = dynamic_cast<CPrimitiveData*>(object);
    if (!copy) {
        delete object;
        return nullptr;
    }
    copy->CopyFrom(*this);
    return copy;
}

CPrimitiveData* CPrimitiveData::SerializeAction(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kArchiveVersion << GetOpcode() << GetParamLength();
        if (GetParamLength() == 0) return nullptr;
        std::vector<BYTE> record(GetRecordSize());
        StoreAction(reinterpret_cast<sACTION*>(record.data()));
        ar.Write(record.data(), static_cast<UINT>(record.size()));
        std::string text;
        const bool hasText = CarriesArchiveText(GetOpcode());
        if (hasText && !GetArchiveText(text)) text = FolderTextOfRecord(GetOpcode(), record);
        ar << static_cast<LONG>(hasText ? 1 : 0);
        if (hasText) {
            ar << static_cast<WORD>(text.size());
            ar << CString(text.c_str());
        }
        return nullptr;
    }

    WORD version = 0;
    SHORT opcode = 0;
    WORD length = 0;
    ar >> version >> opcode >> length;
    SetOpcode(opcode);
    SetParamLength(length);
    std::vector<BYTE> record(ACTION_HEADER_SIZE + std::size_t{length});
    std::unique_ptr<CPrimitiveData> primitive;
    if (length > 0) {
        if (ar.Read(record.data(), static_cast<UINT>(record.size())) != record.size())
            AfxThrowArchiveException(CArchiveException::endOfFile);
        // The record's own header must agree with the words in front of it;
        // its length decides how many bytes the kind reads.
        auto* action = reinterpret_cast<sACTION*>(record.data());
        action->opcode = opcode;
        action->length = length;
        primitive.reset(CPrimitiveFactory::CreateFromRecord(action));
        LONG flag = 0;
        ar >> flag;
        if (flag == 1) {
            WORD characters = 0;
            CString text;
            ar >> characters >> text;
            if (primitive && opcode == kSendCommandOpcode) primitive->SetArchiveText(std::string(text.GetString(), static_cast<std::size_t>(text.GetLength())));
        }
    } else {
        sACTION action{opcode, 0};
        std::memcpy(record.data(), &action, sizeof action);
        primitive.reset(CPrimitiveFactory::CreateFromRecord(&action));
    }
    return primitive.release();
}

void CPrimitiveRawData::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* raw = dynamic_cast<const CPrimitiveRawData*>(&source)) parameters_ = raw->parameters_;
    parameters_.resize(GetParamLength());
}

void CPrimitiveRawData::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(record) + ACTION_HEADER_SIZE;
    parameters_.assign(bytes, bytes + record->length);
}

void CPrimitiveRawData::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    std::copy(parameters_.begin(), parameters_.end(), reinterpret_cast<BYTE*>(record) + ACTION_HEADER_SIZE);
}

void CPrimitiveRawData::SetParamLength(WORD length) {
    CPrimitiveData::SetParamLength(length);
    parameters_.resize(length);
}
