// The archive form of a page object, used by the clipboard, drag and drop
// and catalogue files:
//   version word (the chunk base)
//   54-byte head: 0 format (16), 2 type, 3 subKind, 4 drawingLevel, 5 flags,
//     6 objectNumber (32), 10/12/14/16 x, y, width, height (low 16 bits each),
//     18 layer (16), 20 ownerGroup (16), 22-35 record bytes 30-43,
//     36 link (32), 40 colour5Value (32), 44-53 zero
//   only with format 5: a 116-byte block (0 refFlags bits 0-2, 1-111 the
//     field reference, 112 trueTypeIndex (32)), the reference text (32-bit
//     length, then the bytes), and the field reference once more.
// Bit 2 of the flags is the black fifth colour's mark: without it a copied
// bitmap whose transparent colour is black (a value of 0) pastes with none.
// Positions keep 16 bits in the file but are read back as signed values, so
// an object left of or above the page survives a copy and paste.
#include <algorithm>
#include <array>
#include <cstring>

#include "afx/CArchive.h"
#include "afx/Exceptions.h"
#include "model/chunks/ObDataChunk.h"
#include "modelservices/PavimoDocServices.h"

namespace {

constexpr std::size_t kHeadSize = 54;
constexpr std::size_t kReferenceBlockSize = 116;
constexpr std::size_t kRecordBytesFromGrid = 14;  // record bytes 30 to 43
constexpr std::size_t kTextChunk = 4096;
constexpr BYTE kArchivedRefFlags = OBHDR_REF_PRESENT | OBHDR_REF_KEPT | OBHDR_REF_COLOUR5_BLACK;

template <typename T>
void Put(BYTE* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

template <typename T>
T Get(const BYTE* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void ReadExact(CArchive& ar, void* buffer, std::size_t count) {
    if (ar.Read(buffer, static_cast<UINT>(count)) != count) AfxThrowArchiveException(CArchiveException::endOfFile);
}

std::array<BYTE, kHeadSize> EncodeHead(const sOBHDR& r) {
    std::array<BYTE, kHeadSize> head{};
    Put<WORD>(&head[0], r.format);
    head[2] = r.type;
    head[3] = r.subKind;
    head[4] = r.drawingLevel;
    head[5] = r.flags;
    Put<DWORD>(&head[6], r.objectNumber);
    Put<WORD>(&head[10], static_cast<WORD>(r.x));
    Put<WORD>(&head[12], static_cast<WORD>(r.y));
    Put<WORD>(&head[14], static_cast<WORD>(r.width));
    Put<WORD>(&head[16], static_cast<WORD>(r.height));
    Put<WORD>(&head[18], r.layer);
    Put<WORD>(&head[20], r.ownerGroup);
    std::memcpy(&head[22], &r.gridCode, kRecordBytesFromGrid);
    Put<DWORD>(&head[36], r.link);
    Put<LONG>(&head[40], r.colour5Value);
    return head;
}

void DecodeHead(const std::array<BYTE, kHeadSize>& head, sOBHDR& r) {
    r.format = Get<WORD>(&head[0]);
    r.type = head[2];
    r.subKind = head[3];
    r.drawingLevel = head[4];
    r.flags = head[5];
    r.objectNumber = Get<DWORD>(&head[6]);
    r.x = Get<SHORT>(&head[10]);
    r.y = Get<SHORT>(&head[12]);
    r.width = Get<WORD>(&head[14]);
    r.height = Get<WORD>(&head[16]);
    r.layer = Get<WORD>(&head[18]);
    r.ownerGroup = Get<WORD>(&head[20]);
    std::memcpy(&r.gridCode, &head[22], kRecordBytesFromGrid);
    r.link = Get<DWORD>(&head[36]);
    r.colour5Value = Get<LONG>(&head[40]);
}

// Reads a text of the given length in small steps, so that a length that a
// damaged file overstates ends in an end-of-file error, not in one huge
// allocation.
std::string ReadText(CArchive& ar, DWORD length) {
    std::string text;
    char buffer[kTextChunk];
    while (length > 0) {
        const std::size_t part = std::min<std::size_t>(length, kTextChunk);
        ReadExact(ar, buffer, part);
        text.append(buffer, part);
        length -= static_cast<DWORD>(part);
    }
    return text;
}

}  // namespace

void CObDataChunk::Serialize(CArchive& ar) {
    CDataChunk::Serialize(ar);
    if (ar.IsStoring())
        StoreArchiveForm(ar);
    else
        LoadArchiveForm(ar);
}

void CObDataChunk::StoreArchiveForm(CArchive& ar) {
    sOBHDR* record = GetRecord();
    if (!record) AfxThrowArchiveException(CArchiveException::generic);
    const auto head = EncodeHead(*record);
    ar.Write(head.data(), kHeadSize);
    if (record->format != OBHDR_FORMAT_CURRENT) return;

    std::array<BYTE, kReferenceBlockSize> block{};
    block[0] = record->refFlags & kArchivedRefFlags;
    std::memcpy(&block[1], record->fieldRef, OBHDR_FIELDREF_SIZE);
    Put<DWORD>(&block[112], record->trueTypeIndex);
    ar.Write(block.data(), kReferenceBlockSize);
    ar << static_cast<DWORD>(referenceText_.size());
    if (!referenceText_.empty()) ar.Write(referenceText_.data(), static_cast<UINT>(referenceText_.size()));
    ar.Write(record->fieldRef, OBHDR_FIELDREF_SIZE);
}

void CObDataChunk::LoadArchiveForm(CArchive& ar) {
    sOBHDR* record = GetRecord();
    if (!record) AfxThrowArchiveException(CArchiveException::generic);
    std::array<BYTE, kHeadSize> head{};
    ReadExact(ar, head.data(), kHeadSize);
    if (!TakesArchivedKind(head[2])) AfxThrowArchiveException(CArchiveException::badClass);
    DecodeHead(head, *record);
    CDataChunk::SetNumber(record->objectNumber);

    if (record->format != OBHDR_FORMAT_CURRENT) {
        record->format = OBHDR_FORMAT_CURRENT;
        record->refFlags &= static_cast<BYTE>(~kArchivedRefFlags);
        std::memset(record->fieldRef, 0, OBHDR_FIELDREF_SIZE);
        record->trueTypeIndex = 0;
        referenceText_.clear();
        return;
    }

    std::array<BYTE, kReferenceBlockSize> block{};
    ReadExact(ar, block.data(), kReferenceBlockSize);
    record->refFlags = (record->refFlags & static_cast<BYTE>(~kArchivedRefFlags)) | (block[0] & kArchivedRefFlags);
    std::memcpy(record->fieldRef, &block[1], OBHDR_FIELDREF_SIZE);
    record->trueTypeIndex = Get<DWORD>(&block[112]);
    if (HasTrueTypeKind())
        SetFontKind(HasRecordFlag(OBHDR_FLAG_TRUETYPE) ? CHUNK_FONT_TRUETYPE : CHUNK_FONT_PANEL);

    DWORD length = 0;
    ar >> length;
    referenceText_ = ReadText(ar, length);
    ReadExact(ar, record->fieldRef, OBHDR_FIELDREF_SIZE);
    if (model::PavimoDocServices* document = model::GetCurrentDoc()) document->FixReferenceNode(record->fieldRef);
}
