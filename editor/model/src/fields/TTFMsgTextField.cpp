// The TrueType form of the message text field: its kind code, its 256-byte
// record with the font and the two colours, its archive tail and its fit
// to a new panel model.
#include <algorithm>
#include <cstring>

#include "afx/CArchive.h"
#include "model/project/MLImp.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/MsgTextField.h"
#include "model/fields/NumericFields.h"
#include "modelservices/FieldKindHost.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PavimoDocServices.h"
#include "sDISPLAYREC.h"
#include "win32/codepage.h"

IMPLEMENT_SERIAL(CTTFMsgTextField, CMsgTextField, 0)

namespace {

// Byte offsets in the stored record. The font has 60 bytes, from 174 up to 234, the size of a
// LOGFONTA; the flags, two colours, image count and image block follow in steps of four and end at
// 254.
constexpr std::size_t kLogFontAt = 174;
constexpr std::size_t kFontFlagsAt = 234;
constexpr std::size_t kFirstColourAt = 238;
constexpr std::size_t kSecondColourAt = 242;
constexpr std::size_t kImageCountAt = 246;
constexpr std::size_t kImageBlockAt = 250;
constexpr DWORD kLanguageFontFlag = 0x02;
constexpr BYTE kOnlyIndexBits = 0x03;
constexpr BYTE kReferenceBitsOf110 = 0x0F;

bool PanelShowsTrueTypeText() {
    return (model::CurrentPanelDescription().DisplayFlags() & DISPLAY_FLAG_TRUETYPE_TEXT) != 0;
}

// Copies bytes instead of writing through a cast pointer, because offsets such as 234 and 238 are
// not multiples of four. Neither Put nor Get checks bounds, so the caller must have checked the
// image size first.
template <typename T>
void Put(std::span<BYTE> image, std::size_t at, T value) {
    std::memcpy(image.data() + at, &value, sizeof value);
}

template <typename T>
T Get(std::span<const BYTE> image, std::size_t at) {
    T value;
    std::memcpy(&value, image.data() + at, sizeof value);
    return value;
}

}  // namespace

void CTTFMsgTextField::SetDefaults() {
    CMsgTextField::SetDefaults();
    if (!GetFieldRecord()) return;
    // The first byte of the object record is the kind. GetKind depends on the field record's flags
    // and on the font kind, so it is asked only after the base defaults are in place.
    Buffer()[0] = GetKind();
    ResetLogFont();
}

// Offsets 0 and 16 are the height and weight members of a LOGFONT, and 400 is normal weight.
// Clearing the array first supplies the terminator after the five letters of the face name and
// leaves the character set at 0, ANSI_CHARSET.
void CTTFMsgTextField::ResetLogFont() {
    logFont_.fill(0);
    const LONG height = 16, weight = 400;
    std::memcpy(&logFont_[0], &height, sizeof height);
    std::memcpy(&logFont_[16], &weight, sizeof weight);
    std::memcpy(&logFont_[model::kLogFontFaceOffset], "Arial", 5);
}

// The kind is worked out on demand from the panel, the font and the record. The indexed kind needs
// at least one of the two low index bits, no higher index bit and a zero low half of hostByte.
// Index flags 0x02 with hostByte 0x10 therefore give the indexed kind, while index flags 0x06 give
// the plain TrueType kind.
BYTE CTTFMsgTextField::GetKind() const {
    if (!PanelShowsTrueTypeText() || GetFontKind() == CHUNK_FONT_PANEL) return MSG_FIELD_KIND;
    const tagFIELDREC* record = GetFieldRecord();
    if (record && (record->indexFlags & kOnlyIndexBits) && !(record->indexFlags & ~kOnlyIndexBits) &&
        !(record->hostByte & kReferenceBitsOf110))
        return TTF_MSG_FIELD_INDEXED_KIND;
    return TTF_MSG_FIELD_KIND;
}

