#include "NamedLists.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CodecSupport.h"
#include "DriverBinding.h"
#include "ImageOffsets.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "win32/memory.h"

namespace saveget {
namespace {

// The block at root offset 983, as the editor keeps it.
constexpr std::size_t kBlockSize = 22;
constexpr std::size_t kBlockWord = 0;
constexpr std::size_t kTagCount = 2;
constexpr std::size_t kNodeCount = 4;
constexpr std::size_t kTags = 6;
constexpr std::size_t kNodes = 10;
constexpr std::size_t kPath = 14;
// A node name record: protocol code, node, name.
constexpr std::size_t kNodeSize = 12;
constexpr std::size_t kNodeName = 4;
// A tag record: name, its 32-byte address block, kind, flags.
constexpr std::size_t kTagSize = 15;
constexpr std::size_t kTagName = 0;
constexpr std::size_t kTagAddress = 4;
constexpr std::size_t kTagKind = 8;
constexpr DWORD kAddressSize = 32;

constexpr DWORD kNamedHead = 8;
constexpr DWORD kNamedItem = 9;
constexpr DWORD kAddressItem = 12;

BYTE* tagBlock(const sPROJECT& project) {
    return win32::resolve(projectDword(project, project::kNetworkConfig), kBlockSize).data();
}

VADDR copyText(const BYTE* chars, DWORD length) {
    const VADDR block = AllocateForProject(length + 1);
    if (block && length) std::memcpy(win32::resolve(block, length + 1).data(), chars, length);
    return block;
}

bool namedListsAsked() { return (CurrentPass().optionFlagsA & kOptionNamedLists) != 0; }

}  // namespace

DWORD WriteNamedList(sPROJECT& project, Image& image, DWORD cursor) {
    const BYTE* block = tagBlock(project);
    if (!namedListsAsked() || !block) return cursor;
    const DWORD n = readField<WORD>(block, kNodeCount);
    const auto nodes = win32::resolve(readField<VADDR>(block, kNodes), std::size_t{n} * kNodeSize);
    if (n != 0 && nodes.empty()) return cursor;
    const std::string path = BlockText(readField<VADDR>(block, kPath));
    image.put16(cursor, readField<WORD>(block, kBlockWord));
    image.put16(cursor + 2, static_cast<WORD>(n));
    image.putFarPtr(cursor + 4, cursor + kNamedHead);
    image.put8(cursor + 7, static_cast<BYTE>(path.size()));
    image.putBytes(cursor + kNamedHead, path.data(), static_cast<DWORD>(path.size()));
    DWORD at = cursor + kNamedHead + static_cast<DWORD>(path.size());
    for (DWORD i = 0; i < n; ++i) {
        const BYTE* node = nodes.data() + i * kNodeSize;
        const std::string name = BlockText(readField<VADDR>(node, kNodeName));
        image.put16(at, static_cast<WORD>(kNamedItem));
        image.put16(at + 2, readField<WORD>(node, 0));
        image.put16(at + 4, readField<WORD>(node, 2));
        image.put16(at + 6, static_cast<WORD>(i + 1));
        image.put8(at + 8, static_cast<BYTE>(name.size()));
        image.putBytes(at + kNamedItem, name.data(), static_cast<DWORD>(name.size()));
        at += kNamedItem + static_cast<DWORD>(name.size());
    }
    return at;
}

DWORD WriteNamedAddressList(sPROJECT& project, Image& image, DWORD cursor) {
    const BYTE* block = tagBlock(project);
    if (!namedListsAsked() || !block) return cursor;
    const DWORD n = readField<WORD>(block, kTagCount);
    const auto tags = win32::resolve(readField<VADDR>(block, kTags), std::size_t{n} * kTagSize);
    if (n != 0 && tags.empty()) return cursor;
    const DWORD a = CurrentRun().addressLength;
    image.put16(cursor, readField<WORD>(block, kBlockWord));
    DWORD at = cursor + 4;
    WORD converted = 0;
    for (DWORD i = 0; i < n; ++i) {
        const BYTE* tag = tags.data() + i * kTagSize;
        const auto address = win32::resolve(readField<VADDR>(tag, kTagAddress), kAddressSize);
        if (address.empty()) continue;
        BYTE reference[kAddressSize];
        std::memcpy(reference, address.data(), kAddressSize);
        BYTE generic[kGenericAddressRoom] = {};
        BYTE descriptor[2] = {};
        BYTE scratch = 0;
        // An entry whose plug-in cannot convert it is left out and not counted.
        if (!ConvertReferenceProject2PLC(project, reference, generic, descriptor, scratch, LongForm::NodeBit))
            continue;
        const std::string name = BlockText(readField<VADDR>(tag, kTagName));
        const DWORD nameAt = at + kAddressItem + a + 1;
        std::memset(image.at(at, kAddressItem + a + 1), 0, kAddressItem + a + 1);
        image.put16(at, static_cast<WORD>(kAddressItem));
        image.put16(at + 2, readField<WORD>(tag, kTagKind));
        image.put16(at + 4, static_cast<WORD>(i + 1));
        image.putBytes(at + 6, descriptor, 2);
        image.putFarPtr(at + 8, nameAt);
        image.putBytes(at + 11, generic, a);
        image.put8(at + kAddressItem + a, static_cast<BYTE>(name.size()));
        image.putBytes(nameAt, name.data(), static_cast<DWORD>(name.size()));
        at = nameAt + static_cast<DWORD>(name.size());
        ++converted;
    }
    image.put16(cursor + 2, converted);
    return at;
}

void DecodeNamedList(sPROJECT& project, const ImageView& image, DWORD element) {
    const BYTE* head = image.at(element, kNamedHead);
    if (!head) return;
    const VADDR block = AllocateForProject(kBlockSize);
    BYTE* own = block ? win32::resolve(block, kBlockSize).data() : nullptr;
    if (!own) return;
    writeField<WORD>(own, kBlockWord, readField<WORD>(head, 0));
    writeField<DWORD>(&project, project::kNetworkConfig, block);
    DWORD title = 0;
    const DWORD length = head[7];
    const BYTE* chars = image.farPtr(element + 4, title) ? image.at(title, length) : nullptr;
    writeField<VADDR>(own, kPath, copyText(chars, chars ? length : 0));
    const DWORD n = readField<WORD>(head, 2);
    if (n == 0) return;
    const VADDR nodes = AllocateForProject(n * kNodeSize);
    BYTE* records = nodes ? win32::resolve(nodes, n * kNodeSize).data() : nullptr;
    if (!records) return;
    DWORD at = element + kNamedHead + length;
    DWORD kept = 0;
    for (; kept < n; ++kept) {
        const BYTE* item = image.at(at, kNamedItem);
        if (!item) break;
        const DWORD b = item[8];
        const BYTE* name = image.at(at + kNamedItem, b);
        const DWORD size = readField<WORD>(item, 0);
        if (!name || size < kNamedItem) break;  // a size that would not move on ends the list
        BYTE* record = records + kept * kNodeSize;
        writeField<WORD>(record, 0, readField<WORD>(item, 2));
        writeField<WORD>(record, 2, readField<WORD>(item, 4));
        writeField<VADDR>(record, kNodeName, copyText(name, b));
        at += size + b;
    }
    writeField<WORD>(own, kNodeCount, static_cast<WORD>(kept));
    writeField<VADDR>(own, kNodes, kept ? nodes : 0);
}

void DecodeNamedAddressList(sPROJECT& project, const ImageView& image, DWORD element) {
    BYTE* own = tagBlock(project);
    if (!own) return;
    const DWORD a = CurrentRun().addressLength;
    const DWORD n = image.u16(element + 2);
    if (n == 0 || !image.has(element, 4)) return;
    const VADDR tags = AllocateForProject(n * kTagSize);
    BYTE* records = tags ? win32::resolve(tags, n * kTagSize).data() : nullptr;
    if (!records) return;
    DWORD at = element + 4;
    DWORD kept = 0;
    for (DWORD i = 0; i < n; ++i) {
        const BYTE* item = image.at(at, kAddressItem + a + 1);
        if (!item) break;
        const DWORD lengthAt = readField<WORD>(item, 0) + a;
        const BYTE* length = image.at(at + lengthAt, 1);
        if (!length || lengthAt < kAddressItem + a) break;
        const BYTE* name = image.at(at + lengthAt + 1, *length);
        if (!name) break;
        BYTE generic[kGenericAddressRoom] = {};
        std::memcpy(generic, item + 11, std::min(a, kGenericAddressRoom));
        BYTE reference[kAddressSize] = {};
        BYTE* record = records + kept * kTagSize;
        if (DecodeReferenceAddress(project, generic, item + 6, reference))
            writeField<VADDR>(record, kTagAddress, CopyForProject(reference, kAddressSize));
        writeField<VADDR>(record, kTagName, copyText(name, *length));
        writeField<WORD>(record, kTagKind, readField<WORD>(item, 2));
        ++kept;
        at += lengthAt + 1 + *length;
    }
    writeField<WORD>(own, kTagCount, static_cast<WORD>(kept));
    writeField<VADDR>(own, kTags, kept ? tags : 0);
}

}  // namespace saveget
