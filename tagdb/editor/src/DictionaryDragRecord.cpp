#include "tagbench/DictionaryDragRecord.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

template <std::size_t N>
void putText(char (&field)[N], const CString& text) {
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), N - 1);
    std::memcpy(field, text.GetString(), length);
}

template <std::size_t N>
CString getText(const char (&field)[N]) {
    const char* end = static_cast<const char*>(std::memchr(field, 0, N));
    return CString(std::string(field, end != nullptr ? end : field + N).c_str());
}

}  // namespace

DictionaryDragRecord MakeDragRecord(const CString& databasePath, const CString& dictionary, const CString& group,
                                    WORD kind) {
    DictionaryDragRecord record;
    std::memset(&record, 0, sizeof record);
    putText(record.databasePath, databasePath);
    putText(record.dictionary, dictionary);
    putText(record.group, group);
    record.kind = kind;
    return record;
}

std::optional<DragTexts> ReadDragRecord(std::span<const BYTE> bytes) {
    if (bytes.size() != sizeof(DictionaryDragRecord)) return std::nullopt;
    DictionaryDragRecord record;
    std::memcpy(&record, bytes.data(), sizeof record);
    if (record.kind != kDragDictionary && record.kind != kDragGroup) return std::nullopt;
    DragTexts texts;
    texts.databasePath = getText(record.databasePath);
    texts.dictionary = getText(record.dictionary);
    texts.group = getText(record.group);
    texts.kind = record.kind;
    return texts;
}
