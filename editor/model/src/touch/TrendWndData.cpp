/*
 * Represents a trend window on a touch page: a flat record, a list of curve objects, two
 * references bound to the X limits in the record, and a Y grid kept outside it. The curve list is
 * authoritative; record_ carries only its count, and a real curve array exists just in records
 * that CopyRecordOut fills. Object records pass through CopyFromRecord and CopyRecordOut, archives
 * through Serialize and its field table. Adding, removing or replacing a window in a document
 * adjusts the reference counts of the variable names it uses.
 */
#include "model/touch/TrendWndData.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "CLightMLStringBasic.h"
#include "afx/CArchive.h"
#include "afx/Exceptions.h"
#include "model/chunks/ChunkUtils.h"
#include "model/project/ModelStrings.h"
#include "model/pages/PageData.h"
#include "model/pages/PageVector.h"
#include "model/panel/PanelDisplayData.h"
#include "modelservices/EditorState.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/TouchHost.h"
#include "model/touch/FieldDataFormat.h"
#include "model/touch/InternalVarList.h"
#include "model/touch/PanelTrendLimits.h"
#include "model/touch/PushTouchCellData.h"
#include "model/touch/TrendBufferVector.h"
#include "model/touch/TrendObjectSupport.h"
#include "model/TrendResource.h"
#include "sDISPLAYREC.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

IMPLEMENT_SERIAL(CTrendWndData, CTouchCellData, 0)

namespace {

constexpr WORD kTrendsCapability = 0x08;
constexpr WORD kGraphicPanelCapability = 0x80;
constexpr WORD kFourColourDisplay = 0x200;
constexpr int kLastNameNumber = 1000;
// The record keeps the curve count in one byte, where 256 would wrap to 0.
constexpr int kMaxCurves = 255;

// The window's own texts, duplicated with the record (the text at 260 goes
// with the common part).
constexpr std::size_t kWindowTexts[] = {offsetof(sTRENDWNDREC, title),       offsetof(sTRENDWNDREC, text517),
                                        offsetof(sTRENDWNDREC, text522),     offsetof(sTRENDWNDREC, xMinName),
                                        offsetof(sTRENDWNDREC, xMaxName),    offsetof(sTRENDWNDREC, xCursorName),
                                        offsetof(sTRENDWNDREC, pictureName), offsetof(sTRENDWNDREC, altPictureName)};

BYTE* At(sTRENDWNDREC& record, std::size_t offset) { return reinterpret_cast<BYTE*>(&record) + offset; }
const BYTE* At(const sTRENDWNDREC& record, std::size_t offset) {
    return reinterpret_cast<const BYTE*>(&record) + offset;
}

// The archive block carries the window's fields from 291 on in an order and
// widths of its own: each row names a record field, the block field that
// carries it and how. Storing and loading walk the same rows; the Y grid,
// texts, picture and curves behind the block are not in it.
#define TRENDWND_ARCHIVED(field, carry)                                                                     \
    model::ArchivedField {                                                                                 \
        offsetof(sTRENDWNDREC, field), sizeof(sTRENDWNDREC::field), offsetof(sTRENDWNDARCHIVE, field),     \
            sizeof(sTRENDWNDARCHIVE::field), model::ArchiveCarry::carry,                                   \
            model::ArchivedElements(model::ArchiveCarry::carry, sizeof(sTRENDWNDREC::field))               \
    }
// Rows must stay in the order of the archive block, each beginning where the one before it ends.
// The plot row is written out because it carries four integers, which the macro would not count;
// the revision row because its field sits in the nested touch record, so its offset is a sum of
// two.
constexpr model::ArchivedField kArchivedFields[] = {
    TRENDWND_ARCHIVED(long291, Same),
    TRENDWND_ARCHIVED(byte295, Same),
    TRENDWND_ARCHIVED(byte300, Same),
    TRENDWND_ARCHIVED(titleAlign, Same),
    TRENDWND_ARCHIVED(titleColour, Same),
    TRENDWND_ARCHIVED(titleFont, Fonts),
    TRENDWND_ARCHIVED(flags, Same),
    TRENDWND_ARCHIVED(frameWidth, Same),
    TRENDWND_ARCHIVED(frameColour, Same),
    TRENDWND_ARCHIVED(background, Same),
    TRENDWND_ARCHIVED(byte368, Same),
    TRENDWND_ARCHIVED(word369, Same),
    TRENDWND_ARCHIVED(bytes371, Same),
    TRENDWND_ARCHIVED(secondFont, Fonts),
    TRENDWND_ARCHIVED(colour433, Same),
    TRENDWND_ARCHIVED(bytes434, Same),
    {offsetof(sTRENDWNDREC, plot), sizeof(sTRENDWNDREC::plot), offsetof(sTRENDWNDARCHIVE, plot),
     sizeof(sTRENDWNDARCHIVE::plot), model::ArchiveCarry::Integer, 4},
    TRENDWND_ARCHIVED(plotFrameWidth, Same),
    TRENDWND_ARCHIVED(plotFrameColour, Same),
    TRENDWND_ARCHIVED(plotBackground, Same),
    TRENDWND_ARCHIVED(colour456, Same),
    TRENDWND_ARCHIVED(thirdFont, Fonts),
    TRENDWND_ARCHIVED(byte521, Same),
    TRENDWND_ARCHIVED(byte526, Same),
    TRENDWND_ARCHIVED(long527, Same),
    TRENDWND_ARCHIVED(xRangeSamples, Same),
    TRENDWND_ARCHIVED(xMin, Same),
    TRENDWND_ARCHIVED(xMax, Same),
    TRENDWND_ARCHIVED(xStepSamples, Same),
    TRENDWND_ARCHIVED(onPlc, Integer),
    {offsetof(sTRENDWNDREC, touch) + offsetof(sTOUCHREC, revision), sizeof(sTOUCHREC::revision),
     offsetof(sTRENDWNDARCHIVE, revision), sizeof(sTRENDWNDARCHIVE::revision), model::ArchiveCarry::Integer},
    TRENDWND_ARCHIVED(long768, Same),
    TRENDWND_ARCHIVED(bytes772, Same),
    TRENDWND_ARCHIVED(xRangeTime, Same),
    TRENDWND_ARCHIVED(bytes784, Same),
    TRENDWND_ARCHIVED(xStepTime, Same),
    TRENDWND_ARCHIVED(bytes792, Same),
    TRENDWND_ARCHIVED(xCursorColour, Integer),
    TRENDWND_ARCHIVED(xGrid, Same),
    TRENDWND_ARCHIVED(xGridColour, Integer),
    TRENDWND_ARCHIVED(byte818, Integer),
    TRENDWND_ARCHIVED(xGridMarks, Integer),
};
#undef TRENDWND_ARCHIVED

// Every row's widths fit its carry, and the rows fill the block in order but
// for the reserved bytes.
constexpr bool ArchivedFieldsFillTheBlock() {
    // Tracks where the next row has to begin: after a row of 4 bytes at 0, the next must start at
    // 4. A gap, an overlap or a swapped pair therefore stops the build instead of shifting data in
    // stored files.
    std::size_t next = 0;
    for (const model::ArchivedField& field : kArchivedFields) {
        if (field.archive != next || !model::FitsItsCarry(field)) return false;
        next += field.archiveSize;
    }
    return next == offsetof(sTRENDWNDARCHIVE, reserved474);
}
static_assert(ArchivedFieldsFillTheBlock());

// Offsets 0 and 16 are the height and weight members of a Windows LOGFONT; a weight of 400 is
// normal. The bytes are copied because the font lies in the record as a plain byte array.
void SetDefaultFont(BYTE* logFont) {
    std::memset(logFont, 0, TRENDWND_LOGFONT_SIZE);
    const LONG height = 12, weight = 400;
    std::memcpy(logFont, &height, sizeof height);
    std::memcpy(logFont + 16, &weight, sizeof weight);
}

// The loaded string must hold one conversion for an int. Results longer than 63 characters are cut
// off.
std::string Format(UINT id, int number) {
    char text[64];
    std::snprintf(text, sizeof text, model::LoadModelString(id).c_str(), number);
    return text;
}

// The part of a name before its first "."; empty without one.
std::string Prefix(const std::string& name) {
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? std::string{} : name.substr(0, dot);
}

CInternalVarList* DocumentVariables() { return model::CurrentTouchHost().GetInternalVarList(); }

// The pointers stay owned by the object list, so the result must not outlive a change to it.
std::vector<const CTrendWndData*> WindowsOf(const CObDataChunkVector& objects) {
    std::vector<const CTrendWndData*> windows;
    for (CObDataChunk* object : objects)
        if (const auto* window = dynamic_cast<const CTrendWndData*>(object)) windows.push_back(window);
    return windows;
}

const CPageData* CurrentPage() {
    const CPageVector* pages = model::CurrentTouchHost().GetPages();
    return pages ? pages->FindPage(model::CurrentEditorState().CurrentPageNumber()) : nullptr;
}

// The flag is tested first: without it the sampled field is not examined as a PLC field, and the
// buffer counts as an integer one.
bool IsFloatBuffer(CTrendBufferData& buffer) {
    sTRENDBUFREC& record = buffer.GetBufferRecord();
    return (record.flags & TRENDBUF_SAMPLED_IS_PLC) && model::IsDataFormatKind3(record.sampled);
}

// The LONG keeps its place but then holds the bit pattern of a float: 50 becomes 50.0f, stored as
// 0x42480000.
void ToFloat(LONG& value) { value = std::bit_cast<LONG>(static_cast<float>(value)); }
// Reverses ToFloat, so 0x42480000 gives 50 again. A value that is not a number differs from itself
// and becomes 0. The upper bound is the largest float below 2 to the power of 31; converting
// anything greater to a 32-bit integer would be undefined.
void ToInteger(LONG& value) {
    const float number = std::bit_cast<float>(value);
    // Truncation; values beyond the int32 range are held to it.
    value = number != number ? 0 : static_cast<LONG>(std::clamp(number, -2147483648.0f, 2147483520.0f));
}

}  // namespace

