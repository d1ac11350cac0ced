// The controller part of the project printout: the plug-in draws the field
// table's header and the controller setup lines, and fills the host's
// buffers with a field's limits, its row and a controller's model name.
#include <cstdio>
#include <cstring>
#include <string>

#include "PlcPrintRequest.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverDescription.h"
#include "plcframework/Limits.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/RecordValues.h"
#include "win32ui/gdi.h"

using namespace plc;

namespace {

constexpr UINT kSlaveText = 701, kModelText = 702, kErrorText = 703, kRowFormat = 704, kHeader1 = 705,
               kHeader2 = 706, kReadWrite = 707, kReadOnly = 708;
constexpr UINT kModelNameBase = 300, kShortFormatBase = 500;
constexpr std::size_t kShortFormatSize = 10, kModelNameSize = 100, kDashCount = 124;
// Request sizes from which a field may be read. The host states the size of its request, and a
// smaller one does not reach that far, so the size must be tested before the field is touched.
constexpr WORD kHasNodeSetup = 64, kHasRunningNumber = 68, kHasOutput = 60;
constexpr BYTE kReadWriteBit = 0x01;
constexpr BYTE kNumericDisplay = 0;
constexpr std::size_t kFieldNetworkNode = 85;

using NewLineProc = int (*)(HDC, int*);

// The drawing state of sections 0 and 1: the device context and the host's
// line counter and height; null when the request lacks one of them.
struct Lines {
    HDC dc = nullptr;
    int* counter = nullptr;
    const int* height = nullptr;
    NewLineProc newLine = nullptr;

    // The counter and height stay addresses in the host's memory, so draw moves the host's own
    // counter. The device context and the callback are taken as values.
    explicit Lines(const PlcPrintRequest& request)
        : dc(ValueInBlock<HDC>(request.deviceContext)),
          counter(win32::resolveAs<int>(request.lineCounter)),
          height(win32::resolveAs<int>(request.lineHeight)),
          newLine(ValueInBlock<NewLineProc>(request.newLine)) {}
    bool valid() const { return dc != nullptr && counter != nullptr && height != nullptr; }

    // Draws at the counter's line and moves the counter on.
    BOOL draw(const std::string& text) {
        const BOOL drawn = TextOut(dc, 0, *counter * *height, text.c_str(), static_cast<int>(text.size()));
        ++*counter;
        return drawn;
    }
    // The host's answer after a line: non-zero stops the section.
    bool stop() { return newLine != nullptr && newLine(dc, counter) != 0; }
};

std::string formatted(UINT formatId, auto... values) {
    const std::string format = LoadDriverString(formatId);
    // The first pass only measures; the second writes with room for the terminator. The format
    // comes from the string table, so the arguments at each call must match its specifiers in
    // order and type.
    const int length = std::snprintf(nullptr, 0, format.c_str(), values...);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), values...);
    return text;
}

std::string modelName(WORD model) {
    const WORD models = driverDescription().modelCount;
    // A family's hook replaces the numbered name strings completely; a model it refuses prints the
    // error text, as does a number outside 1 to the model count.
    if (const auto named = driverDescription().hooks.modelName) {
        std::string name;
        return named(model, name) ? name : LoadDriverString(kErrorText);
    }
    return LoadDriverString(model >= 1 && model <= models ? kModelNameBase + model : kErrorText);
}

const uPLCSETUP* projectSetup(const PlcPrintRequest& request) {
    const std::span<BYTE> project = win32::resolve(request.project, kProjectControllerSetup + sizeof(uPLCSETUP));
    // The project must reach to the end of the setup, otherwise the pointer below would lead past
    // the resolved bytes.
    if (project.size() < kProjectControllerSetup + sizeof(uPLCSETUP)) return nullptr;
    return reinterpret_cast<const uPLCSETUP*>(project.data() + kProjectControllerSetup);
}

DWORD printHeader(const PlcPrintRequest& request) {
    Lines lines(request);
    if (!lines.valid()) return 0;
    BOOL result = lines.draw(LoadDriverString(kHeader1));
    // The host may end the header after any line; the answer is then the result of the last line
    // drawn.
    if (lines.stop()) return result;
    result = lines.draw(LoadDriverString(kHeader2));
    if (lines.stop()) return result;
    result = lines.draw(std::string(kDashCount, '-'));
    lines.stop();
    return result;
}

DWORD printSetup(const PlcPrintRequest& request) {
    Lines lines(request);
    const uPLCSETUP* setup = projectSetup(request);
    if (!lines.valid() || setup == nullptr) return 0;
    // A node line that cannot be drawn ends the section, so no model line appears without its
    // node.
    if (!lines.draw(formatted(kSlaveText, static_cast<int>(setup->common.nodeId)))) return 0;
    const std::string model = modelName(setup->common.model);
    const BOOL result = lines.draw(formatted(kModelText, model.c_str()));
    ++*lines.counter;  // an empty line follows
    return result;
}

// The short name of the field's format; an id outside the family's formats
// prints the error text rather than whatever string follows the names.
std::string shortFormatName(const uPLCADR& address) {
    const DriverDescription& description = driverDescription();
    // A family may print names for more or fewer formats than it counts; a last format of 0 means
    // that the format count is the bound.
    const WORD last = description.variants.conversions.lastPrintedFormat != 0 ? description.variants.conversions.lastPrintedFormat
                                                                   : description.formatCount;
    const WORD format = AddressFormat(address);
    return LoadDriverString(format >= 1 && format <= last ? kShortFormatBase + format : kErrorText);
}

