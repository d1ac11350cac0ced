// Data-format names with their per-module cache, binding a tag to an
// address, model numbers by name and scale-factor normalisation.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "PlcExportLookup.h"

namespace ex = mec::exports;

namespace {

constexpr int kFormatNameSize = 260;
constexpr int kTagTextSize = 260;
constexpr int kScaleTextSize = 255;

// A text in a writable, zero-padded buffer of at least `size` bytes, for
// exports that take a char* and may write into it.
std::vector<char> textBuffer(const CString& text, std::size_t size) {
    std::vector<char> buffer(std::max<std::size_t>(size, text.GetLength() + 1), '\0');
    std::memcpy(buffer.data(), text.GetString(), text.GetLength());
    return buffer;
}

}  // namespace

BOOL MECPlcDriver::GetDataFormatIdFromString(unsigned short& id, const CString& name) {
    if (module_ == nullptr) return FALSE;
    id = 0;
    for (const auto& [cachedId, cachedName] : formatNames_) {
        if (cachedName == name) {
            id = cachedId;
            return TRUE;
        }
    }
    auto proc = lookup<ex::ExpGetDataFormatIdFromString>("ExpGetDataFormatIdFromString");
    if (!proc) return FALSE;
    id = proc(name.GetString());
    if (id != 0) formatNames_[id] = name;
    return TRUE;
}

BOOL MECPlcDriver::GetDataFormatStringFromId(unsigned short id, CString& name) {
    if (module_ == nullptr) return FALSE;
    if (const auto cached = formatNames_.find(id); cached != formatNames_.end()) {
        name = cached->second;
        return TRUE;
    }
    auto proc = lookup<ex::ExpGetDataFormatStringFromId>("ExpGetDataFormatStringFromId");
    if (!proc) return FALSE;
    char text[kFormatNameSize + 1] = {};
    proc(id, text, kFormatNameSize);
    text[kFormatNameSize] = '\0';
    name = text;
    if (!name.IsEmpty()) formatNames_[id] = name;
    return TRUE;
}

BOOL MECPlcDriver::IsBitDataFormat(uPLCADR* adr) {
    if (module_ == nullptr) return FALSE;
    unsigned short id = 0;
    CString name;
    if (!GetDataFormat(id, adr) || !GetDataFormatStringFromId(id, name)) return FALSE;
    return name.CompareNoCase("BIT") == 0;
}

BOOL MECPlcDriver::SetTagAndDataFormat(const CString& tag, unsigned short id, uPLCSETUP* setup, uPLCADR* adr) {
    if (module_ == nullptr) return FALSE;
    SetDataFormat(id, adr);
    const BOOL wasAscii = IsASCIIDataFormat(adr);
    std::vector<char> text = textBuffer(tag, 50);
    const BOOL result = SetLogicalTag(text.data(), setup, adr);
    // Parsing the tag may have replaced an ASCII format; put it back.
    if (wasAscii) SetDataFormat(id, adr);
    return result;
}

unsigned short MECPlcDriver::formatIdFor(const CString& format, uPLCSETUP* setup, uPLCADR* adr) {
    unsigned short id = 0;
    if (!GetDataFormatIdFromString(id, format)) GetPreferredDataFormat(id, setup, adr);
    return id;
}

BOOL MECPlcDriver::SetTagAndDataFormat(const CString& tag, const CString& format, uPLCSETUP* setup, uPLCADR* adr) {
    return SetTagAndDataFormat(tag, formatIdFor(format, setup, adr), setup, adr);
}

BOOL MECPlcDriver::UpdateFieldFromTagDb(const CString& tag, unsigned short id, uPLCSETUP* setup, uPLCADR* adr) {
    auto proc = lookup<ex::ExpUpdateFieldFromTagDb>("ExpUpdateFieldFromTagDb");
    if (!proc) return FALSE;
    std::vector<char> text = textBuffer(tag, kTagTextSize);
    return proc(text.data(), id, setup, adr);
}

BOOL MECPlcDriver::UpdateFieldFromTagDb(const CString& tag, const CString& format, uPLCSETUP* setup, uPLCADR* adr) {
    return UpdateFieldFromTagDb(tag, formatIdFor(format, setup, adr), setup, adr);
}

BOOL MECPlcDriver::InitTagFieldControls(HWND dialog, _tagDEFIELD* defield, unsigned short a, const CString& first,
                                        const CString& second) {
    if (module_ == nullptr) return FALSE;
    auto proc = lookup<ex::ExpInitFieldControls1>("ExpInitFieldControls1");
    if (!proc) {
        InitFieldControls(dialog, defield, a);
        return FALSE;
    }
    std::vector<char> firstText = textBuffer(first, kTagTextSize);
    std::vector<char> secondText = textBuffer(second, kTagTextSize);
    proc(dialog, defield, a, firstText.data(), secondText.data());
    return TRUE;
}

short MECPlcDriver::GetModelNumber(uPLCSETUP* setup, const CString& name) {
    const DWORD sizes = static_cast<DWORD>(GetModelIDandNameArrays(nullptr, nullptr, nullptr));
    if (sizes == 0) return 0;
    const std::size_t count = sizes & 0xFFFFu;
    const std::size_t bytes = sizes >> 16;
    std::vector<int> ids(count, 0);
    // One spare zero byte, so the last name always ends inside the buffer.
    std::vector<char> names(bytes + 1, '\0');
    GetModelIDandNameArrays(setup, ids.empty() ? nullptr : ids.data(), names.data());
    names[bytes] = '\0';
    std::size_t offset = 0;
    for (std::size_t i = 0; i < count && offset < bytes; ++i) {
        const std::string_view model(names.data() + offset);
        if (model == name.str()) return static_cast<short>(ids[i]);
        offset += model.size() + 1;
    }
    return 1;
}

DWORD MECPlcDriver::ValidateScaleFac(eSCALETYPE type, sDISPFORMAT* disp, DWORD value, uPLCADR* adr) {
    char text[kScaleTextSize + 1] = {};
    ConvertScaleFac2String(type, disp, value, text, adr);
    text[kScaleTextSize] = '\0';
    ConvertString2ScaleFac(type, disp, &value, text, adr);
    return value;
}