// The references are bound to this object's own record. The copying constructors delegate here
// first, so that they bring their data into a record that is set up and bound.
CTrendWndData::CTrendWndData() {
    InitRecord(record_);
    for (auto [reference, field] : {std::pair{&xMinRef_, &record_.xMin}, std::pair{&xMaxRef_, &record_.xMax}}) {
        reference->SetFieldRecord(field);
        reference->SetDefaults();
        model::SetTouchVariableDefaults(*field);
    }
}

CTrendWndData::CTrendWndData(const CTrendWndData& other) : CTrendWndData() { CopyFrom(other); }

CTrendWndData::CTrendWndData(const sTRENDWNDREC& record) : CTrendWndData() { CopyFromRecord(record); }

CTrendWndData::~CTrendWndData() { FreeRecord(record_); }

// Frees nothing and simply sets curves to 0, so a record that still owns blocks has to go through
// FreeRecord first, as SetDefaults does. Clearing the axis bits leaves the window with axis kind
// 0.
void CTrendWndData::InitRecord(sTRENDWNDREC& r) {
    InitTouchRecord(r.touch);
    r.touch.head.type = model::kTouchTrendWindow;
    r.touch.byte172 = 0;
    r.touch.style = 5;
    r.touch.head.drawingLevel = 5;
    SetDefaultFont(r.titleFont);
    SetDefaultFont(r.secondFont);
    SetDefaultFont(r.thirdFont);
    r.flags &= static_cast<WORD>(~(TRENDWND_X_IS_PLC | TRENDWND_AXIS_MASK));
    r.titleAlign = 2;
    r.frameWidth = 1;
    r.background = 15;
    r.plot[0] = 0;
    r.plot[1] = 10;
    r.plot[2] = 100;
    r.plot[3] = 90;
    r.plotFrameWidth = 1;
    r.plotBackground = 15;
    r.byte521 = 2;
    r.byte526 = 2;
    r.long768 = 1;
    r.xRangeTime[1] = 1;
    r.xStepTime[0] = 10;
    r.curveCount = 0;
    r.curves = 0;
}

