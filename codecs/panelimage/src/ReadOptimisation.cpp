#include "ReadOptimisation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "DriverBinding.h"
#include "FieldReferenceTable.h"
#include "ImageOffsets.h"
#include "PageTable.h"
#include "PanelAttributes.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "ProjectPages.h"
#include "TouchReferences.h"
#include "win32/memory.h"

namespace saveget {
namespace {

// Element head: 29 zero bytes, the outside list's marker and offset, then one
// in-page list offset per page.
constexpr DWORD kOutsideMarker = 29, kOutsideOffset = 30, kPageOffsets = 32;
constexpr BYTE kOutsidePresent = 10;
constexpr WORD kSecondTableNode = 0x1000;
constexpr BYTE kPanelVariable = 1;  // the field's variable kind
// Room for a controller address in any form a plug-in writes.
constexpr DWORD kAddressRoom = 32;

using SupportedProc = DWORD (*)(uPLCSETUP*, tagFIELDREC*, BYTE*);
using CompatibleProc = DWORD (*)(BYTE*, BYTE*);
using OffsetProc = DWORD (*)(BYTE*, uPLCSETUP*, DWORD, DWORD, DWORD*);
using SpanProc = DWORD (*)(uPLCSETUP*, uPLCADR*);
using SetAddressProc = DWORD (*)(BYTE*, BYTE*, uPLCSETUP*);
using SetLengthProc = WORD (*)(WORD);
using CreateProc = DWORD (*)(BYTE*, BYTE*, WORD*, WORD*, DWORD, uPLCSETUP*, DWORD, BYTE*, BYTE*);
using PlaceProc = DWORD (*)(DWORD, BYTE*, BYTE*, BYTE*, WORD*, WORD*, DWORD, DWORD, uPLCSETUP*);
using HoldsProc = DWORD (*)(BYTE*, DWORD, BYTE*, uPLCSETUP*, BYTE*, DWORD*);
using WriteAllProc = DWORD (*)(BYTE*, DWORD);
using AlignProc = void (*)(LONG);

template <class T>
bool bindExport(HMODULE module, const char* name, T& out) {
    out = reinterpret_cast<T>(RunExport(module, name));
    return out != nullptr;
}

// The exports of a node's plug-in that the lookup needs.
struct LookupExports {
    SupportedProc supported = nullptr;
    CompatibleProc compatible = nullptr;
    OffsetProc offset = nullptr;
    bool bind(HMODULE module) {
        return module && bindExport(module, "ExpOptimizationSupported", supported) &&
               bindExport(module, "ExpMemoryAreasCompatible", compatible) &&
               bindExport(module, "ExpGetByteOffsetAndLengthForOpt", offset);
    }
};

// ... and those the placement needs besides.
struct PlacementExports : LookupExports {
    SpanProc span = nullptr;
    SetAddressProc setAddress = nullptr;
    AddressProject2PlcProc convert = nullptr;
    TagIndexProc tagIndex = nullptr;
    bool bind(HMODULE module) {
        return LookupExports::bind(module) && bindExport(module, "ExpNumBytesForOptimization", span) &&
               bindExport(module, "ExpSetPLCAddressForOpt", setAddress) &&
               bindExport(module, "ExpConvertAddressProject2PLC", convert) &&
               bindExport(module, "ExpGetSetGATagIndex", tagIndex);
    }
};

// The main plug-in's datagram exports.
struct DatagramExports {
    CreateProc create = nullptr;
    PlaceProc place = nullptr;
    WriteAllProc writeAll = nullptr;
    AlignProc align = nullptr;
    HoldsProc holds = nullptr;
    bool bind(HMODULE module) {
        return module && bindExport(module, "ExpCreateNewDataGram", create) &&
               bindExport(module, "ExpPlaceDataItemInDataGram", place) &&
               bindExport(module, "ExpPlaceDataGramsInProjectFile", writeAll) &&
               bindExport(module, "ExpAlignPointersToDataGrams", align) &&
               bindExport(module, "ExpDataItemInDataGram", holds);
    }
};

BYTE* recordBytes(tagFIELDREC& field) { return reinterpret_cast<BYTE*>(&field); }
WORD nodeOf(tagFIELDREC& field) { return readField<WORD>(recordBytes(field), field::kNodeNumber); }


// Which node numbers stand for the panel's own node.
struct NodeRule {
    bool longAddress = false;
    WORD own = 0;
    bool doubleProtocol = false;
    bool isOwn(WORD node) const {
        return node == own || (doubleProtocol && node == static_cast<WORD>(own | kSecondTableNode));
    }
};

NodeRule nodeRule(const sPROJECT& project) {
    NodeRule rule;
    rule.longAddress = CurrentRun().longAddress;
    rule.own = projectWord(project, project::kOwnNode);
    const auto second = win32::resolve(projectDword(project, project::kSecondProtocol), secondprotocol::kSize);
    rule.doubleProtocol = !second.empty() && second[secondprotocol::kEnabledByte] != 0 && !IsNetworkProject(project);
    return rule;
}

struct Candidate {
    tagFIELDREC* field = nullptr;
    HMODULE module = nullptr;
    uPLCSETUP setup{};
    PlacementExports e;
    std::array<BYTE, kAddressRoom> address{};
    BYTE length = 0;
    WORD node = 0;
    WORD protocol = 0;
    bool usable = false;
    bool placed = false;
    int message = -1;  // the message it widened or opened
};

// The page's touch and bound references behind its field candidates in `out`.
void addReferences(sPROJECT& project, WORD page, std::vector<FieldReadFacts>& out) {
    std::vector<const BYTE*> references(CountTouchReferences(project, page));
    const DWORD touched = CollectTouchReferences(project, page, references, 0);
    if (page != kSpecialObjectPage) {
        references.resize(touched + CountBoundObjectReferences(project, page));
        CollectBoundObjectReferences(project, page, references, touched);
    }
    for (const BYTE* r : references)
        if (r) out.push_back(ReadFactsOf(r));
}

// The fields of the page as the page writer noted them in `written` (each
// followed by its present special sub-fields), then the page's touch and
// bound references. The data outside the pages has references only.
void pageCandidates(sPROJECT& project, WORD page, std::span<const std::vector<FieldReadFacts>> written,
                    std::vector<FieldReadFacts>& out) {
    out.clear();
    if (page != kSpecialObjectPage && page < written.size()) out.assign(written[page].begin(), written[page].end());
    addReferences(project, page, out);
}

class ListBuilder {
public:
    ListBuilder(sPROJECT& project, Image& image, const NodeRule& rule, const DatagramExports& datagrams,
                int maxMessages, DWORD& total)
        : project_(project), image_(image), rule_(rule), datagrams_(datagrams), maxMessages_(maxMessages),
          total_(total), a_(CurrentRun().addressLength) {}