DWORD printLimits(const PlcPrintRequest& request) {
    auto* field = win32::resolveAs<tagFIELDREC>(request.field);
    if (field == nullptr) return 0;
    // printFieldRow reads the format name and both limits back from the buffers the request names,
    // so a host that uses the same ones must ask for section 2 before section 3.
    CopyToBuffer(TextBuffer(request.formatName), shortFormatName(field->address).c_str(), kShortFormatSize);
    const DWORD minimum = field->display.minimum, maximum = field->display.maximum;
    for (const auto& [value, buffer] : {std::pair{minimum, request.minimumText}, std::pair{maximum, request.maximumText}}) {
        // Emptied for each value, so the maximum cannot show characters left over from the
        // minimum.
        char text[kLimitTextSize] = {};
        ExpConvertMaxMin2String(&field->display, value, text, &field->address);
        CopyToBuffer(TextBuffer(buffer), text);
    }
    return 1;
}

DWORD printFieldRow(const PlcPrintRequest& request) {
    auto* field = win32::resolveAs<tagFIELDREC>(request.field);
    // An empty span stands both for a request too small to carry the output and for a missing
    // buffer; either prints nothing.
    const std::span<char> output = request.size >= kHasOutput ? TextBuffer(request.output) : std::span<char>{};
    if (field == nullptr || output.empty()) return 0;
    // A request that carries a node's setup is printed with that one; a smaller request falls back
    // on the setup inside the project.
    const uPLCSETUP* setup = request.size >= kHasNodeSetup ? win32::resolveAs<uPLCSETUP>(request.nodeSetup)
                                                           : projectSetup(request);
    if (setup == nullptr) return 0;
    // Without a running number in the request the row is numbered 1, since the print adds one to
    // it as it does to row and column.
    int running = 0;
    if (request.size >= kHasRunningNumber) {
        const int* number = win32::resolveAs<int>(request.runningNumber);
        if (number == nullptr) return 0;
        running = *number;
    }
    char scaling[3][kLimitTextSize] = {};
    const DWORD factors[3] = {field->display.numerator, field->display.denominator, field->display.offset};
    // The kinds 0, 1 and 2 stand for numerator, denominator and offset, so the order of the
    // factors above must not change.
    for (int kind = 0; kind < 3; ++kind)
        ExpConvertScaleFac2String(kind, &field->display, factors[kind], scaling[kind], &field->address);
    char address[256] = {};
    ExpWriteLogicalAddressString(address, win32::resolveAs<sPROJECT>(request.project), const_cast<uPLCSETUP*>(setup),
                                 &field->address, 1, 0, 0);
    WORD node = 0;
    // The node word sits at an odd position in the record, so it is copied out instead of read
    // through a WORD pointer.
    std::memcpy(&node, reinterpret_cast<const BYTE*>(field) + kFieldNetworkNode, sizeof node);
    const int decimals = field->display.displayType == kNumericDisplay ? field->display.decimals : 0;
    const std::string readWrite = LoadDriverString(field->display.access & kReadWriteBit ? kReadWrite : kReadOnly);
    // The order and types here are bound to the row format in the string table: a change to one
    // needs the same change to the other.
    const std::string row =
        formatted(kRowFormat, running + 1, field->row + 1, field->column + 1, TextAt(request.typeText).c_str(),
                  static_cast<int>(node), static_cast<int>(setup->common.nodeId), address,
                  TextAt(request.formatName).c_str(), readWrite.c_str(), TextAt(request.minimumText).c_str(),
                  TextAt(request.maximumText).c_str(), decimals, static_cast<int>(field->width),
                  TextAt(request.attributeText).c_str(), scaling[0], scaling[1], scaling[2]);
    CopyToBuffer(output, row.c_str());
    // Counted in the buffer after the copy, so a row that was cut short reports the length that
    // arrived.
    return static_cast<DWORD>(strnlen(output.data(), output.size()));
}

DWORD printModelName(const PlcPrintRequest& request) {
    if (request.size < kHasNodeSetup) return 0;
    const auto* setup = win32::resolveAs<uPLCSETUP>(request.nodeSetup);
    const std::span<char> output = TextBuffer(request.output);
    if (setup == nullptr || output.empty()) return 0;
    std::string name;
    if (const auto named = driverDescription().hooks.modelName) named(setup->common.model, name);
    else name = LoadDriverString(kModelNameBase + setup->common.model);
    CopyToBuffer(output, name.c_str(), kModelNameSize);
    return 1;
}

}  // namespace

// The section chooses the work, and 0 is the answer for a missing request, an unknown section or a
// section that lacks what it needs.
WIN32_EXPORT PLC_OVERRIDABLE DWORD PlcPrint(PlcPrintRequest* request) {
    if (request == nullptr) return 0;
    switch (request->section) {
    case 0: return printHeader(*request);
    case 1: return printSetup(*request);
    case 2: return printLimits(*request);
    case 3: return printFieldRow(*request);
    case 4: return printModelName(*request);
    default: return 0;  // section 5 has nothing to print
    }
}