// Serves the window's own record as well as detached copies made by CopyRecordOut. Each released
// address is set to 0, so a second call finds nothing left to free.
void CTrendWndData::FreeRecord(sTRENDWNDREC& r) {
    model::FreeTouchTextBuffer(r.touch);
    for (std::size_t offset : kWindowTexts) {
        win32::heapFree(model::LoadAddress(At(r, offset)));
        model::StoreAddress(At(r, offset), 0);
    }
    if (r.picture) GlobalFree(r.picture);
    r.picture = 0;
    // The texts of each curve go before the array that holds their addresses, and the count is
    // cleared last because it gives the array's size. With no curves the span is empty and the
    // loop is skipped.
    const VADDR curves = r.curves;
    if (auto bytes = win32::resolve(curves, std::size_t{r.curveCount} * TRENDCURVEREC_SIZE); !bytes.empty())
        for (BYTE i = 0; i < r.curveCount; ++i)
            CTrendCurveData::FreeRecord(*reinterpret_cast<sTRENDCURVEREC*>(bytes.data() + i * TRENDCURVEREC_SIZE));
    win32::heapFree(curves);
    r.curves = 0;
    r.curveCount = 0;
}

void CTrendWndData::DeleteCurves() { curves_.clear(); }

void CTrendWndData::CopyFromRecord(const sTRENDWNDREC& source) {
    // Copying a record onto itself would free the blocks before they are duplicated.
    if (&source == &record_) return;
    CTouchCellData::CopyCommonFromRecord(source.touch);
    // The common part has just put the object's text in place. It is parked here and its address
    // blanked, because FreeRecord would otherwise release it; it goes back once the remaining
    // bytes are copied.
    const VADDR text = record_.touch.text;
    record_.touch.text = 0;
    FreeRecord(record_);
    // Copies only what follows the common part. This brings in the source's addresses for texts,
    // picture and curves, and the statements below exchange each for a duplicate or 0 so that no
    // block has two owners.
    std::memcpy(At(record_, TOUCHREC_COMMON_SIZE), At(source, TOUCHREC_COMMON_SIZE),
                TRENDWNDREC_SIZE - TOUCHREC_COMMON_SIZE);
    record_.touch.text = text;
    record_.touch.head.subKind = 1;
    for (std::size_t offset : kWindowTexts)
        model::StoreAddress(At(record_, offset), model::DuplicateHeapText(model::LoadAddress(At(source, offset))));
    // The picture lives in the state bitmap; the record's own copy is none.
    record_.picture = 0;
    record_.curves = 0;
    record_.curveCount = 0;
    DeleteCurves();
    const auto curves = win32::resolve(source.curves, std::size_t{source.curveCount} * TRENDCURVEREC_SIZE);
    for (std::size_t i = 0; i < curves.size() / TRENDCURVEREC_SIZE; ++i)
        curves_.push_back(std::make_unique<CTrendCurveData>(
            *reinterpret_cast<const sTRENDCURVEREC*>(curves.data() + i * TRENDCURVEREC_SIZE)));
    // Picks the window's Y grid out of the first curve, where CopyRecordOut puts it. A source
    // without curves carries no grid, and the present values stay.
    if (!curves_.empty()) {
        const sTRENDCURVEREC& first = curves_.front()->GetCurveRecord();
        yGrid = first.yGrid;
        yGridMarks = first.yGridMarks;
        yGridColour = first.yGridColour;
    }
    RebuildCurveArray();
    xMinRef_.LoadFromPageRecord(&record_.xMin, nullptr, nullptr);
    xMaxRef_.LoadFromPageRecord(&record_.xMax, nullptr, nullptr);
    if (model::CurrentEditorState().OpeningSecondFileType()) record_.touch.textBackground = TOUCHREC_TEXT_OPAQUE;
}

// The target must have room for a whole window record, although it is passed as its leading touch
// part. Its old contents are overwritten without being freed; the blocks written here belong to
// the caller, who releases them with FreeRecord.
void CTrendWndData::CopyRecordOut(sTOUCHREC& target) const {
    auto& out = reinterpret_cast<sTRENDWNDREC&>(target);
    std::memcpy(&out, &record_, TRENDWNDREC_SIZE);
    out.touch.text = model::DuplicateHeapText(record_.touch.text);
    for (std::size_t offset : kWindowTexts)
        model::StoreAddress(At(out, offset), model::DuplicateHeapText(model::LoadAddress(At(record_, offset))));
    // The picture is taken from the state bitmap and copied, so the outgoing record can free its
    // handle independently of the window.
    const HGLOBAL dib = GetStateDib(0);
    out.picture = dib ? model::CopyDibHandle(dib) : 0;
    // The count stays 0 until the array has been filled. If the allocation yields no memory, the
    // record says that it has no curves.
    out.curveCount = 0;
    out.curves = curves_.empty() ? 0 : win32::heapCalloc(curves_.size() * TRENDCURVEREC_SIZE);
    if (auto bytes = win32::resolve(out.curves, curves_.size() * TRENDCURVEREC_SIZE); !bytes.empty()) {
        for (std::size_t i = 0; i < curves_.size(); ++i)
            curves_[i]->CopyRecordOut(*reinterpret_cast<sTRENDCURVEREC*>(bytes.data() + i * TRENDCURVEREC_SIZE));
        // The window's Y grid travels in its first curve.
        auto& first = *reinterpret_cast<sTRENDCURVEREC*>(bytes.data());
        first.yGrid = yGrid;
        first.yGridMarks = yGridMarks;
        first.yGridColour = yGridColour;
        out.curveCount = static_cast<BYTE>(curves_.size());
    }
    // The character size and the PLC mark are worked out at the time of copying and go into the
    // outgoing record only; record_ is not updated.
    const sDISPLAYREC& display = model::CurrentDisplayRecord();
    out.charWidth = static_cast<BYTE>(display.charWidth & 0xFF);
    out.charHeight = static_cast<BYTE>(display.charHeight & 0xFF);
    CTrendBufferVector* buffers = model::CurrentTouchHost().GetTrendBuffers();
    out.onPlc = buffers && AnyBufferSamplesOnPlc(*buffers) ? 1 : 0;
}

