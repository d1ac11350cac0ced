#include "TransferJobs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "DriverBinding.h"
#include "ImageOffsets.h"
#include "PassState.h"
#include "ProjectFields.h"
#include "SettingDecoders.h"
#include "sTFRJOB.h"
#include "win32/memory.h"

namespace saveget {
namespace {

constexpr DWORD kHead = 5;       // 4 zero bytes and the job count
constexpr DWORD kJobHead = 8;    // before the write entries' offsets
constexpr DWORD kReadFixed = 5;  // descriptor, kind, name length
constexpr DWORD kWriteFixed = 6; // descriptor, kind, byte option, name length
constexpr BYTE kDefaultKind = 2;
constexpr BYTE kSizeClassMask = 0x3F;

// One endpoint as the image takes it.
struct Entry {
    BYTE descriptor[3] = {};
    BYTE kind = 0;
    BYTE option = 0;
    std::vector<BYTE> codes;
    BYTE generic[kGenericAddressRoom] = {};
};

struct Job {
    BYTE mode = 0;
    BYTE first = 0;
    Entry read;
    std::vector<Entry> writes;
};

// The entry's kind, or the conversion's scratch byte marked with bit 7 when
// the descriptor has no size class.
bool convert(sPROJECT& project, BYTE* reference, WORD kind, WORD codeCount, const BYTE* codes, Entry& entry) {
    BYTE scratch = 0;
    if (!ConvertReferenceProject2PLC(project, reference, entry.generic, entry.descriptor, scratch)) return false;
    entry.kind = kind ? static_cast<BYTE>(kind) : kDefaultKind;
    if ((entry.descriptor[1] & kSizeClassMask) == 0) entry.kind = static_cast<BYTE>(scratch | 0x80);
    entry.codes.assign(codes, codes + std::min<DWORD>({codeCount, 255, TFR_CONVERSION_CODES}));
    return true;
}

DWORD readSize(const Entry& e, DWORD a) { return kReadFixed + static_cast<DWORD>(e.codes.size()) + a; }
DWORD writeSize(const Entry& e, DWORD a) { return kWriteFixed + static_cast<DWORD>(e.codes.size()) + a; }
DWORD jobSize(const Job& job, DWORD a) {
    DWORD size = kJobHead + 2 * static_cast<DWORD>(job.writes.size()) + readSize(job.read, a);
    for (const Entry& e : job.writes) size += writeSize(e, a);
    return size;
}

void putEntry(Image& image, DWORD at, const Entry& e, bool write, DWORD a) {
    image.putBytes(at, e.descriptor, 3);
    image.put8(at + 3, e.kind);
    DWORD name = at + 4;
    if (write) image.put8(name++, e.option);
    image.put8(name, static_cast<BYTE>(e.codes.size()));
    if (!e.codes.empty()) image.putBytes(name + 1, e.codes.data(), static_cast<DWORD>(e.codes.size()));
    image.putBytes(name + 1 + static_cast<DWORD>(e.codes.size()), e.generic, a);
}

}  // namespace

DWORD WriteTransferJobs(sPROJECT& project, Image& image, DWORD cursor) {
    // The element counts its jobs and each job its write entries in one byte.
    const DWORD n = std::min<DWORD>(projectWord(project, project::kJobCount), 255);
    if (n == 0) return cursor;
    const auto records = win32::resolve(projectDword(project, project::kJobs), std::size_t{n} * sizeof(sTFRJOB));
    if (records.empty()) return cursor;
    const DWORD a = CurrentRun().addressLength;
    std::vector<Job> jobs(n);
    DWORD size = kHead + 2 * n;
    for (DWORD i = 0; i < n; ++i) {
        auto& record = *reinterpret_cast<sTFRJOB*>(records.data() + i * sizeof(sTFRJOB));
        Job& job = jobs[i];
        job.mode = record.mode & TFRJOB_MODE_MASK;
        job.first = static_cast<BYTE>(record.cycleTime);
        if (!convert(project, record.address, record.size, record.conversionCount, record.conversions, job.read))
            return cursor;
        const DWORD e = std::min<DWORD>(record.destinationCount, 255);
        const auto block = win32::resolve(record.destinations, std::size_t{e} * sizeof(sTFRDEST));
        for (DWORD k = 0; k < e && !block.empty(); ++k) {
            auto& destination = *reinterpret_cast<sTFRDEST*>(block.data() + k * sizeof(sTFRDEST));
            Entry entry;
            if (!convert(project, destination.address, destination.size, destination.conversionCount,
                         destination.conversions, entry))
                return cursor;
            entry.option = static_cast<BYTE>(destination.one);
            job.writes.push_back(std::move(entry));
        }
        size += jobSize(job, a);
    }
    DWORD start = cursor;
    DWORD end = cursor + size;
    image.at(start, size);
    image.KeepInPage(start, end);
    std::memset(image.at(start, size), 0, size);
    image.put8(start + 4, static_cast<BYTE>(n));
    DWORD at = start + kHead + 2 * n;
    for (const Job& job : jobs) {
        image.put8(at, job.mode);
        image.put8(at + 4, job.first);
        image.put8(at + 7, static_cast<BYTE>(job.writes.size()));
        DWORD entry = at + kJobHead + 2 * static_cast<DWORD>(job.writes.size());
        putEntry(image, entry, job.read, false, a);
        entry += readSize(job.read, a);
        for (const Entry& e : job.writes) {
            putEntry(image, entry, e, true, a);
            entry += writeSize(e, a);
        }
        at = entry;
    }
    FixTransferJobOffsets(image, start);
    CurrentPass().elementStart = start;
    return end;
}

void FixTransferJobOffsets(Image& image, DWORD start) {
    const DWORD a = CurrentRun().addressLength;
    const DWORD page = ImagePageStart(start);
    const DWORD n = image.get8(start + 4);
    DWORD at = start + kHead + 2 * n;
    for (DWORD i = 0; i < n; ++i) {
        image.put16(start + kHead + 2 * i, static_cast<WORD>(at - page));
        const DWORD e = image.get8(at + 7);
        DWORD entry = at + kJobHead + 2 * e;
        image.put16(at + 5, static_cast<WORD>(entry - page));
        entry += kReadFixed + image.get8(entry + 4) + a;
        for (DWORD k = 0; k < e; ++k) {
            image.put16(at + kJobHead + 2 * k, static_cast<WORD>(entry - page));
            entry += kWriteFixed + image.get8(entry + 5) + a;
        }
        at = entry;
    }
}

namespace {

// An entry of the image at `at` into a reference block and its codes; false
// when it leaves the image or its address cannot be converted back.
bool decodeEntry(sPROJECT& project, const ImageView& image, DWORD at, bool write, BYTE* reference, WORD& kind,
                 WORD& option, WORD& codeCount, BYTE* codes) {
    const DWORD a = CurrentRun().addressLength;
    const DWORD nameAt = at + (write ? kWriteFixed : kReadFixed);
    const BYTE* fixed = image.at(at, nameAt - at);
    if (!fixed) return false;
    const DWORD g = fixed[nameAt - at - 1];
    const BYTE* name = image.at(nameAt, g + a);
    if (!name) return false;
    BYTE generic[kGenericAddressRoom] = {};
    std::memcpy(generic, name + g, std::min(a, kGenericAddressRoom));
    if (!DecodeReferenceAddress(project, generic, fixed, reference)) return false;
    kind = (fixed[1] & kSizeClassMask) ? fixed[3] : 0;
    if (write) option = fixed[4];
    codeCount = static_cast<WORD>(g);
    std::memcpy(codes, name, g);
    return true;
}

}  // namespace

void DecodeTransferJobs(sPROJECT& project, const ImageView& image, DWORD element) {
    const DWORD n = image.u8(element + 4);
    if (n == 0 || !image.has(element + kHead, 2 * n)) return;
    const HGLOBAL table = AllocateGlobalForProject(n * sizeof(sTFRJOB));
    BYTE* records = table ? win32::resolve(table, n * sizeof(sTFRJOB)).data() : nullptr;
    if (!records) return;
    const DWORD page = ImagePageStart(element);
    DWORD complete = 0;
    for (DWORD i = 0; i < n; ++i) {
        const DWORD at = page + image.u16(element + kHead + 2 * i);
        const BYTE* head = image.at(at, kJobHead);
        if (!head) break;
        const DWORD e = head[7];
        if (!image.has(at + kJobHead, 2 * e)) break;
        auto& job = *reinterpret_cast<sTFRJOB*>(records + complete * sizeof(sTFRJOB));
        job = {};
        job.mode = head[0] & TFRJOB_MODE_MASK;
        job.cycleTime = head[4];
        WORD unused = 0;
        if (!decodeEntry(project, image, page + readField<WORD>(head, 5), false, job.address, job.size, unused,
                         job.conversionCount, job.conversions))
            break;
        HGLOBAL destinations = e ? AllocateGlobalForProject(e * sizeof(sTFRDEST)) : 0;
        BYTE* block = destinations ? win32::resolve(destinations, e * sizeof(sTFRDEST)).data() : nullptr;
        DWORD k = 0;
        for (; block && k < e; ++k) {
            auto& destination = *reinterpret_cast<sTFRDEST*>(block + k * sizeof(sTFRDEST));
            if (!decodeEntry(project, image, page + image.u16(at + kJobHead + 2 * k), true, destination.address,
                             destination.size, destination.one, destination.conversionCount, destination.conversions))
                break;
        }
        if (k < e) {
            // The job being decoded keeps no destinations; the element ends.
            job.destinationCount = 0;
            job.destinations = 0;
            break;
        }
        job.destinationCount = static_cast<WORD>(e);
        job.destinations = destinations;
        ++complete;
    }
    writeField<WORD>(&project, project::kJobCount, static_cast<WORD>(complete));
    writeField<DWORD>(&project, project::kJobs, complete ? table : 0);
}

}  // namespace saveget