    // The list at `list` for the page's key; the offset after it.
    DWORD build(DWORD list, const std::vector<FieldReadFacts>& fields, DWORD key) {
        const DWORD entry = a_ + 1;
        image_.at(list, 2 + entry * static_cast<DWORD>(std::max(maxMessages_, 1)));
        std::memset(image_.at(list, 2 + entry), 0, 2 + entry);
        list_ = list;
        messages_ = 0;
        if (fields.empty() || total_ >= kMaxOptimisedMessages) {
            image_.put16(list, 0);
            return list + 2;
        }
        if (rule_.longAddress && a_ >= 13) {
            BYTE* first = image_.at(list + 2, a_);
            first[10] &= static_cast<BYTE>(~0x81);
            writeField<WORD>(first, 11, rule_.own);
        }
        std::vector<Candidate>& candidates = candidates_;
        candidates.clear();
        for (const FieldReadFacts& field : fields) candidates.push_back(prepare(field));
        for (std::size_t c = 0; c < candidates.size() && messages_ < maxMessages_; ++c) {
            Candidate& C = candidates[c];
            if (!C.usable || C.placed) continue;
            if (!rule_.longAddress || rule_.isOwn(C.node)) placeInDatagram(C, key);
            if (!C.placed) pair(candidates, c);
        }
        for (Candidate& C : candidates) ReleaseNodePlugin(C.module);
        image_.put16(list, static_cast<WORD>(messages_));
        return list + 2 + entry * static_cast<DWORD>(std::max(messages_, 1));
    }

private:
    BYTE* entryAt(int k) { return image_.at(list_ + 2 + static_cast<DWORD>(k) * (a_ + 1), a_ + 1); }