void CTrendWndData::CopyFrom(const CTouchCellData& other) {
    CTouchCellData::CopyFrom(other);
    const auto* window = dynamic_cast<const CTrendWndData*>(&other);
    if (!window || window == this) return;
    // The trip through a record below would replace the text that the base copy has just set up,
    // so a duplicate is kept aside and put back afterwards.
    const VADDR text = model::DuplicateHeapText(record_.touch.text);
    // A temporary record carries the data across. CopyFromRecord duplicates the texts and curves
    // it takes, which is why the temporary still has to be freed.
    sTRENDWNDREC copy{};
    window->CopyRecordOut(copy.touch);
    CopyFromRecord(copy);
    FreeRecord(copy);
    win32::heapFree(record_.touch.text);
    record_.touch.text = text;
    // Copied directly as well, because a record carries the grid only in its first curve and a
    // window without curves would lose it.
    yGrid = window->yGrid;
    yGridMarks = window->yGridMarks;
    yGridColour = window->yGridColour;
    // A copied window shows the same preview series as its original.
    for (std::size_t i = 0; i < curves_.size() && i < window->curves_.size(); ++i)
        curves_[i]->GetPreview() = window->curves_[i]->GetPreview();
}

void CTrendWndData::SetDefaults() {
    // The old blocks must go before InitRecord overwrites their addresses.
    FreeRecord(record_);
    DeleteCurves();
    CObDataChunk::SetDefaults();
    InitRecord(record_);
    for (auto [reference, field] : {std::pair{&xMinRef_, &record_.xMin}, std::pair{&xMaxRef_, &record_.xMax}}) {
        reference->SetFieldRecord(field);
        reference->SetDefaults();
        model::SetTouchVariableDefaults(*field);
    }
    yGrid = 0;
    yGridMarks = yGridColour = 0;
}

void CTrendWndData::LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) {
    // An image of another kind is left alone. One of the right kind but too short for a window
    // record gets only the base class's treatment.
    if (!TakesRecordKind(image)) return;
    CTouchCellData::LoadObjectRecord(image, project, pageNumber);
    if (image.size() < TRENDWNDREC_SIZE) return;
    CopyFromRecord(*reinterpret_cast<const sTRENDWNDREC*>(image.data()));
}

// The image must hold either zeros or a record written earlier, since FreeRecord takes the
// addresses to release from it.
void CTrendWndData::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    if (image.size() < TRENDWNDREC_SIZE) return;
    // A record handed in may already hold a copy (the page list writes one
    // first); its blocks go before the new ones are written.
    FreeRecord(*reinterpret_cast<sTRENDWNDREC*>(image.data()));
    CopyRecordOut(*reinterpret_cast<sTOUCHREC*>(image.data()));
    CTouchCellData::StoreObjectRecord(image, project, pageNumber);
}

// A transparent object needs a colour index that is not in use, which is looked up from 1 on. If
// none is free the search gives a negative value and colour2 stands in; an opaque object stores 0.
void CTrendWndData::PrepareForStore() {
    CObDataChunk::PrepareForStore();
    sOBHDR& head = record_.touch.head;
    if (head.drawMode == 1 || record_.touch.textBackground == TOUCHREC_TEXT_TRANSPARENT) {
        const int free = FindFreeColourIndex(1);
        head.colour5Index = static_cast<BYTE>(free >= 0 ? free : head.colour2);
    } else {
        head.colour5Index = 0;
    }
}

bool CTrendWndData::IsSupportedByPanel(model::PavimoDocServices*, const model::PanelDescription& panel) const {
    return (panel.CapabilityFlags() & kTrendsCapability) != 0;
}

std::string CTrendWndData::GetPictureName(int state) const {
    return state == 0 ? HeapText(record_.pictureName) : std::string{};
}

// Only state 0 has a picture, so names for other states are dropped without notice.
void CTrendWndData::SetPictureName(int state, const std::string& name) {
    if (state != 0) return;
    win32::heapFree(record_.pictureName);
    record_.pictureName = name.empty() ? 0 : HeapCopy(name);
}

// The window keeps ownership. The pointer is valid until that curve is removed or the list is
// cleared or reloaded.
CTrendCurveData* CTrendWndData::GetCurve(int index) const {
    return index >= 0 && index < GetCurveCount() ? curves_[static_cast<std::size_t>(index)].get() : nullptr;
}

// Takes ownership in any case: a curve offered when 255 are already present is destroyed on return
// and not added.
void CTrendWndData::AddCurve(std::unique_ptr<CTrendCurveData> curve) {
    if (!curve || curves_.size() >= kMaxCurves) return;
    curves_.push_back(std::move(curve));
    RebuildCurveArray();
}

// Removes the curve whatever the flag says; release only decides whether its three variable names
// give up their references. That has to happen before the erase, which destroys the names with the
// curve.
void CTrendWndData::ReleaseCurveVariable(int index, bool release) {
    CTrendCurveData* curve = GetCurve(index);
    if (!curve) return;
    if (release)
        if (CInternalVarList* variables = DocumentVariables())
            for (const std::string& name : {curve->GetYMinName(), curve->GetYMaxName(), curve->GetYCurName()})
                variables->ReleaseReference(name);
    curves_.erase(curves_.begin() + index);
    RebuildCurveArray();
}

// Builds no array. It brings the count in line with curves_ and keeps the address at 0, so
// FreeRecord does not look for curve records there. It must run after each change to the list.
void CTrendWndData::RebuildCurveArray() {
    record_.curveCount = static_cast<BYTE>(curves_.size());
    record_.curves = 0;
}

