/*
 * Runs the texts of a project's reports through an edit callback and stores the normalized results
 * back in the records. The walk starts at the report image, follows the chain of reports, and for
 * each one rewrites its name and then the label and name fields chained from its header and footer
 * lists. Both chains end at their count, at a null address, or at a record that does not resolve
 * or was already visited.
 */
#include "model/project/ReportTexts.h"

#include <cstring>
#include <set>

#include "CLightMLStringBasic.h"
#include "model/chunks/SVGDataChunk.h"
#include "win32/memory.h"

namespace model {
namespace {

// Offsets of the report image's records that hold texts.
constexpr std::size_t kImageReportCount = 0;
constexpr std::size_t kImageFirstReport = 244;
constexpr std::size_t kImageSize = 252;
constexpr std::size_t kReportName = 0;
constexpr std::size_t kReportLists[] = {28, 40};  // header, footer
constexpr std::size_t kReportNext = 64;
constexpr std::size_t kReportSize = 68;
constexpr std::size_t kListCount = 2;
constexpr std::size_t kListFirst = 4;
constexpr std::size_t kListSize = 12;
constexpr std::size_t kFieldType = 4;
constexpr std::size_t kFieldLength = 6;
constexpr std::size_t kFieldText = 12;
constexpr std::size_t kFieldNext = 20;
constexpr std::size_t kFieldSize = 24;

template <typename T>
T Read(std::span<const BYTE> record, std::size_t offset) {
    // Copied bytewise because a record offset need not be aligned for T. Nothing checks the range
    // here, so the span must reach past offset plus the size of T.
    T value{};
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

template <typename T>
void Write(std::span<BYTE> record, std::size_t offset, T value) {
    std::memcpy(record.data() + offset, &value, sizeof value);
}

class TextRewriter {
public:
    TextRewriter(int languages, const std::function<void(CLightMLStringBasic&)>& edit)
        : languages_(languages), edit_(edit) {}

    // Replaces the text at `offset` of the record; the new text's length.
    std::size_t Rewrite(std::span<BYTE> record, std::size_t offset) {
        const VADDR old = Read<VADDR>(record, offset);
        CLightMLStringBasic text(CString(RecordText(old).c_str()), languages_);
        edit_(text);
        const std::string normalized = static_cast<const char*>(text.GetNormalized());
        const VADDR rewritten = CopyRecordText(normalized);
        // A null address counts as a failure just for a non-empty text. The old length goes back
        // to the caller, so the length field still matches the text that stays.
        if (!rewritten && !normalized.empty()) return RecordText(old).size();  // out of memory: keep the old
        // The old text is freed after the copy exists, so a failed copy leaves the record intact.
        win32::heapFree(old);
        Write<VADDR>(record, offset, rewritten);
        ++rewritten_;
        return normalized.size();
    }

    void RewriteFields(std::span<BYTE> list) {
        const WORD count = Read<WORD>(list, kListCount);
        VADDR address = Read<VADDR>(list, kListFirst);
        for (WORD i = 0; i < count && address; ++i) {
            const auto field = win32::resolve(address, kFieldSize);
            // Ends this list alone; the caller goes on with the next list or report.
            if (field.empty() || !visited_.insert(address).second) return;
            const WORD type = Read<WORD>(field, kFieldType);
            // The length field has 16 bits, so a text of 70000 characters is recorded as 65535.
            if (type == kReportLabelField || type == kReportNameField)
                Write<WORD>(field, kFieldLength, static_cast<WORD>(std::min<std::size_t>(Rewrite(field, kFieldText), 0xFFFF)));
            address = Read<VADDR>(field, kFieldNext);
        }
    }

    int Rewritten() const { return rewritten_; }
    // A damaged chain may lead back to a record already rewritten.
    bool FirstVisit(VADDR address) { return visited_.insert(address).second; }

private:
    int languages_;
    const std::function<void(CLightMLStringBasic&)>& edit_;
    int rewritten_ = 0;
    // Shared by reports and fields, across all lists of one run.
    std::set<VADDR> visited_;
};

}  // namespace

// Returns the number of texts stored, counting those the callback left as they were.
int EditReportTexts(sPROJECT& project, int languages, const std::function<void(CLightMLStringBasic&)>& edit) {
    const auto image = win32::resolve(project.reportDefinitions, kImageSize);
    if (image.empty()) return 0;
    TextRewriter rewriter(languages, edit);
    const WORD reports = Read<WORD>(image, kImageReportCount);
    VADDR address = Read<VADDR>(image, kImageFirstReport);
    for (WORD i = 0; i < reports && address; ++i) {
        const auto report = win32::resolve(address, kReportSize);
        if (report.empty() || !rewriter.FirstVisit(address)) break;
        rewriter.Rewrite(report, kReportName);
        for (std::size_t list : kReportLists) rewriter.RewriteFields(report.subspan(list, kListSize));
        address = Read<VADDR>(report, kReportNext);
    }
    return rewriter.Rewritten();
}

}  // namespace model
