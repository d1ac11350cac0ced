#include "TouchReferences.h"

#include <algorithm>

#include "ObjectDirectory.h"
#include "ObjectRecordLayout.h"
#include "ProjectFields.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr std::size_t kCurveSize = recordlayout::trendwindow::kCurveObjectSize;
constexpr int kEighthSpecialList = 8;

// The object list of `page`: the first with that page index and objects.
// The special page's list comes first and names the page index to look for.
std::optional<ObjectListHead> selectList(sPROJECT& project, WORD page) {
    const auto directory = ObjectDirectory(project);
    if (directory.empty()) return std::nullopt;
    if (page == kSpecialObjectPage) {
        const auto special = SpecialObjectList(directory, kEighthSpecialList);
        if (!special) return std::nullopt;
        if (special->count != 0) return special;
        page = special->page;
    }
    for (const ObjectListHead& list : PageObjectLists(directory))
        if (list.page == page && list.count != 0) return list;
    return std::nullopt;
}

bool allBits(WORD value, WORD mask) { return (value & mask) == mask; }

template <class Visit>
void walkReferences(sPROJECT& project, WORD page, Visit visit) {
    if (const auto list = selectList(project, page))
        for (const auto object : ListObjects(*list))
            for (const TouchReference& reference : TouchRecordReferences(object, ReferenceOrder::SequenceNumbers))
                visit(reference.field);
}

}  // namespace

std::vector<TouchReference> TouchRecordReferences(std::span<BYTE> object, ReferenceOrder order) {
    std::vector<TouchReference> references;
    const bool table = order == ReferenceOrder::FieldReferenceTable;
    const auto at = [&](std::size_t offset, bool history = false) {
        if (offset + kReferenceSize <= object.size()) references.push_back({object.data() + offset, history});
    };
    const auto byte = [&](std::size_t offset) -> BYTE { return offset < object.size() ? object[offset] : 0; };
    const auto word = [&](std::size_t offset) -> WORD {
        return offset + 2 <= object.size() ? readField<WORD>(object.data(), offset) : 0;
    };
    const auto dword = [&](std::size_t offset) -> DWORD {
        return offset + 4 <= object.size() ? readField<DWORD>(object.data(), offset) : 0;
    };
    namespace touch = recordlayout::touchcell;
    namespace buffer = recordlayout::trendbuffer;
    switch (byte(0)) {
    case 2: at(touch::kObjectPushField); break;
    case 3: {
        const auto [first, second] = touch::kObjectIlluminatedFields;
        at(table ? first : second);
        at(table ? second : first);
        break;
    }
    case 4:
        for (std::size_t i = 0, positions = word(touch::kPositionCount.object); i < positions; ++i)
            at(touch::kObjectPositionFields + kReferenceSize * i);
        break;
    case 5: at(touch::kObjectLightField); break;
    case 6: {
        const BYTE style = byte(recordlayout::cellobject::kStyle);
        if ((style == 2 || (style >= 5 && style <= 7)) && dword(touch::kObjectCommandPictures) != 0)
            at(touch::kObjectCommandField);
        break;
    }
    case 7: {
        const WORD flags = word(buffer::kFlags.object);
        if (table && (flags & 1u << 1)) {
            at(buffer::kObjectSampledField);
            if (flags & 1u << 11) at(buffer::kObjectSampledField, true);
        } else if (flags & 1u << 11) {
            at(buffer::kObjectSampledField);
        }
        if (allBits(flags, 1u << 0 | 1u << 12)) at(buffer::kObjectEventField);
        // The stop variable's number (flags bits 2 and 8) stands for its
        // field in both orders, never for the second reference.
        static_assert(buffer::kObjectStopField != buffer::kObjectSecondField);
        if (allBits(flags, 1u << 2 | 1u << 8)) at(buffer::kObjectStopField);
        if (allBits(flags, 1u << 4 | 1u << 5 | 1u << 9)) at(buffer::kObjectClearField);
        break;
    }
    case 8: {
        using namespace recordlayout::trendwindow;
        if (byte(kObjectNoSources) == 0 && (byte(kMode.object) & 1)) {
            at(kObjectFieldA);
            at(kObjectFieldB);
        }
        const auto curves = win32::resolve(dword(kObjectCurves));
        const std::size_t count = std::min<std::size_t>(byte(kCurveCount.object), curves.size() / kCurveSize);
        for (std::size_t c = 0; c < count; ++c) {
            BYTE* curve = curves.data() + c * kCurveSize;
            if (curve[kCurveFlags.object] & 1) {
                references.push_back({curve + kCurveLowField});
                references.push_back({curve + kCurveHighField});
            }
        }
        break;
    }
    case 9:
        if (byte(recordlayout::meter::kFromVariable.object) == 0) at(recordlayout::meter::kObjectField);
        break;
    case 11:
        if (byte(touch::kTimeMode.object) & 0x80) at(touch::kObjectTimeField);
        break;
    default: break;
    }
    return references;
}

WORD CountTouchReferences(sPROJECT& project, WORD page) {
    WORD count = 0;
    walkReferences(project, page, [&](const BYTE*) { ++count; });
    return count;
}

DWORD CollectTouchReferences(sPROJECT& project, WORD page, std::span<const BYTE*> out, DWORD first) {
    DWORD next = first;
    walkReferences(project, page, [&](const BYTE* reference) {
        if (next < out.size()) out[next++] = reference;
    });
    return next;
}

}  // namespace saveget