void CTrendWndData::SetNames(const std::string& xMin, const std::string& xMax, const std::string& xCur) {
    for (auto [offset, name] : {std::pair{offsetof(sTRENDWNDREC, xMinName), &xMin},
                                std::pair{offsetof(sTRENDWNDREC, xMaxName), &xMax},
                                std::pair{offsetof(sTRENDWNDREC, xCursorName), &xCur}}) {
        win32::heapFree(model::LoadAddress(At(record_, offset)));
        model::StoreAddress(At(record_, offset), name->empty() ? 0 : HeapCopy(*name));
    }
}

// Numbering begins one above the count of windows on the page that already have an X minimum name.
// With two such windows 3 is tried first, and 4 if any of the three names with 3 is in use.
// Without a page there is nothing to clash with and the number is 1.
void CTrendWndData::AssignWindowVariableNames(const CPageData* page) {
    std::vector<const CTrendWndData*> windows;
    if (page) windows = WindowsOf(page->GetList(model::PageList::TouchCells));
    int n = static_cast<int>(std::count_if(windows.begin(), windows.end(),
                                           [](const CTrendWndData* w) { return !w->GetXMinName().empty(); }));
    std::string xMin, xMax, xCur;
    bool taken = true;
    // The bound makes the search end at number 1001 at the latest.
    while (taken && n <= kLastNameNumber) {
        ++n;
        xMin = Format(IDS_WINDOW_XMIN_FORMAT, n);
        xMax = Format(IDS_WINDOW_XMAX_FORMAT, n);
        xCur = Format(IDS_WINDOW_XCUR_FORMAT, n);
        taken = std::any_of(windows.begin(), windows.end(), [&](const CTrendWndData* w) {
            return w->GetXMinName() == xMin || w->GetXMaxName() == xMax || w->GetXCurName() == xCur;
        });
    }
    SetNames(xMin, xMax, xCur);
}

// Builds names from the window's own: yMin and yCur take the prefix of the X minimum name, yMax
// that of the X maximum name. The window therefore needs its names first. The curve itself is left
// out of the comparison, so it can keep names it already has.
void CTrendWndData::AssignCurveVariableNames(CTrendCurveData& curve) const {
    const std::string first = Prefix(GetXMinName());
    const std::string second = Prefix(GetXMaxName());
    std::string yMin, yCur, yMax;
    bool taken = true;
    for (int i = 1; taken && i <= kLastNameNumber + 1; ++i) {
        yMin = first + Format(IDS_CURVE_YMIN_FORMAT, i);
        yCur = first + Format(IDS_CURVE_YCUR_FORMAT, i);
        yMax = second + Format(IDS_CURVE_YMAX_FORMAT, i);
        taken = std::any_of(curves_.begin(), curves_.end(), [&](const auto& other) {
            return other.get() != &curve && (other->GetYMinName() == yMin || other->GetYCurName() == yCur ||
                                             other->GetYMaxName() == yMax);
        });
    }
    curve.SetVariableNames(yMin, yCur, yMax);
}

// Bits of kind that do not fit the mask are dropped, and the other flags keep their values.
void CTrendWndData::SetAxisKind(int kind) {
    record_.flags = static_cast<WORD>((record_.flags & ~TRENDWND_AXIS_MASK) |
                                      ((kind << TRENDWND_AXIS_SHIFT) & TRENDWND_AXIS_MASK));
}

// The order of the tests matters. A buffer sampled on the PLC has a nonzero mode, so it would also
// pass as not cyclic; the PLC case has to be settled before that test.
void CTrendWndData::SelectAxisKind(const CTrendBufferVector& buffers) {
    if (curves_.empty())
        SetAxisKind(TRENDWND_AXIS_TIME);
    else if (AllBuffersSampleOnPlc(buffers))
        SetAxisKind(TRENDWND_AXIS_PLC);
    else if (AllBuffersEventDriven(buffers) || AnyBufferNotCyclic(buffers))
        SetAxisKind(TRENDWND_AXIS_SAMPLES);
    else
        SetAxisKind(TRENDWND_AXIS_TIME);
}

// A curve whose buffer cannot be found counts neither way here. Mode 0 is the cyclic one.
bool CTrendWndData::AnyBufferNotCyclic(const CTrendBufferVector& buffers) const {
    return std::any_of(curves_.begin(), curves_.end(), [&](const auto& curve) {
        const CTrendBufferData* buffer = buffers.FindById(curve->GetBufferId());
        return buffer && buffer->GetSamplingMode() != 0;
    });
}

bool CTrendWndData::AnyBufferSamplesOnPlc(const CTrendBufferVector& buffers) const {
    return std::any_of(curves_.begin(), curves_.end(), [&](const auto& curve) {
        const CTrendBufferData* buffer = buffers.FindById(curve->GetBufferId());
        return buffer && (buffer->GetSamplingMode() & TRENDBUF_MODE_ON_PLC);
    });
}

// A curve without a buffer does not spoil the answer, so a window in which no buffer is found
// still gives true. A window with no curves gives false, where all_of alone would say true.
bool CTrendWndData::AllBuffersSampleOnPlc(const CTrendBufferVector& buffers) const {
    return !curves_.empty() && std::all_of(curves_.begin(), curves_.end(), [&](const auto& curve) {
        const CTrendBufferData* buffer = buffers.FindById(curve->GetBufferId());
        return !buffer || (buffer->GetSamplingMode() & TRENDBUF_MODE_ON_PLC);
    });
}

bool CTrendWndData::AllBuffersEventDriven(const CTrendBufferVector& buffers) const {
    return !curves_.empty() && std::all_of(curves_.begin(), curves_.end(), [&](const auto& curve) {
        const CTrendBufferData* buffer = buffers.FindById(curve->GetBufferId());
        return !buffer || (buffer->GetSamplingMode() & TRENDBUF_MODE_EVENT);
    });
}

