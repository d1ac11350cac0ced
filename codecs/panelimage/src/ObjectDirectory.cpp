#include "ObjectDirectory.h"

#include <algorithm>

#include "ProjectFields.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr DWORD kDirectorySize = 70;
constexpr std::size_t kVersionAt = 6;
constexpr std::size_t kSpecialListsAt = 16;
constexpr std::size_t kListCountAt = 56;
constexpr std::size_t kListHeadsAt = 58;
constexpr std::size_t kExtraListAt = 62;

ObjectListHead headAt(const BYTE* head) {
    return {readField<SHORT>(head, 0), readField<WORD>(head, 2), readField<WORD>(head, 4), readField<VADDR>(head, 6)};
}

}  // namespace

std::span<BYTE> ObjectDirectory(sPROJECT& project) {
    if ((projectByte(project, project::kObjectFlags) & 7) == 0) return {};
    const auto directory = win32::resolve(projectDword(project, project::kTouchDescriptor), kDirectorySize);
    if (directory.empty() || directory[kVersionAt] <= 2) return {};
    return directory.first(kDirectorySize);
}

BYTE ObjectDirectoryVersion(std::span<const BYTE> directory) {
    return directory.size() > kVersionAt ? directory[kVersionAt] : 0;
}

std::optional<ObjectListHead> ReadObjectListHead(VADDR address) {
    const auto head = win32::resolve(address, kObjectListHeadSize);
    if (head.empty()) return std::nullopt;
    return headAt(head.data());
}

std::optional<ObjectListHead> SpecialObjectList(std::span<const BYTE> directory, int k) {
    if (directory.size() < kDirectorySize || k < 1 || k > kSpecialObjectLists) return std::nullopt;
    return ReadObjectListHead(readField<VADDR>(directory.data(), kSpecialListsAt + 4 * (k - 1)));
}

std::optional<ObjectListHead> ExtraObjectList(std::span<const BYTE> directory) {
    if (directory.size() < kDirectorySize) return std::nullopt;
    return ReadObjectListHead(readField<VADDR>(directory.data(), kExtraListAt));
}

std::vector<ObjectListHead> PageObjectLists(std::span<const BYTE> directory) {
    std::vector<ObjectListHead> lists;
    if (directory.size() < kDirectorySize) return lists;
    const WORD count = readField<WORD>(directory.data(), kListCountAt);
    const auto heads = win32::resolve(readField<VADDR>(directory.data(), kListHeadsAt));
    const std::size_t held = std::min<std::size_t>(count, heads.size() / kObjectListHeadSize);
    for (std::size_t i = 0; i < held; ++i) lists.push_back(headAt(heads.data() + i * kObjectListHeadSize));
    return lists;
}

std::vector<std::span<BYTE>> ListObjects(const ObjectListHead& list) {
    std::vector<std::span<BYTE>> objects;
    const auto pointers = win32::resolve(list.objects, std::size_t{list.count} * 4);
    if (pointers.empty()) return objects;
    for (WORD j = 0; j < list.count; ++j) {
        const auto object = win32::resolve(readField<VADDR>(pointers.data(), 4u * j));
        if (!object.empty()) objects.push_back(object);
    }
    return objects;
}

}  // namespace saveget