void CTTFMsgTextField::CopyContentFrom(const CFieldRec& other) {
    CMsgTextField::CopyContentFrom(other);
    // A source of another class has no font to offer, so this field then keeps its own font bytes.
    if (const auto* source = dynamic_cast<const CTTFMsgTextField*>(&other)) {
        SetFontKind(source->GetFontKind());
        logFont_ = source->logFont_;
    }
}

// Reading must follow the writing order exactly: base data, font kind as a WORD, the raw font
// bytes, then the two colours. Changing the order or a size here makes existing archives
// unreadable.
void CTTFMsgTextField::Serialize(CArchive& ar) {
    CMsgTextField::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(GetFontKind());
        ar.Write(logFont_.data(), static_cast<UINT>(logFont_.size()));
        ar << colours_[0] << colours_[1];
        return;
    }
    WORD fontKind = 0;
    ar >> fontKind;
    if (ar.Read(logFont_.data(), static_cast<UINT>(logFont_.size())) != logFont_.size())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    ar >> colours_[0] >> colours_[1];
    // Applied last, so an archive that ends early throws before the kind is used. The cast back to
    // SHORT restores a negative kind, since -1 is stored as 0xFFFF and read as -1 again.
    SetFontKind(static_cast<SHORT>(fontKind));
}

BOOL CTTFMsgTextField::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                         bool showMessage) {
    // Remembered before the next line can switch the field to the panel font. Only a field that
    // had the panel font on entry goes on to the base adaptation and the new colours; one switched
    // just now returns TRUE straight away.
    const bool wasPanelFont = GetFontKind() == CHUNK_FONT_PANEL;
    if (!model::ShowsTrueTypeText(model::CurrentPanelDescription())) SetFontKind(CHUNK_FONT_PANEL);
    if (!wasPanelFont) return TRUE;
    if (!CFieldRec::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    const sOBHDR* header = GetRecord();
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    colours_[0] = palette.GetPaletteColor(header->colour3, header->paletteKind);
    colours_[1] = palette.GetPaletteColor(header->drawMode == 1 ? header->colour4 : header->colour2, header->paletteKind);
    return TRUE;
}

// An image counts as TrueType only if it is long enough and its first byte is one of the two
// TrueType kinds. The size is tested first, which keeps the reads at the fixed offsets inside the
// image. Anything else accepted by TakesRecordKind is loaded with the panel font and leaves the
// font bytes and colours untouched.
void CTTFMsgTextField::LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) {
    if (!TakesRecordKind(image)) return;
    const bool trueType = image.size() >= TTF_MSG_FIELD_RECORD_SIZE &&
                          (image[0] == TTF_MSG_FIELD_KIND || image[0] == TTF_MSG_FIELD_INDEXED_KIND);
    if (trueType) {
        // One bit separates the two outline font kinds: flags 0x03 select the language font, flags
        // 0x01 the TrueType font.
        SetFontKind((Get<DWORD>(image, kFontFlagsAt) & kLanguageFontFlag) ? CHUNK_FONT_LANGUAGE : CHUNK_FONT_TRUETYPE);
        colours_[0] = Get<LONG>(image, kFirstColourAt);
        colours_[1] = Get<LONG>(image, kSecondColourAt);
        std::copy_n(image.begin() + kLogFontAt, logFont_.size(), logFont_.begin());
    } else {
        SetFontKind(CHUNK_FONT_PANEL);
    }
    CMsgTextField::LoadObjectRecord(image, project, pageNumber);
}

