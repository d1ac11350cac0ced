// A TrueType font description: a kind byte and a 60-byte logical font
// (the graphics interface's ANSI LOGFONT layout). A new description is all
// zero. Two descriptions are equal when their logical fonts describe the
// same font; the kind byte is not compared.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "sTTFREC.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

#define TTF_LOGFONT_SIZE 60

class CArchive;

class PAVIMOMODEL_EXPORT CTTFData {
public:
    CTTFData() = default;
    virtual ~CTTFData() = default;
    CTTFData(const CTTFData&) = default;
    CTTFData& operator=(const CTTFData&) = default;

    virtual DWORD GetTypeTag() const { return 1414922308; }

    void Reset() { kind_ = 0; logFont_.fill(0); }
    bool Equals(const CTTFData& other) const;
    bool operator==(const CTTFData& other) const { return Equals(other); }

    BYTE GetKind() const { return kind_; }
    void SetKind(BYTE kind) { kind_ = kind; }
    const std::array<BYTE, TTF_LOGFONT_SIZE>& GetLogFontBytes() const { return logFont_; }
    void SetLogFontBytes(const BYTE* bytes) { if (bytes) std::copy_n(bytes, TTF_LOGFONT_SIZE, logFont_.begin()); }
    void GetLogFont(BYTE* out) const { if (out) std::copy(logFont_.begin(), logFont_.end(), out); }
    void SetLogFont(const BYTE* bytes) { SetLogFontBytes(bytes); }
    // Face name "Arial".
    void SetDefaultFace();
    std::string GetFaceName() const;

    void LoadFromRecord(const sTTFREC& record);
    // Kind 1, the logical font and the font's file name (as much of it as
    // the record holds).
    void StoreToRecord(sTTFREC& record) const;
    // One byte of kind, then the 60-byte logical font.
    void Serialize(CArchive& ar);
    // The file of the installed font with this face, weight and style;
    // empty when no lookup is installed or the font is not installed.
    std::string GetFontFileName() const;

private:
    BYTE kind_ = 0;
    std::array<BYTE, TTF_LOGFONT_SIZE> logFont_{};
};

namespace model {

// The installed TrueType fonts, as the main frame lists them: the file of a
// face with its weight and italic style.
class TrueTypeFileLookup {
public:
    virtual ~TrueTypeFileLookup() = default;
    virtual std::string FileOf(const std::string& face, LONG weight, bool italic) const = 0;
};
PAVIMOMODEL_EXPORT void SetTrueTypeFileLookup(const TrueTypeFileLookup* lookup);

}  // namespace model

// The document's TrueType font table: descriptions referred to by a 1-based
// index.
class PAVIMOMODEL_EXPORT CTTFTable {
public:
    // The index of an equal entry, else of an appended copy.
    DWORD FindOrAdd(const CTTFData& font);
    // Entry 1 to count; null for 0, past the count, or an empty table.
    const CTTFData* GetByIndex(DWORD index) const;
    DWORD GetCount() const { return static_cast<DWORD>(fonts_.size()); }
    void RemoveAll() { fonts_.clear(); }
    // Appends one description per record of the image's table (records that
    // run past their block are not read).
    void LoadFromImage(const sTTFTABLE& table);
    // Writes every entry into a new record block of the image's table,
    // replacing its old block. False when memory runs out.
    bool StoreIntoImage(sTTFTABLE& table) const;

private:
    std::vector<std::unique_ptr<CTTFData>> fonts_;
};
