/*
 * Turns the stored report settings block into linked records in memory and back. ImageReader walks
 * the cursor once, front to back, and hangs each record on its list; the Write functions collect a
 * list first, then put out its count and its records in the same order. The stored form does not
 * name its fields, so both directions share the member tables and HasText, and a change of order
 * on one side needs the same change on the other. Records refer to each other by virtual address,
 * which Resolve turns into a pointer.
 */
#include "ReportImageBlock.h"

#include <set>
#include <string>
#include <vector>

#include "DefaultReportSettings.h"

namespace mprj {
namespace {

// Stored order of a printer definition's options, after its name and word.
constexpr SHORT sPRINTERDEF::*kPrinterOptions[] = {
    &sPRINTERDEF::autoLineFeed,   &sPRINTERDEF::formFeedEject,  &sPRINTERDEF::formFeedDelay,
    &sPRINTERDEF::graphicsPrinterCode, &sPRINTERDEF::graphicsEnabled, &sPRINTERDEF::reverseBitmap,
    &sPRINTERDEF::ratioText,      &sPRINTERDEF::ratioGraphic,
};
// Stored order of a report's settings words (the separator follows as a byte).
constexpr WORD sREPORTSETTINGS::*kReportWords[] = {
    &sREPORTSETTINGS::format,       &sREPORTSETTINGS::wrapPacking, &sREPORTSETTINGS::attributeStyles,
    &sREPORTSETTINGS::fieldKindStyles, &sREPORTSETTINGS::defaultFont, &sREPORTSETTINGS::topMargin,
    &sREPORTSETTINGS::leftMargin,   &sREPORTSETTINGS::rightMargin, &sREPORTSETTINGS::bottomMargin,
};
// Stored order of a print record's nine words.
constexpr WORD sPRINTRECORD::*kRecordWords[] = {
    &sPRINTRECORD::page,     &sPRINTRECORD::flags,      &sPRINTRECORD::spacingBefore,
    &sPRINTRECORD::spacingAfter, &sPRINTRECORD::startRow, &sPRINTRECORD::rows,
    &sPRINTRECORD::reserved12, &sPRINTRECORD::reserved14, &sPRINTRECORD::font,
};

// Decides on both sides whether a length word and a text follow a field's four words. If reader
// and writer disagreed here, the bytes after the first such field would be misread.
bool HasText(WORD type) { return type == REPORT_ITEM_LABEL || type == REPORT_ITEM_REPORT_NAME; }

template <typename Node>
Node* Resolve(VADDR address) {
    return win32::resolveAs<Node>(address);
}

class ImageReader {
public:
    ImageReader(BodyCursor& in, Allocations& blocks) : in_(in), blocks_(blocks) {}

    // Needs the new record to start zeroed: the list ends and counts are not set here before
    // link() and the increments use them.
    VADDR read() {
        const VADDR address = record(sizeof(sREPORTIMAGE));
        sREPORTIMAGE& image = *Resolve<sREPORTIMAGE>(address);
        image.paperWidth = in_.u16();
        image.paperHeight = in_.u16();
        in_.skip(20);
        for (WORD sREPORTIMAGE::*port : {&sREPORTIMAGE::parity, &sREPORTIMAGE::dataBits, &sREPORTIMAGE::stopBits,
                                         &sREPORTIMAGE::protocol, &sREPORTIMAGE::baudRateIndex})
            image.*port = in_.u16();
        in_.skip(30);
        readPrinter(Resolve<sREPORTIMAGE>(address)->printer);
        readTriggers(address);
        in_.skip(20);
        const WORD reports = in_.u16();
        // The argument is evaluated first, so a report is complete before the image's list
        // changes, and a fault in the middle of one leaves it unlinked.
        for (WORD i = 0; i < reports; ++i) appendReport(address, readReport());
        return address;
    }

private:
    VADDR record(std::size_t size) {
        const VADDR address = blocks_.application(size);
        if (!address) throw BodyFault("no memory for the report settings");
        return address;
    }
    // A text with its zero; `empty` gives a one-byte buffer.
    VADDR text(std::span<const BYTE> bytes) {
        const VADDR address = blocks_.applicationCopy(bytes, 1);
        if (!address) throw BodyFault("no memory for a report text");
        return address;
    }

    // Reads in stored order: with a 5-byte name, the first sequence's length word lies 2 + 5 + 4 +
    // 16 + 1 + 41 = 69 bytes from the start of the printer definition.
    void readPrinter(sPRINTERDEF& printer) {
        const auto name = in_.take(in_.u16());
        // An absent printer name stays address 0, while an empty report name or escape sequence
        // gets a buffer of its own.
        const VADDR nameText = name.empty() ? 0 : text(name);
        printer.reserved192 = in_.u32();
        for (SHORT sPRINTERDEF::*option : kPrinterOptions) printer.*option = static_cast<SHORT>(in_.u16());
        printer.printerFlags = in_.u8();
        in_.skip(41);
        VADDR sequences[REPORT_SLOT_COUNT];
        WORD lengths[REPORT_SLOT_COUNT];
        for (int slot = 0; slot < REPORT_SLOT_COUNT; ++slot) {
            const auto bytes = in_.take(in_.u16());
            lengths[slot] = static_cast<WORD>(bytes.size());
            sequences[slot] = text(bytes);
        }
        in_.skip(300);
        printer.name = nameText;
        // The length is kept beside the address because nothing keeps zero bytes out of a
        // sequence; the terminator that text() adds is not counted.
        for (int slot = 0; slot < REPORT_SLOT_COUNT; ++slot) printer.escapes[slot] = {lengths[slot], 0, sequences[slot]};
    }