// The first curve speaks for the whole window.
bool CTrendWndData::HasDirection2Or3() const {
    return !curves_.empty() && curves_.front()->GetDirection() >= 2;
}

BOOL CTrendWndData::CheckCurveBuffers(int& outIndex, const CTrendBufferVector& buffers,
                                      const CTrendBufferVector* previous) {
    // This first pass makes sure that each curve has a buffer, so the second can dereference the
    // lookup without a test. outIndex is written only when FALSE is returned.
    for (int i = 0; i < GetCurveCount(); ++i) {
        if (buffers.FindById(curves_[static_cast<std::size_t>(i)]->GetBufferId())) continue;
        outIndex = i;
        return FALSE;
    }
    for (int i = 0; i < GetCurveCount(); ++i) {
        sTRENDCURVEREC& curve = curves_[static_cast<std::size_t>(i)]->GetCurveRecord();
        CTrendBufferData& buffer = *buffers.FindById(curve.bufferId);
        // Limits are converted only when the same buffer existed before and changed between
        // integer and float. A yMax of 50 becomes the bits of 50.0f, or the other way round. This
        // happens before the fit test below, so the limits of a rejected curve have already been
        // converted.
        if (CTrendBufferData* before = previous ? previous->FindById(curve.bufferId) : nullptr) {
            const bool isFloat = IsFloatBuffer(buffer);
            const bool wasFloat = IsFloatBuffer(*before);
            LONG yMin = curve.yMin, yMax = curve.yMax;
            if (isFloat && !wasFloat) {
                ToFloat(yMin);
                ToFloat(yMax);
            } else if (wasFloat && !isFloat) {
                ToInteger(yMin);
                ToInteger(yMax);
            }
            curve.yMin = yMin;
            curve.yMax = yMax;
        }
        // The time axis takes mode 0 and the sample axis any other mode. The PLC axis takes
        // exactly TRENDBUF_MODE_ON_PLC, with no further mode bit set. Other axis kinds accept
        // every buffer.
        const int mode = buffer.GetSamplingMode();
        bool suits = true;
        if (GetAxisKind() == TRENDWND_AXIS_TIME)
            suits = mode == 0;
        else if (GetAxisKind() == TRENDWND_AXIS_SAMPLES)
            suits = mode != 0;
        else if (GetAxisKind() == TRENDWND_AXIS_PLC)
            suits = mode == TRENDBUF_MODE_ON_PLC;
        if (suits) continue;
        outIndex = i;
        return FALSE;
    }
    return TRUE;
}

// Looks at the colours in the window's record only; the curves answer for theirs through
// UsesColour.
bool CTrendWndData::UsesColourIndex(int index) const {
    for (int used : {int{record_.titleColour}, int{record_.colour456}, int{record_.frameColour},
                     int{record_.background}, int{record_.colour433}, int{record_.plotFrameColour},
                     int{record_.plotBackground}, int{record_.xCursorColour}, int{record_.xGridColour}})
        if (used == index) return true;
    return false;
}