    Candidate prepare(const FieldReadFacts& facts) {
        Candidate C;
        tagFIELDREC& field = *facts.field;
        C.field = &field;
        C.node = facts.node;
        const BYTE* r = recordBytes(field);
        C.module = SelectNodePlugin(project_, C.node, nullptr, facts.slave, C.setup);
        const PlacementExports* bound = BoundExports(C.module, C.e);
        if (!bound || facts.neverOptimised) return C;
        C.e = *bound;
        if (!C.e.supported(&C.setup, &field, &C.length)) return C;
        BYTE scratch[4] = {};
        C.e.convert(C.address.data(), &field.address, &C.setup, scratch, 0, r[fieldbyte::kSize1]);
        TagIndexStep(project_, recordBytes(field) + field::kReference, C.address.data(), 1, C.e.tagIndex);
        if (rule_.longAddress && a_ >= 13) {
            C.address[10] = static_cast<BYTE>((C.address[10] & ~1) | (r[field::kAddressFlags] & 1));
            writeField<WORD>(C.address.data(), 11, C.node);
        }
        C.protocol = readField<WORD>(C.setup.bytes, comm::kProtocolWord);
        C.usable = true;
        return C;
    }

    void placeInDatagram(Candidate& C, DWORD key) {
        if (!datagrams_.place) return;
        BYTE* message = entryAt(messages_);
        WORD count = static_cast<WORD>(messages_), total = static_cast<WORD>(total_);
        if (datagrams_.place(C.length, C.address.data(), message, message + a_, &count, &total, key, 0, &C.setup) != 1)
            return;
        C.placed = true;
        if (rule_.longAddress && a_ >= 13) {
            writeField<WORD>(message, 11, rule_.isOwn(C.node) ? C.node : rule_.own);
            if (C.address[10] & 1) message[10] |= 1;
        }
        messages_ = std::min<int>(count, maxMessages_);
        total_ = total;
    }

    // Joins C with the later candidates that one read reaches together.
    void pair(std::vector<Candidate>& candidates, std::size_t c) {
        Candidate& C = candidates[c];
        const bool nodeExact = rule_.longAddress;
        for (std::size_t p = c + 1; p < candidates.size(); ++p) {
            Candidate& P = candidates[p];
            if (!P.usable || P.placed || P.protocol != C.protocol || (nodeExact && P.node != C.node)) continue;
            if (!C.e.compatible(C.address.data(), P.address.data())) continue;
            DWORD unused = 0;
            BYTE* start = C.message >= 0 ? entryAt(C.message) : C.address.data();
            const DWORD startLength = C.message >= 0 ? entryAt(C.message)[a_] : C.length;
            const DWORD s0 = C.e.offset(start, &C.setup, startLength, 0, &unused);
            const DWORD p0 = C.e.offset(P.address.data(), &P.setup, P.length, 0, &unused);
            const DWORD end = std::max(s0 + startLength, p0 + P.length);
            const DWORD span = end - std::min(s0, p0);
            if (span >= C.e.span(&C.setup, reinterpret_cast<uPLCADR*>(start)) || span > 0xFF) continue;
            if (C.message < 0) {
                if (messages_ >= maxMessages_ || total_ >= kMaxOptimisedMessages) return;
                C.message = messages_++;
                ++total_;
                BYTE* m = entryAt(C.message);
                std::memset(m, 0, a_ + 1);
                std::memcpy(m, (p0 < s0 ? P.address : C.address).data(), a_);
            } else if (p0 < s0) {
                C.e.setAddress(entryAt(C.message), P.address.data(), &C.setup);
            }
            entryAt(C.message)[a_] = static_cast<BYTE>(span);
            C.placed = P.placed = true;
        }
    }

