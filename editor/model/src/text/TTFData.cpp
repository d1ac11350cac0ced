#include "model/text/TTFData.h"

#include <cstring>

#include "afx/CArchive.h"
#include "afx/Exceptions.h"
#include "win32/memory.h"

namespace model {
namespace {

const TrueTypeFileLookup* fileLookup = nullptr;

// The ANSI LOGFONT: five 32-bit values, eight bytes, a 32-byte face name.
constexpr std::size_t kFaceOffset = 28;
constexpr std::size_t kFaceSize = 32;
constexpr std::size_t kWeightOffset = 16;
constexpr std::size_t kItalicOffset = 20;

}  // namespace

void SetTrueTypeFileLookup(const TrueTypeFileLookup* lookup) { fileLookup = lookup; }

}  // namespace model

bool CTTFData::Equals(const CTTFData& other) const {
    if (!std::equal(logFont_.begin(), logFont_.begin() + model::kFaceOffset, other.logFont_.begin())) return false;
    return GetFaceName() == other.GetFaceName();
}

std::string CTTFData::GetFaceName() const {
    const char* face = reinterpret_cast<const char*>(logFont_.data() + model::kFaceOffset);
    return std::string(face, strnlen(face, model::kFaceSize));
}

void CTTFData::SetDefaultFace() {
    std::fill(logFont_.begin() + model::kFaceOffset, logFont_.end(), 0);
    std::memcpy(logFont_.data() + model::kFaceOffset, "Arial", 5);
}

void CTTFData::LoadFromRecord(const sTTFREC& record) {
    kind_ = record.kind;
    SetLogFontBytes(record.logFont);
}

void CTTFData::StoreToRecord(sTTFREC& record) const {
    record.kind = TTFREC_KIND;
    std::copy(logFont_.begin(), logFont_.end(), record.logFont);
    std::memset(record.fileName, 0, sizeof record.fileName);
    const std::string file = GetFontFileName();
    std::memcpy(record.fileName, file.data(), std::min(file.size(), sizeof record.fileName));
}

void CTTFData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kind_;
        ar.Write(logFont_.data(), TTF_LOGFONT_SIZE);
        return;
    }
    ar >> kind_;
    if (ar.Read(logFont_.data(), TTF_LOGFONT_SIZE) != TTF_LOGFONT_SIZE)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

std::string CTTFData::GetFontFileName() const {
    if (!model::fileLookup) return {};
    LONG weight = 0;
    std::memcpy(&weight, logFont_.data() + model::kWeightOffset, sizeof weight);
    return model::fileLookup->FileOf(GetFaceName(), weight, logFont_[model::kItalicOffset] != 0);
}

DWORD CTTFTable::FindOrAdd(const CTTFData& font) {
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i]->Equals(font)) return static_cast<DWORD>(i + 1);
    fonts_.push_back(std::make_unique<CTTFData>(font));
    return static_cast<DWORD>(fonts_.size());
}

const CTTFData* CTTFTable::GetByIndex(DWORD index) const {
    if (index == 0 || index > fonts_.size()) return nullptr;
    return fonts_[index - 1].get();
}

void CTTFTable::LoadFromImage(const sTTFTABLE& table) {
    const DWORD count = table.count;
    for (DWORD i = 0; i < count; ++i) {
        const auto* record = win32::resolveAs<sTTFREC>(table.records + i * sizeof(sTTFREC));
        if (!record) break;
        auto font = std::make_unique<CTTFData>();
        font->LoadFromRecord(*record);
        fonts_.push_back(std::move(font));
    }
}

bool CTTFTable::StoreIntoImage(sTTFTABLE& table) const {
    VADDR records = 0;
    if (!fonts_.empty()) {
        records = win32::heapCalloc(fonts_.size() * sizeof(sTTFREC));
        if (!records) return false;
        for (std::size_t i = 0; i < fonts_.size(); ++i)
            fonts_[i]->StoreToRecord(*win32::resolveAs<sTTFREC>(records + static_cast<VADDR>(i * sizeof(sTTFREC))));
    }
    win32::heapFree(table.records);
    table.records = records;
    table.count = static_cast<DWORD>(fonts_.size());
    return true;
}