BOOL CTrendWndData::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                      bool showMessage) {
    // The base class call below changes the palette kind, so the old one has to be read first.
    const BYTE oldMode = record_.touch.head.paletteKind;
    if (!CTouchCellData::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    const BYTE newMode = record_.touch.head.paletteKind;
    // With an unchanged palette kind the colour indices stay valid, and nothing below runs,
    // including the step for the text background.
    if (newMode == oldMode) return TRUE;
    // The two groups separate drawing colours from background colours, which fall to opposite ends
    // when a monochrome palette is involved.
    BYTE* dark[] = {&record_.titleColour,   &record_.colour456,     &record_.frameColour, &record_.plotFrameColour,
                    &record_.xCursorColour, &record_.xGridColour,   &yGridColour};
    BYTE* light[] = {&record_.background, &record_.colour433, &record_.plotBackground};
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    if (oldMode != model::kPaletteMonochrome && newMode != model::kPaletteMonochrome) {
        // Goes by colour, not by index: the old index is turned into its colour and that colour
        // looked up in the new palette. A negative lookup result is raised to 0.
        auto convert = [&](BYTE& colour) {
            colour = static_cast<BYTE>(
                std::max(0, palette.GetPaletteIndex(palette.GetPaletteColor(colour, oldMode), newMode)));
        };
        for (BYTE* colour : dark) convert(*colour);
        for (BYTE* colour : light) convert(*colour);
        for (auto& curve : curves_) convert(curve->GetCurveRecord().colour);
    } else if (newMode == model::kPaletteMonochrome) {
        // Drawing colours become 0 and backgrounds 1. colour433 belongs to the light group in the
        // other cases but is set to 0 here. Curve colours of 0 or 1 become 1, or 0 on an inverse
        // display, and higher indices stay.
        for (BYTE* colour : dark) *colour = 0;
        record_.colour433 = 0;
        record_.background = record_.plotBackground = 1;
        for (auto& curve : curves_) {
            BYTE& colour = curve->GetCurveRecord().colour;
            if (colour <= 1) colour = palette.InverseDisplay() ? 0 : 1;
        }
    } else if (panel.DisplayFlags() & kFourColourDisplay) {
        // Reached only when the old palette was monochrome. Indices 0 and 1 are then set to 0 for
        // drawing colours and 1 for backgrounds, while greater ones are kept. On a panel without
        // the four-colour flag the indices are left as they are.
        for (BYTE* colour : dark)
            if (*colour <= 1) *colour = 0;
        for (BYTE* colour : light)
            if (*colour <= 1) *colour = 1;
        for (auto& curve : curves_)
            if (curve->GetCurveRecord().colour <= 1) curve->GetCurveRecord().colour = 0;
    }
    if (!(panel.CapabilityFlags() & kGraphicPanelCapability)) record_.touch.textBackground = TOUCHREC_TEXT_OPAQUE;
    return TRUE;
}

// Gives three names for the window and three for each curve, empty ones included. AddToDocument
// and RemoveFromDocument both walk this list, which keeps additions and releases balanced.
std::vector<std::string> CTrendWndData::VariableNames() const {
    std::vector<std::string> names{GetXMinName(), GetXMaxName(), GetXCurName()};
    for (const auto& curve : curves_)
        for (const std::string& name : {curve->GetYMinName(), curve->GetYMaxName(), curve->GetYCurName()})
            names.push_back(name);
    return names;
}

BOOL CTrendWndData::AddToDocument(model::PavimoDocServices* document) {
    model::TouchHost& host = model::CurrentTouchHost();
    const CTrendBufferVector* buffers = host.GetTrendBuffers();
    const CPageVector* pages = host.GetPages();
    if (buffers && pages) {
        const int page = model::CurrentEditorState().CurrentPageNumber();
        // All buffers are checked before the first reference is added, so a refused window leaves
        // the counts untouched. A curve whose buffer is not found does not stop the insertion.
        for (const auto& curve : curves_) {
            const CTrendBufferData* buffer = buffers->FindById(curve->GetBufferId());
            if (buffer && !buffer->IsUsableOnPage(*pages, page)) {
                MessageBeep(0xFFFFFFFF);
                return FALSE;
            }
        }
    }
    if (CInternalVarList* variables = DocumentVariables())
        for (const std::string& name : VariableNames()) variables->AddReference(name);
    return CObDataChunk::AddToDocument(document);
}

BOOL CTrendWndData::RemoveFromDocument(model::PavimoDocServices*) {
    if (CInternalVarList* variables = DocumentVariables())
        for (const std::string& name : VariableNames()) variables->ReleaseReference(name);
    return TRUE;
}

// Curves are matched by their yMax name alone, and that decides for all three names of a curve. If
// the old window had curves A and B and the new one has B and C, the names of C are added, those
// of A released and those of B left alone. The window's own X names are not touched.
BOOL CTrendWndData::ReplaceInDocument(model::PavimoDocServices*, const CTrendWndData& previous) {
    CInternalVarList* variables = DocumentVariables();
    if (!variables) return TRUE;
    auto hasYMax = [](const CTrendWndData& window, const std::string& name) {
        return std::any_of(window.curves_.begin(), window.curves_.end(),
                           [&](const auto& curve) { return curve->GetYMaxName() == name; });
    };
    for (const auto& curve : curves_)
        if (!hasYMax(previous, curve->GetYMaxName()))
            for (const std::string& name : {curve->GetYMinName(), curve->GetYMaxName(), curve->GetYCurName()})
                variables->AddReference(name);
    for (const auto& curve : previous.curves_)
        if (!hasYMax(*this, curve->GetYMaxName()))
            for (const std::string& name : {curve->GetYMinName(), curve->GetYMaxName(), curve->GetYCurName()})
                variables->ReleaseReference(name);
    return TRUE;
}

// Adds up the windows in the given objects and those on the page, so a window found in both would
// count twice. This window is not assumed to be among them and is added in the comparisons below.
BOOL CTrendWndData::CanPlace(const std::vector<CObDataChunk*>& objects, const CPageData* page,
                             bool showMessage) const {
    int windows = 0, curves = 0;
    for (CObDataChunk* object : objects)
        if (const auto* window = dynamic_cast<const CTrendWndData*>(object)) {
            ++windows;
            curves += window->GetCurveCount();
        }
    if (page)
        for (const CTrendWndData* window : WindowsOf(page->GetList(model::PageList::TouchCells))) {
            ++windows;
            curves += window->GetWindowRecord().curveCount;
        }
    // A panel that states no limit passes this test. With a limit of 8 and 6 curves present, a
    // window with 2 curves still fits and one with 3 is refused.
    const auto curveLimit = model::CurrentPanelLimit(model::GetPanelMaxTrendCurvesOnPage);
    if (curveLimit && curves + GetCurveCount() > *curveLimit) {
        if (showMessage) model::ShowLimitMessage(IDS_TREND_CURVE_LIMIT, *curveLimit);
        return FALSE;
    }
    const auto windowLimit = model::CurrentPanelLimit(model::GetPanelMaxTrendWindowsOnPage);
    // This window would be one more, hence the comparison with >=: under a limit of 4, three
    // existing windows leave room and four do not.
    if (windowLimit && windows >= *windowLimit) {
        if (showMessage) model::ShowLimitMessage(IDS_TREND_WINDOW_LIMIT, *windowLimit);
        return FALSE;
    }
    return TRUE;
}

// The X limits are offered as references only when the flag says that they come from the PLC.
void CTrendWndData::CollectFieldRefs(std::vector<CRefField*>& references) {
    if (!(record_.flags & TRENDWND_X_IS_PLC)) return;
    references.push_back(&xMinRef_);
    references.push_back(&xMaxRef_);
}

// Index 0 is the X minimum and 1 the X maximum, whatever the PLC flag says. The pointer leads into
// record_, so it is valid only as long as the window.
const uPLCADR* CTrendWndData::GetRefAddress(int index) const {
    if (index == 0) return &record_.xMin.address;
    if (index == 1) return &record_.xMax.address;
    return nullptr;
}

void CTrendWndData::SwapAddressDirection() {
    if (record_.flags & TRENDWND_X_IS_PLC) {
        xMinRef_.SwapAddressDirection();
        xMaxRef_.SwapAddressDirection();
    }
    SwapRefAddressDirection();
}

// Both branches must keep the same order: base part, field block, Y grid, texts without the cursor
// name, picture, cursor name, curve count, curves. The data carries no markers, so a part moved in
// one branch alone makes all that follows unreadable.
void CTrendWndData::Serialize(CArchive& ar) {
    CTouchCellData::Serialize(ar);
    sTRENDWNDARCHIVE block{};
    if (ar.IsStoring()) {
        for (const model::ArchivedField& field : kArchivedFields) model::StoreArchivedField(field, &record_, &block);
        ar.Write(&block, sizeof block);
        // The explicit types fix the width of this part at 4 + 4 + 4 + 1 + 1 = 14 bytes, and the
        // variables read in the loading branch must have the same types.
        ar << LONG{0} << LONG{0} << LONG{yGrid} << BYTE{yGridMarks} << BYTE{yGridColour};
        for (std::size_t offset : kWindowTexts) {
            // The cursor name follows the picture in the archive, so it is left out here and
            // written later; loading skips it in the same way.
            if (offset == offsetof(sTRENDWNDREC, xCursorName)) continue;
            VADDR text = model::LoadAddress(At(record_, offset));
            model::SerializeCharString(text, ar);
        }
        HGLOBAL dib = GetStateDib(0);
        model::SerializeDibArray(&dib, 1, ar);
        VADDR cursor = record_.xCursorName;
        model::SerializeCharString(cursor, ar);
        ar << static_cast<LONG>(curves_.size());
        for (const auto& curve : curves_) curve->Serialize(ar);
        return;
    }
    // The block and the grid are read into locals first, so an archive that ends here leaves the
    // window's own fields as they were.
    model::ReadArchiveBlock(ar, &block, sizeof block);
    LONG reserved[2];
    LONG grid = 0;
    BYTE marks = 0, gridColour = 0;
    ar >> reserved[0] >> reserved[1] >> grid >> marks >> gridColour;
    for (const model::ArchivedField& field : kArchivedFields) model::LoadArchivedField(field, &block, &record_);
    // The loaded fields are cleared of blocks and bound to their references before the network
    // node is corrected, since that step works through the references.
    model::ClearFieldRecordBlocks(record_.xMin);
    model::ClearFieldRecordBlocks(record_.xMax);
    xMinRef_.SetFieldRecord(&record_.xMin);
    xMaxRef_.SetFieldRecord(&record_.xMax);
    xMinRef_.FixNetworkNode();
    xMaxRef_.FixNetworkNode();
    yGrid = grid;
    yGridMarks = marks;
    yGridColour = gridColour;
    // Each text read replaces the own one at once, so that what was read
    // before a damaged part stays with the window and is released with it.
    auto readText = [&](std::size_t offset) {
        win32::heapFree(model::LoadAddress(At(record_, offset)));
        model::StoreAddress(At(record_, offset), 0);
        VADDR text = 0;
        model::SerializeCharString(text, ar);
        model::StoreAddress(At(record_, offset), text);
    };
    for (std::size_t offset : kWindowTexts)
        if (offset != offsetof(sTRENDWNDREC, xCursorName)) readText(offset);
    HGLOBAL dib = 0;
    model::SerializeDibArray(&dib, 1, ar);
    // The bitmap gets a copy of its own, so the handle that was read is released right away. An
    // archive without a picture leaves the bitmap with handle 0.
    CBitmapData* bitmap = GetStateBitmap(0);
    bitmap->FreeDib();
    bitmap->SetDibHandle(dib ? model::CopyDibHandle(dib) : 0);
    if (dib) GlobalFree(dib);
    readText(offsetof(sTRENDWNDREC, xCursorName));
    DeleteCurves();
    RebuildCurveArray();
    // Replaces the X names just read with ones not used by the windows on the current page. This
    // has to come before the curves are read, because their names take their prefixes from these.
    AssignWindowVariableNames(CurrentPage());
    LONG count = 0;
    ar >> count;
    // Checked before any curve is made: 0 to 255 are accepted, while -1 or 256 throws.
    if (count < 0 || count > kMaxCurves) AfxThrowArchiveException(CArchiveException::badIndex);
    for (LONG i = 0; i < count; ++i) {
        // The curve joins the list only after it has been read and named. A failure while reading
        // therefore destroys just this one, and the curves before it stay with the window.
        auto curve = std::make_unique<CTrendCurveData>();
        curve->Serialize(ar);
        AssignCurveVariableNames(*curve);
        curves_.push_back(std::move(curve));
    }
    RebuildCurveArray();
}

BOOL CTrendWndData::InsertLanguage(int position, int source) {
    // The title holds the texts of all languages in one string. EditLanguages returns the address
    // that takes the place of the old one, so the result has to be stored back.
    record_.title = EditLanguages(record_.title, [&](CLightMLStringBasic& t) { t.InsertLanguage(position, source); });
    return TRUE;
}

void CTrendWndData::DeleteLanguage(int position) {
    record_.title = EditLanguages(record_.title, [&](CLightMLStringBasic& t) { t.DeleteLanguage(position); });
}

void CTrendWndData::MoveLanguage(int from, int to, int after) {
    const int count = ProjectLanguageCount();
    record_.title = EditLanguages(record_.title, [&](CLightMLStringBasic& t) {
        // Brings the text to the project's number of languages first, so that the positions used
        // in the move refer to entries that exist.
        t.SetNumLangs(count);
        t.MoveLang(from, to, after != 0);
    });
}

std::string CTrendWndData::GetTextForExport(int language) const {
    const VADDR text = record_.title;
    if (!text) return {};
    const CLightMLStringBasic languages(CString(HeapText(text).c_str()), ProjectLanguageCount());
    return static_cast<const char*>(languages.GetLanguage(language));
}

std::string CTrendWndData::SetTextFromImport(int language, const std::string& text) {
    // The old text has to be fetched before the title is replaced; it is returned so that the
    // caller knows what the import displaced.
    const std::string previous = GetTextForExport(language);
    const int count = ProjectLanguageCount();
    const VADDR old = record_.title;
    // Reads the old title before it is freed. Without a title the import starts from an empty set
    // with one entry for each project language, so the given language can be filled in alone.
    CLightMLStringBasic languages = old ? CLightMLStringBasic(CString(HeapText(old).c_str()), count)
                                        : CLightMLStringBasic(count);
    languages.PutLanguage(language, CString(text.c_str()));
    win32::heapFree(old);
    record_.title = HeapCopy(static_cast<const char*>(languages.GetNormalized()));
    return previous;
}