    sPROJECT& project_;
    Image& image_;
    const NodeRule& rule_;
    const DatagramExports& datagrams_;
    int maxMessages_;
    DWORD& total_;
    DWORD a_;
    DWORD list_ = 0;
    int messages_ = 0;
    std::vector<Candidate> candidates_;  // kept between lists
};

// The list of `page`'s messages in the element at `element`; false when the element has none.
bool listOf(const Image& image, DWORD element, int page, DWORD& list) {
    if (page == kOutsidePages) {
        if (image.get8(element + kOutsideMarker) != kOutsidePresent) return false;
        list = ImagePageStart(element) + image.get16(element + kOutsideOffset);
        return true;
    }
    list = ImagePageStart(element) + image.get16(element + kPageOffsets + 2 * static_cast<DWORD>(page));
    return true;
}

}  // namespace

DWORD BuildReadOptimisation(sPROJECT& project, Image& image, DWORD cursor,
                            std::span<const std::vector<FieldReadFacts>> written) {
    const WORD pages = ProjectPageRecords(project).empty() ? 0 : project.pageCount;
    if (pages == 0) return cursor;
    // A list never holds more than the image's cap.
    ReadOptimisationLimits limits = OptimisationLimits(project);
    limits.maxMessages = std::clamp<int>(limits.maxMessages, 0, kMaxOptimisedMessages);
    limits.maxLength = std::clamp(limits.maxLength, 0, 0xFFFF);
    const NodeRule rule = nodeRule(project);
    DriverRun& run = CurrentRun();
    DatagramExports datagrams;
    if (!datagrams.bind(run.mainModule)) datagrams = {};
    SetLengthProc setLength = nullptr;
    if (run.mainModule && bindExport(run.mainModule, "SetMaxOptMsgLen", setLength))
        setLength(static_cast<WORD>(limits.maxLength));

    const DWORD element = cursor;
    const DWORD head = kPageOffsets + 2 * DWORD{pages};
    std::memset(image.at(element, head), 0, head);
    DWORD at = element + head, total = 0;
    ListBuilder builder(project, image, rule, datagrams, limits.maxMessages, total);
    std::vector<FieldReadFacts> candidates;
    for (WORD p = 0; p < pages; ++p) {
        image.put16(element + kPageOffsets + 2 * DWORD{p}, static_cast<WORD>(at - ImagePageStart(element)));
        pageCandidates(project, p, written, candidates);
        at = builder.build(at, candidates, p);
    }
    pageCandidates(project, kSpecialObjectPage, written, candidates);
    if (!candidates.empty()) {
        image.put8(element + kOutsideMarker, kOutsidePresent);
        image.put16(element + kOutsideOffset, static_cast<WORD>(at - ImagePageStart(element)));
        at = builder.build(at, candidates, 0xFFFF);
    }
    // The plug-in writes its datagrams behind the lists; an end before the
    // lists' own would cut them off, so it counts as nothing written.
    if (datagrams.writeAll) {
        const DWORD written = datagrams.writeAll(image.at(0, image.capacity()), at);
        if (written > at) {
            image.at(at, written - at);
            at = written;
        }
    }
    DWORD start = element, end = at;
    const WORD shift = image.KeepInPage(start, end);
    if (shift) {
        for (WORD p = 0; p < pages; ++p) {
            const DWORD slot = start + kPageOffsets + 2 * DWORD{p};
            image.put16(slot, static_cast<WORD>(image.get16(slot) + shift - (ImagePageStart(start) - ImagePageStart(element))));
        }
        if (image.get8(start + kOutsideMarker) == kOutsidePresent) {
            const DWORD slot = start + kOutsideOffset;
            image.put16(slot, static_cast<WORD>(image.get16(slot) + shift - (ImagePageStart(start) - ImagePageStart(element))));
        }
        if (datagrams.align) datagrams.align(shift);
    }
    image.putFarPtr(kHeadReadMessages, start);
    return end;
}

namespace {

// The lookup with what it reads of the field's record (its node and whether
// it is ever optimised) given.
WORD findOptimisedMessage(Image& image, int page, BYTE* address, uPLCSETUP& setup, const FieldReadFacts& facts,
                          DWORD& offset, HMODULE module) {
    tagFIELDREC& field = *facts.field;
    offset = 0;
    LookupExports scratch;
    const LookupExports* bound = BoundExports(module, scratch);
    if (!bound || facts.neverOptimised) return 0;
    const LookupExports& e = *bound;
    BYTE length = 0;
    if (!e.supported(&setup, &field, &length)) return 0;
    const DWORD element = image.readFarPtr(kHeadReadMessages);
    DWORD list = 0;
    if (element == 0 || !listOf(image, element, page, list)) return 0;
    const DWORD a = CurrentRun().addressLength;
    const WORD count = image.get16(list);
    sPROJECT* project = CurrentRun().project;
    const NodeRule rule = project ? nodeRule(*project) : NodeRule{};
    const WORD node = facts.node;
    HoldsProc holds = nullptr;
    const bool datagrams = CurrentRun().mainModule && bindExport(CurrentRun().mainModule, "ExpDataItemInDataGram", holds);
    // A datagram's entry keeps its position within the 32 KB image page that
    // holds the element and its datagrams; the plug-in is told that page.
    const DWORD segment = ImagePageOf(element);
    for (WORD k = 0; k < count; ++k) {
        BYTE* message = image.at(list + 2 + DWORD{k} * (a + 1), a + 1);
        if (datagrams && (!rule.longAddress || rule.isOwn(node))) {
            DWORD at = 0;
            if (holds(message, segment, image.at(0, image.capacity()), &setup, address, &at)) {
                offset = at;
                return static_cast<WORD>(k + 1);
            }
        }
        if (rule.longAddress && a >= 13 && readField<WORD>(message, 11) != node) continue;
        if (!e.compatible(address, message)) continue;
        DWORD unused = 0;
        const DWORD f0 = e.offset(address, &setup, length, 0, &unused);
        const DWORD m0 = e.offset(message, &setup, message[a], 0, &unused);
        if (m0 <= f0 && f0 + length <= m0 + message[a]) {
            offset = f0 - m0;
            return static_cast<WORD>(k + 1);
        }
    }
    return 0;
}

}  // namespace

WORD FindOptimisedMessage(Image& image, int page, BYTE* address, uPLCSETUP& setup, tagFIELDREC& field, DWORD& offset,
                          HMODULE module) {
    return findOptimisedMessage(image, page, address, setup, ReadFactsOf(recordBytes(field)), offset, module);
}

OptimisedPlace OptimisedPlaceOf(sPROJECT& project, Image& image, int page, tagFIELDREC& field) {
    const BYTE* r = recordBytes(field);
    uPLCSETUP setup{};
    // A panel variable belongs to the system-variable plug-in, which works
    // with the project's own communication record; the caller's release
    // function gives it back like any plug-in of a node.
    const bool panelVariable = r[fieldbyte::kVariableKind] == kPanelVariable;
    HMODULE module = nullptr;
    if (panelVariable) {
        std::memcpy(setup.bytes, bytesOf(project) + project::kCommRecord, sizeof setup.bytes);
        module = LoadLibrary("P32MPANEL.DLL");
    } else {
        module = SelectNodePlugin(project, nodeOf(field), nullptr, readField<WORD>(r, field::kSlaveNumber), setup);
    }
    if (!module) return {};
    const auto release = [&] {
        if (!panelVariable) ReleaseNodePlugin(module);
        else if (CurrentRun().releaseDriver) CurrentRun().releaseDriver(module);
        else FreeLibrary(module);
    };
    OptimisedPlace place;
    AddressProject2PlcProc convert = nullptr;
    TagIndexProc tagIndex = nullptr;
    if (bindExport(module, "ExpConvertAddressProject2PLC", convert) && bindExport(module, "ExpGetSetGATagIndex", tagIndex)) {
        std::array<BYTE, kAddressRoom> address{};
        BYTE scratch[4] = {};
        convert(address.data(), &field.address, &setup, scratch, 0, r[fieldbyte::kSize1]);
        TagIndexStep(project, recordBytes(field) + field::kReference, address.data(), 1, tagIndex);
        if (CurrentRun().longAddress && CurrentRun().addressLength >= 13) {
            address[10] = static_cast<BYTE>((address[10] & ~1) | (r[field::kAddressFlags] & 1));
            writeField<WORD>(address.data(), 11, nodeOf(field));
        }
        DWORD offset = 0;
        place.message = static_cast<BYTE>(FindOptimisedMessage(image, page, address.data(), setup, field, offset, module));
        place.offset = place.message ? static_cast<BYTE>(offset) : 0;
    }
    release();
    return place;
}

void MarkOptimisedFieldRecords(sPROJECT& project, Image& image) {
    const DWORD a = CurrentRun().addressLength;
    const std::vector<WrittenField>& fields = WrittenFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The plug-in reads the record: have the next ones at hand by then.
        if (i + kPrefetchAhead < fields.size()) PrefetchFieldRecord(fields[i + kPrefetchAhead].projectField);
        const WrittenField& written = fields[i];
        const BYTE kind = image.get8(written.record + 2);
        // controller data fields only: panel and internal variables carry bit 7
        if (kind & 0x80) continue;
        const BYTE recordKind = kind & 0x7F;
        if (recordKind != 2 && recordKind != 4 && recordKind != 5 && recordKind != 7) continue;
        if (recordKind == 7 && (written.listFlags & 0x02)) continue;
        uPLCSETUP setup{};
        const HMODULE module = SelectNodePlugin(project, written.read.node, nullptr, written.read.slave, setup);
        if (!module) continue;
        DWORD offset = 0;
        const WORD message = findOptimisedMessage(image, written.page, image.at(written.record + 10, a), setup,
                                                  written.read, offset, module);
        ReleaseNodePlugin(module);
        image.put8(written.record + 10 + a, static_cast<BYTE>(message));
    }
}

}  // namespace saveget