void CTTFMsgTextField::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    CFieldRec::StoreObjectRecord(image, project, pageNumber);
    if (image.size() < TTF_MSG_FIELD_RECORD_SIZE) return;
    // Clears everything behind the object header, including what the base class may have put
    // there, so the tail must be written after this. An image too short for the full record has
    // already returned with the base class content only.
    std::fill(image.begin() + sizeof(sOBHDR), image.begin() + TTF_MSG_FIELD_RECORD_SIZE, BYTE{0});
    if (!PanelShowsTrueTypeText() || GetFontKind() == CHUNK_FONT_PANEL) {
        // The panel font form has no tail: the bytes after the header stay zero and the kind byte
        // says message field.
        image[0] = MSG_FIELD_KIND;
        return;
    }
    std::copy(logFont_.begin(), logFont_.end(), image.begin() + kLogFontAt);
    Put<DWORD>(image, kFontFlagsAt, GetFontKind() == CHUNK_FONT_LANGUAGE ? kLanguageFontFlag : 0);
    // The cached colours are refreshed from the header and the current palette, so the record gets
    // the colours now in effect and not those last loaded.
    colours_ = GetColourPair();
    Put<LONG>(image, kFirstColourAt, colours_[0]);
    Put<LONG>(image, kSecondColourAt, colours_[1]);
    image[0] = GetKind();
    // Without image numbers the count and block stay at the zeros written by the fill.
    if (imageNumbers_ != 0) {
        Put<DWORD>(image, kImageCountAt, imageNumberCount_);
        Put<DWORD>(image, kImageBlockAt, static_cast<DWORD>(imageNumbers_));
    }
}

// The first colour comes from colour3. The second depends on the draw mode: colour4 in mode 1,
// colour2 in any other.
std::array<LONG, 2> CTTFMsgTextField::GetColourPair() const {
    const sOBHDR* header = GetRecord();
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    return {palette.GetPaletteColor(header->colour3, header->paletteKind),
            palette.GetPaletteColor(header->drawMode == 1 ? header->colour4 : header->colour2, header->paletteKind)};
}

model::Size CTTFMsgTextField::GetSizeInChars() const {
    const sOBHDR* header = GetRecord();
    const model::Size one = model::CellSizeToPixels(GetCharCellSize(header->gridCode));
    const model::Size size = GetSize();
    // The inner limits prevent a division by zero for an empty cell, and the outer ones report at
    // least one character each way. A field of 100 by 20 pixels with 8 by 16 cells gives 12 by 1.
    return {std::max<LONG>(1, size.cx / std::max<LONG>(1, one.cx)), std::max<LONG>(1, size.cy / std::max<LONG>(1, one.cy))};
}

int CTTFMsgTextField::UsesSeveralLanguages() const { return model::ProjectLanguageCount() > 1 ? 1 : 0; }

// With the language font, the character set comes from the face the document holds for that
// language. Without a document or such a face, and for the other font kinds, it comes from the
// field's own font bytes.
UINT CTTFMsgTextField::CodePageOf(int language) const {
    if (GetFontKind() == CHUNK_FONT_LANGUAGE) {
        if (model::PavimoDocServices* document = model::GetCurrentDoc())
            if (const auto face = document->GetLanguageFace(language)) return model::CharsetToCodePage(face->charSet);
    }
    return model::CharsetToCodePage(logFont_[model::kLogFontCharSetOffset]);
}

std::u16string CTTFMsgTextField::ToUnicode(const std::string& text, int language) const {
    if (text.empty()) return {};
    std::u16string wide(text.size() + 1, u'\0');
    // The length is passed explicitly, so the result carries no terminator and the string is cut
    // to the returned count. A failed conversion returns 0 and gives an empty string.
    const int written = MultiByteToWideChar(CodePageOf(language), 0, text.data(), static_cast<int>(text.size()),
                                            reinterpret_cast<LPWSTR>(wide.data()), static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(std::max(written, 0)));
    return wide;
}

std::string CTTFMsgTextField::FromUnicode(const std::u16string& text, int language) const {
    if (text.empty()) return {};
    // Two bytes for each UTF-16 unit cover single-byte and double-byte code pages; three units get
    // a buffer of 8 bytes.
    std::string narrow(text.size() * 2 + 2, '\0');
    const int written = WideCharToMultiByte(CodePageOf(language), 0, reinterpret_cast<LPCWSTR>(text.data()),
                                            static_cast<int>(text.size()), narrow.data(),
                                            static_cast<int>(narrow.size()), nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(std::max(written, 0)));
    return narrow;
}
