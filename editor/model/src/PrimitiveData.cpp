/*
 * Holds the common part of a macro action, its opcode and parameter length, and moves it between
 * objects, flat sACTION records and an archive. SerializeAction does both directions: storing
 * writes the object's record and any text, loading rebuilds the record and lets CPrimitiveFactory
 * make the fitting object from it. CPrimitiveRawData adds the parameter bytes that follow the
 * record header, and keeps their number equal to the parameter length.
 */
#include "model/macros/PrimitiveData.h"

#include <algorithm>
#include <cstring>

#include "afx/Exceptions.h"
#include "model/ModelStrings.h"
#include "model/macros/PrimitiveFactory.h"
#include "model/services/PavimoDoc.h"

IMPLEMENT_DYNAMIC(CPrimitiveData, CDataChunk)
IMPLEMENT_DYNAMIC(CPrimitiveRawData, CPrimitiveData)
IMPLEMENT_DYNCREATE(CDummyMacro, CPrimitiveRawData)

namespace {

constexpr WORD kArchiveVersion = 0x0100;
constexpr SHORT kDisplayTextOpcode = 81;
constexpr SHORT kSendCommandOpcode = 74;

int ProjectLanguageCount() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    const sPROJECT* project = document ? document->GetProject() : nullptr;
    if (!project || project->languageCount == 0) return 1;
    return project->languageCount;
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

// Makes an object of the same runtime class and fills it through CopyFrom; the caller owns it. A
// class that cannot be created dynamically gives null.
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

// Storing returns null. Loading returns a new object that the caller owns, or null if the factory
// makes none; this object only takes over the opcode and length.
CPrimitiveData* CPrimitiveData::SerializeAction(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kArchiveVersion << GetOpcode() << GetParamLength();
        if (GetParamLength() == 0) return nullptr;
        // The loader reads ACTION_HEADER_SIZE plus the length, so GetRecordSize must come to the
        // same number or the rest of the archive shifts.
        std::vector<BYTE> record(GetRecordSize());
        StoreAction(reinterpret_cast<sACTION*>(record.data()));
        ar.Write(record.data(), static_cast<UINT>(record.size()));
        std::string text;
        bool hasText = false;
        // Display texts are written only when the project has two or more languages.
        if (GetOpcode() == kSendCommandOpcode ||
            (GetOpcode() == kDisplayTextOpcode && ProjectLanguageCount() >= 2))
            hasText = GetArchiveText(text);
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
            // Whatever the opcode, the count and text had to be read to move past them, but only a
            // send command takes the text.
            if (primitive && opcode == kSendCommandOpcode) primitive->SetArchiveText(std::string(text.GetString(), static_cast<std::size_t>(text.GetLength())));
        }
    } else {
        // With length 0 the archive holds neither record nor flag, so a bare header is made up
        // here.
        sACTION action{opcode, 0};
        std::memcpy(record.data(), &action, sizeof action);
        primitive.reset(CPrimitiveFactory::CreateFromRecord(&action));
    }
    return primitive.release();
}

void CPrimitiveRawData::CopyFrom(const CPrimitiveData& source) {
    CPrimitiveData::CopyFrom(source);
    if (auto* raw = dynamic_cast<const CPrimitiveRawData*>(&source)) parameters_ = raw->parameters_;
    // If the source is no raw kind, the object's own bytes stay, cut or filled with zeros to the
    // new length.
    parameters_.resize(GetParamLength());
}

void CPrimitiveRawData::LoadAction(const sACTION* record) {
    if (!record) return;
    CPrimitiveData::LoadAction(record);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(record) + ACTION_HEADER_SIZE;
    // The record must be followed by at least length bytes.
    parameters_.assign(bytes, bytes + record->length);
}

void CPrimitiveRawData::StoreAction(sACTION* record) const {
    if (!record) return;
    CPrimitiveData::StoreAction(record);
    // The caller's buffer needs room for the header plus the parameter bytes.
    std::copy(parameters_.begin(), parameters_.end(), reinterpret_cast<BYTE*>(record) + ACTION_HEADER_SIZE);
}

void CPrimitiveRawData::SetParamLength(WORD length) {
    CPrimitiveData::SetParamLength(length);
    parameters_.resize(length);
}