    void readTriggers(VADDR imageAddress) {
        const WORD count = in_.u16();
        in_.skip(20);
        for (WORD i = 0; i < count; ++i) {
            sTRIGGER trigger{};
            trigger.report = in_.u16();
            trigger.type = in_.u16();
            trigger.hours = in_.u16();
            trigger.minutes = in_.u16();
            trigger.reserved8 = in_.u16();
            in_.skip(20);
            const VADDR address = record(sizeof(sTRIGGER));
            *Resolve<sTRIGGER>(address) = trigger;
            sREPORTIMAGE& image = *Resolve<sREPORTIMAGE>(imageAddress);
            // Linking comes after the copy, which would otherwise overwrite the node's two links
            // with the zeros of the local trigger.
            link<sTRIGGER>(image, &sREPORTIMAGE::firstTrigger, &sREPORTIMAGE::lastTrigger, address);
            ++image.triggerCount;
        }
    }

    // Builds the report in a local, whose list ends grow as fields and print records are linked,
    // and copies it to its block at the end. The nodes hold only each other's addresses, not the
    // owner's, so the copy keeps the lists intact.
    VADDR readReport() {
        const auto name = in_.take(in_.u16());
        sREPORT report{};
        // Not part of the stored block: WriteReport leaves it out, so it is set for each report
        // read.
        report.reserved6 = 0xFFFF;
        for (WORD sREPORTSETTINGS::*word : kReportWords) report.settings.*word = in_.u16();
        report.settings.separator = in_.u8();
        in_.skip(41);
        report.name = text(name);
        readFields(report.header);
        readFields(report.footer);
        const WORD lines = in_.u16();
        in_.skip(20);
        for (WORD i = 0; i < lines; ++i) {
            sPRINTRECORD line{};
            for (WORD sPRINTRECORD::*word : kRecordWords) line.*word = in_.u16();
            in_.skip(20);
            const VADDR address = record(sizeof(sPRINTRECORD));
            *Resolve<sPRINTRECORD>(address) = line;
            link<sPRINTRECORD>(report, &sREPORT::firstRecord, &sREPORT::lastRecord, address);
            ++report.printRecordCount;
        }
        const VADDR address = record(sizeof(sREPORT));
        *Resolve<sREPORT>(address) = report;
        return address;
    }

    // The 20-byte run comes before each field here, but after each trigger and print record. A
    // label of 5 bytes takes 20 + 8 + 2 + 5 = 35 bytes, a field without text 28.
    void readFields(sHFLIST& list) {
        list.height = in_.u16();
        const WORD count = in_.u16();
        in_.skip(20);
        for (WORD i = 0; i < count; ++i) {
            in_.skip(20);
            sHFRECORD field{};
            field.row = in_.u16();
            field.column = in_.u16();
            field.type = in_.u16();
            field.alignment = in_.u16();
            if (HasText(field.type)) {
                const auto bytes = in_.take(in_.u16());
                field.textLength = static_cast<WORD>(bytes.size());
                field.text = text(bytes);
            }
            const VADDR address = record(sizeof(sHFRECORD));
            *Resolve<sHFRECORD>(address) = field;
            link<sHFRECORD>(list, &sHFLIST::first, &sHFLIST::last, address);
            ++list.fieldCount;
        }
    }

    void appendReport(VADDR imageAddress, VADDR report) {
        sREPORTIMAGE& image = *Resolve<sREPORTIMAGE>(imageAddress);
        link<sREPORT>(image, &sREPORTIMAGE::firstReport, &sREPORTIMAGE::lastReport, report);
        ++image.reportCount;
    }

    // Appends a node to a list whose owner holds its two ends.
    template <typename Node, typename Owner>
    static void link(Owner& owner, VADDR Owner::*first, VADDR Owner::*last, VADDR address) {
        // Linking A into an empty list makes it both first and last; linking B then sets A's next
        // to B, B's previous to A and last to B. An empty list shows as last = 0, which must
        // resolve to null. The caller raises the count.
        Node* node = Resolve<Node>(address);
        node->previous = owner.*last;
        node->next = 0;
        if (Node* tail = Resolve<Node>(owner.*last)) tail->next = address;
        else owner.*first = address;
        owner.*last = address;
    }

    BodyCursor& in_;
    Allocations& blocks_;
};

// The records of a list, as far as its count and links agree.
template <typename Node>
std::vector<const Node*> Nodes(VADDR first, std::size_t count) {
    std::vector<const Node*> nodes;
    std::set<VADDR> seen;
    // Stops at the end of the chain, at the count or at an address already visited: A, B, C with a
    // count of 2 gives A and B, and A, B, A with a count of 5 gives A and B too.
    for (VADDR at = first; at != 0 && nodes.size() < count && seen.insert(at).second;) {
        const Node* node = Resolve<Node>(at);
        if (node == nullptr) break;
        nodes.push_back(node);
        at = node->next;
    }
    return nodes;
}

// A text of its record: at most `length` bytes, within its block.
std::span<const BYTE> TextBytes(VADDR address, std::size_t length) {
    const auto bytes = win32::resolve(address);
    return bytes.first(std::min(bytes.size(), length));
}

std::span<const BYTE> ZeroText(VADDR address) {
    const auto bytes = win32::resolve(address);
    std::size_t length = 0;
    while (length < bytes.size() && bytes[length] != 0) ++length;
    return bytes.first(length);
}

// Counterpart of take(u16()) in the reader. Length and bytes are cut together, so a text of 70000
// bytes is stored as 65535 bytes with a length word that matches.
void WriteText16(BodyOutput& out, std::span<const BYTE> bytes) {
    const auto kept = bytes.first(std::min<std::size_t>(bytes.size(), 0xFFFF));
    out.u16(static_cast<WORD>(kept.size()));
    out.put(kept);
}

void WriteFields(BodyOutput& out, const sHFLIST& list) {
    const auto fields = Nodes<sHFRECORD>(list.first, list.fieldCount);
    out.u16(list.height);
    // The number of nodes found, not fieldCount, so that it matches the fields that follow even
    // when Nodes() stopped early.
    out.u16(static_cast<WORD>(fields.size()));
    out.zeros(20);
    for (const sHFRECORD* field : fields) {
        out.zeros(20);
        out.u16(field->row);
        out.u16(field->column);
        out.u16(field->type);
        out.u16(field->alignment);
        if (HasText(field->type)) WriteText16(out, TextBytes(field->text, field->textLength));
    }
}

void WriteReport(BodyOutput& out, const sREPORT& report) {
    WriteText16(out, ZeroText(report.name));
    for (WORD sREPORTSETTINGS::*word : kReportWords) out.u16(report.settings.*word);
    out.u8(static_cast<BYTE>(report.settings.separator));
    out.zeros(41);
    WriteFields(out, report.header);
    WriteFields(out, report.footer);
    const auto lines = Nodes<sPRINTRECORD>(report.firstRecord, report.printRecordCount);
    out.u16(static_cast<WORD>(lines.size()));
    out.zeros(20);
    for (const sPRINTRECORD* line : lines) {
        for (WORD sPRINTRECORD::*word : kRecordWords) out.u16(line->*word);
        out.zeros(20);
    }
}

}  // namespace

VADDR ReadReportImage(BodyCursor& in, Allocations& blocks) { return ImageReader(in, blocks).read(); }

// Runs the default bytes through the normal reader, so the image has the same shape as one from a
// file. WriteReportImage puts out the same bytes when it has no image.
VADDR DefaultReportImage(Allocations& blocks) {
    const std::vector<BYTE> settings = DefaultReportSettings();
    BodyCursor in(settings);
    return ReadReportImage(in, blocks);
}

void WriteReportImage(BodyOutput& out, VADDR address) {
    const sREPORTIMAGE* image = Resolve<sREPORTIMAGE>(address);
    if (image == nullptr) {
        out.put(DefaultReportSettings());
        return;
    }
    out.u16(image->paperWidth);
    out.u16(image->paperHeight);
    out.zeros(20);
    for (WORD port : {image->parity, image->dataBits, image->stopBits, image->protocol, image->baudRateIndex})
        out.u16(port);
    out.zeros(30);
    const sPRINTERDEF& printer = image->printer;
    WriteText16(out, ZeroText(printer.name));
    out.u32(printer.reserved192);
    for (SHORT sPRINTERDEF::*option : kPrinterOptions) out.u16(static_cast<WORD>(printer.*option));
    out.u8(printer.printerFlags);
    out.zeros(41);
    // The reader expects REPORT_SLOT_COUNT sequences with no count before them, so empty ones are
    // written too, as a zero length word.
    for (const sESCSEQ& sequence : printer.escapes) WriteText16(out, TextBytes(sequence.bytes, sequence.length));
    out.zeros(300);
    const auto triggers = Nodes<sTRIGGER>(image->firstTrigger, image->triggerCount);
    out.u16(static_cast<WORD>(triggers.size()));
    out.zeros(20);
    for (const sTRIGGER* trigger : triggers) {
        for (WORD value : {trigger->report, trigger->type, trigger->hours, trigger->minutes, trigger->reserved8})
            out.u16(value);
        out.zeros(20);
    }
    out.zeros(20);
    const auto reports = Nodes<sREPORT>(image->firstReport, image->reportCount);
    out.u16(static_cast<WORD>(reports.size()));
    for (const sREPORT* report : reports) WriteReport(out, *report);
}

}  // namespace mprj
