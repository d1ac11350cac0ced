// The controller reference page, common build: memory area, offset with its
// spin, data format, bit index, byte or word position, the address as text
// and the PLC node of a PLC network, all written into the host's field
// record at once.
#include "plcframework/ReferencePage.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ListComboHelpers.h"
#include "NetworkFolder.h"
#include "NumberText.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DialogContext.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PageControls.h"
#include "plcframework/Limits.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "sNETNODEREC.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32ui/controls.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace plc {
namespace {

// These narrow the field's usage mask before a table is asked: a mask of 0x3F gives 0x3C for the
// area list and 0x1E for the offset.
constexpr int kAreaListMask = ~0x3, kFormatListMask = 0x278, kOffsetMask = 0x1E;
constexpr int kDeleteButton = 480;
constexpr int kPageGainsActivation = -200, kPageLosesActivation = -201;
constexpr DWORD kAreaReportedFlag = 0x2;
constexpr DWORD kAreaMarkedFlag = 0x1;
// A refresh whose change has one of bits 1 to 3 set counts as a change for the sign, even if area
// and format stayed the same.
constexpr int kChangeBitsOfSign = 0x0E;

const PageVariants& settings() { return driverDescription().variants.page; }
const PageHooks& pageHooks() { return driverDescription().pageHooks; }
// Two settings give a page the second number: the general one, and a data-block area, for which
// the number is the block.
bool hasSecondNumber() { return settings().secondNumber || settings().dataBlockArea != 0; }
// The data-block build shows its number in decimal, the others in the
// area's block radix, else the area's offset radix.
BYTE secondNumberRadix(WORD model, WORD area) {
    if (settings().dataBlockArea != 0) return 10;
    const BYTE radix = GetAreaBlockRadix(model, area);
    return radix != 0 ? radix : GetAreaOffsetRadix(model, area);
}
// The second number as the family keeps it.
WORD keptSecondNumber(const _tagDEFIELD& context, LONG number) {
    // The hook sees the number after the range step and has the last word on it; the result is
    // then cut to the 16 bits of the block.
    if (const auto hook = pageHooks().secondNumber) number = hook(context, number);
    return static_cast<WORD>(number);
}
bool hasNodeList() { return settings().form == PageForm::Common; }
bool hasOkAction() { return settings().form == PageForm::Common || settings().form == PageForm::AddressOnly; }
// A context of another version is refused by the builds that check it.
bool refused(const _tagDEFIELD& context) {
    return settings().checksVersion && context.version != kDeFieldVersion;
}
// The address bytes the start keeps: the member, and the block word when the
// page edits it as the second number and the word lies behind the member.
std::size_t keptAddressBytes() {
    // A family's own count goes first. Otherwise the larger end decides: with a member of 8 bytes
    // and a block word at 8, the start keeps 10 bytes when the page edits the block, and 8 when it
    // does not.
    if (settings().keptAddressBytes != 0) return settings().keptAddressBytes;
    const AddressFieldPlace block = driverDescription().addressLayout.place(AddressField::Block);
    const std::size_t blockEnd = std::size_t{block.at} + block.width;
    return hasSecondNumber() ? std::max(AddressMemberSize(), blockEnd) : AddressMemberSize();
}

// The numbers a member may carry beside offset and block: each shown in its
// own edit with a spin, within its range column, where the layout has it.
struct FurtherNumber {
    // One row ties an address field to its controls and to the range and radix functions, which
    // are asked again for each model and area because the range may change with either.
    AddressField field;
    int edit, spin, label;
    WORD (*min)(WORD model, WORD area);
    WORD (*max)(WORD model, WORD area);
    BYTE (*radix)(WORD model, WORD area);
    // A number that belongs to its area (a memory segment) starts at the
    // area's first as the field moves to another area.
    bool resetWithArea;
};
constexpr FurtherNumber kFurtherNumbers[] = {
    {AddressField::Channel, kPageChannel, kPageChannelSpin, kPageChannelLabel, GetAreaMinChannel, GetAreaMaxChannel,
     GetAreaChannelRadix, false},
    {AddressField::SetpointGroup, kPageSetpointGroup, kPageSetpointGroupSpin, kPageSetpointGroupLabel,
     GetAreaMinSetpointGroup, GetAreaMaxSetpointGroup, GetAreaSetpointGroupRadix, false},
    // A segmented member's segment and byte-boolean flag take the same
    // controls (a member carries either these or channel and setpoint group).
    {AddressField::Segment, kPageSegment, kPageSegmentSpin, kPageSegmentLabel, GetAreaMinSegment,
     GetAreaMaxSegment, GetAreaDecimalRadix, true},
    {AddressField::ByteBoolean, kPageByteBoolean, kPageByteBooleanSpin, kPageByteBooleanLabel,
     GetAreaMinByteBoolean, GetAreaMaxByteBoolean, GetAreaDecimalRadix, true},
};
// A width of 0 in the layout means that the address has no such field.
bool carries(const FurtherNumber& n) { return driverDescription().addressLayout.place(n.field).width != 0; }
// The carried number edited in `edit`, or null.
const FurtherNumber* furtherNumberOf(int edit) {
    // Rows share control ids, so the id alone would find the wrong row; the layout decides which
    // of them is meant.
    for (const FurtherNumber& n : kFurtherNumbers)
        if (n.edit == edit && carries(n)) return &n;
    return nullptr;
}
// Stepped (0 up, 1 down, other none) and wrapped within the area's numbers.
WORD spinFurther(const FurtherNumber& n, WORD model, WORD area, LONG value, int step) {
    // Values wrap instead of being clamped. In a range of 0 to 7, one step up from 7 gives 0 and
    // one step down from 0 gives 7; a typed 9 with no step gives 0.
    const LONG first = n.min(model, area), last = n.max(model, area);
    const LONG stepped = step == 0 ? value + 1 : step == 1 ? value - 1 : value;
    return static_cast<WORD>(stepped < first ? last : stepped > last ? first : stepped);
}
void keepFurtherNumbers(uPLCADR& address, WORD model, WORD area, bool areaChanged) {
    for (const FurtherNumber& n : kFurtherNumbers) {
        if (!carries(n)) continue;
        // The reset comes before the range step below, which then finds the area's first number
        // and leaves it as it is.
        if (areaChanged && n.resetWithArea) SetAddressFieldValue(address, n.field, n.min(model, area));
        SetAddressFieldValue(address, n.field,
                             spinFurther(n, model, area, static_cast<LONG>(AddressFieldValue(address, n.field)), 2));
    }
}

// The family's number edit that owns a control (its edit or its spin), or none.
const PageNumberEdit* numberEditOf(int id) {
    // Id 0 marks a control that a family's edit does not have, so it must not match an entry with
    // an empty edit or spin.
    if (id == 0) return nullptr;
    for (const PageNumberEdit& n : pageHooks().numberEdits)
        if (n.edit == id || n.spin == id) return &n;
    return nullptr;
}
bool claimed(int id) { return numberEditOf(id) != nullptr; }

void showNumberEdits(HWND page, const _tagDEFIELD& context, const uPLCADR& address) {
    for (const PageNumberEdit& n : pageHooks().numberEdits) {
        // A missing test counts as yes. An edit that is not shown is disabled as well, so a hidden
        // control cannot take the focus; the labels are only shown or hidden.
        const bool shown = n.shown == nullptr || n.shown(context, address);
        const bool open = shown && (n.enabled == nullptr || n.enabled(context, address));
        for (const int id : {n.edit, n.spin, n.labels[0], n.labels[1]})
            if (HWND control = id ? GetDlgItem(page, id) : nullptr) ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
        for (const int id : {n.edit, n.spin})
            if (HWND control = id ? GetDlgItem(page, id) : nullptr) EnableWindow(control, open ? TRUE : FALSE);
        if (!shown || n.text == nullptr) continue;
        char text[64] = {};
        n.text(context, address, text, sizeof text);
        // The family's function fills the buffer, so the last byte is closed here in case it used
        // the full size.
        text[sizeof text - 1] = '\0';
        SetPageTextIfDifferent(page, n.edit, text);
    }
}

int maxBitItems() { return settings().maxBitItems; }
// The bit list's code (and string) of the first bit.
LONG firstBitCode() { return settings().bitTextFromZero ? 0 : 1; }
// The mask-bit-0 and label builds pass bit 0 to the area list as well.
int areaListMask() {
    return driverDescription().variants.address.maskBitZero || settings().labels ? kAreaListMask | 0x1 : kAreaListMask;
}
WORD lastListedArea() {
    // A last area of 0, or one not below the area count, lists them all; a setting of 5 with 9
    // areas lists 1 to 5.
    const WORD count = driverDescription().areaCount, last = settings().lastArea;
    return last != 0 && last < count ? last : count;
}
constexpr DWORD kBlockFormFlag = 1u << 22;
constexpr BYTE kDynamicAttribute = 0x80, kTagLink = 0x80;
constexpr WORD kAttributeClass = 3;
// The start clears address bytes up to this place and no further.
constexpr std::size_t kHostWordsAt = offsetof(sPLCADRRECORD, protocolCode);

// What the page keeps between messages: the host's page-creation callback
// and cookie of the last attach, and how deep the page is in handling a
// command, a spin or a refresh: a command that arrives meanwhile (a focus
// the page moved) is no user's entry.
class ReferencePageState {
public:
    // Held while the page handles one message or refresh.
    class Busy {
    public:
        // The counter goes down in the destructor, so the many early returns in the handlers
        // cannot leave it raised. Copying is forbidden because a copy would count down twice.
        explicit Busy(ReferencePageState& state) : state_(state) { ++state_.depth_; }
        ~Busy() { --state_.depth_; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        ReferencePageState& state_;
    };

    // Inside a handling that another one started.
    bool nested() const { return depth_ > 1; }

    void attach(PageCreateCallback createPage, void* secondCallback, DWORD cookie) {
        createPage_ = createPage;
        secondCallback_ = secondCallback;
        cookie_ = cookie;
    }
    PageCreateCallback createPage() const { return createPage_; }
    void* secondCallback() const { return secondCallback_; }
    DWORD cookie() const { return cookie_; }

private:
    int depth_ = 0;
    PageCreateCallback createPage_ = nullptr;
    void* secondCallback_ = nullptr;
    DWORD cookie_ = 0;
};

// The host reaches the page only through the exported procedure and attach
// call, which carry no pointer of the plug-in's own: the state they share is
// this one instance.
ReferencePageState exportedPageState;

WORD modelOf(const _tagDEFIELD& context) { return ModelOf(&context.nodeSetup); }
HWND item(HWND page, int id) { return GetDlgItem(page, id); }
bool blockForm(const _tagDEFIELD& context) { return (context.kindFlags & kBlockFormFlag) != 0; }

// The width decides only for ASCII; other formats have a fixed size, whatever width the field
// stores.
int valueSize(const tagFIELDREC& field) {
    const WORD format = AddressFormat(field.address);
    return format == FormatAscii() ? field.width : GetFormatByteSize(format);
}

BoundValue boundValueOf(const uPLCADR& address) {
    const auto hook = pageHooks().boundValue;
    // Without the hook the default value is returned, which callers test through its bound member.
    return hook ? hook(address) : BoundValue{};
}
// The bytes a field's bits and byte positions count in: the bound tag's
// value, else the area's element.
int valueRoom(WORD model, const uPLCADR& address) {
    const BoundValue bound = boundValueOf(address);
    // For a bound tag of 2 bytes in an area with 4-byte elements the room is 2, so bits run to 16
    // and byte positions to 1.
    return bound.bound && bound.bytes > 0 ? bound.bytes : GetAreaElementSize(model, AddressArea(address));
}
// A bound field takes only formats that fit the tag's value.
bool fitsBoundValue(const BoundValue& bound, WORD format) {
    if (!bound.bound) return true;
    // A text value cannot be taken apart into bits, so the bit format is refused before sizes are
    // compared.
    if (bound.text && format == FormatBit()) return false;
    return GetFormatByteSize(format) <= bound.bytes;
}
// A bound field names its value inside the tag's by index as well, in values
// of the field's size (the layout's element index, where it has one).
void followValueIndex(tagFIELDREC& field) {
    // The size is tested before the division. Byte position 2 with a 2-byte format names value 1.
    const int size = valueSize(field);
    if (boundValueOf(field.address).bound && size > 0)
        SetAddressFieldValue(field.address, AddressField::ElementIndex,
                             static_cast<DWORD>(AddressByteIndex(field.address) / size));
}

// The offset kept within the field's area, stepped (0 up, 1 down, other none):
// the family's numbering where it has one, else the area's range for the mask.
DWORD keptOffset(const _tagDEFIELD& context, const tagFIELDREC& field, std::int64_t offset, int step, int mask) {
    // The family's numbering replaces the table range completely and is not given the usage mask.
    if (const auto kept = pageHooks().offset) return static_cast<DWORD>(kept(context, field, offset, step));
    const WORD model = modelOf(context), area = AddressArea(field.address);
    return static_cast<DWORD>(SpinAreaOffset(model, static_cast<LONG>(offset), AddressFormat(field.address), area,
                                             field.width, mask, step));
}

// The page's area test: the tables' and the family's further one.
bool offersArea(const _tagDEFIELD& context, const tagFIELDREC& field, WORD area, int mask) {
    // The table test comes first, so a family's hook can take areas away but not add any.
    if (!CheckTagContext(modelOf(context), field.display.displayType, area, field.fieldClass, mask)) return false;
    const auto offers = pageHooks().offersArea;
    return offers == nullptr || offers(context, area);
}

std::string offsetText(const _tagDEFIELD& context, const uPLCADR& address) {
    if (const auto hook = pageHooks().offsetText) {
        char text[64] = {};
        hook(context, address, text, sizeof text);
        text[sizeof text - 1] = '\0';
        return text;
    }
    // The offset is shown in the area's own radix, the same one in which onCommand reads it back.
    std::string text = WriteNumber(AddressOffset(address), GetAreaOffsetRadix(modelOf(context), AddressArea(address)), false);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string addressText(const _tagDEFIELD& context, tagFIELDREC& field) {
    char text[kAddressTextSize] = {};
    // The writer takes a changeable setup, so it gets a copy and the context's own stays
    // untouched.
    uPLCSETUP setup = context.nodeSetup;
    ExpWriteLogicalAddressString(text, nullptr, &setup, &field.address, field.width, blockForm(context) ? 1 : 0, 1);
    return text;
}

// --- the start and the node list ---------------------------------------------

void fillNodeList(HWND page, _tagDEFIELD& context, tagFIELDREC& field);

BOOL onInit(HWND page, _tagDEFIELD* context) {
    // The answer follows the dialog rule for the first focus: 1 lets the system set it, 0 says
    // that the page has placed it itself.
    if (context == nullptr) return 1;
    // The family's start runs before the version test, so it must cope with a context that is
    // refused right after.
    if (const auto start = pageHooks().start) start(*context);
    if (refused(*context)) {
        MessageBox(page, LoadDriverString(kPageVersionMessage).c_str(), "", MB_ICONINFORMATION);
        return 1;
    }
    // The context must be attached before controls are filled, because the commands and
    // notifications raised by the filling look it up from the page. A non-zero answer counts as
    // failure.
    if (SetDlgContext(page, context) != 0) return 1;
    tagFIELDREC* field = FieldOf(*context);
    if (field == nullptr) return 1;
    // Clear what follows the family's address bytes, up to the host's words
    // (the protocol code at address byte 22 stays).
    const std::size_t kept = std::min(keptAddressBytes(), kHostWordsAt);
    std::memset(field->address.bytes + kept, 0, kHostWordsAt - kept);
    fillNodeList(page, *context, *field);
    if (settings().refreshesAtStart) FillLocalDBControls(page, *context, kChangePlain);
    if (const auto started = pageHooks().started) started(page, *context);
    if (settings().focusFlag != 0 && (context->kindFlags & settings().focusFlag) != 0) {
        SetFocus(item(page, settings().focusControl));
        return 0;
    }
    return 1;
}

void fillNodeList(HWND page, _tagDEFIELD& context, tagFIELDREC& field) {
    if (!hasNodeList()) {
        for (const int id : {kPageNodeList, kPageNodeLabel}) ShowAndEnablePageControl(page, id, false);
        return;
    }
    const auto* project = win32::resolveAs<sNETNODEREC>(context.plcSetup);
    // A list makes sense only for a project flagged for several controllers that also has node
    // records; otherwise the controls stay visible but disabled.
    const bool network = project && (project->flags & kPlcSetupMultipleControllers) && project->children != 0 &&
                         project->childCount != 0;
    if (!network) {
        for (const int id : {kPageNodeList, kPageNodeLabel}) EnableWindow(item(page, id), FALSE);
        return;
    }
    // The context's setup doubles as the buffer for the node record, so finding a node here also
    // makes it the controller whose model the page uses. If the field's key names no node, the
    // first one is taken and its key is written into the field.
    auto& nodeCopy = *reinterpret_cast<sNETNODEREC*>(&context.nodeSetup);
    if (!ExpGetNetNodeData(project, TRUE, field.address.record.nodeKey, &nodeCopy) &&
        ExpGetNetNodeData(project, FALSE, 0, &nodeCopy))
        field.address.record.nodeKey = nodeCopy.nodeId;
    HWND list = item(page, kPageNodeList);
    sNETNODEREC node;
    for (DWORD index = 0; index < project->childCount; ++index) {
        // A node that cannot be read is left out; the lines carry node ids and not indexes, so a
        // gap does no harm to the choice.
        if (!ExpGetNetNodeData(project, FALSE, index, &node)) continue;
        const auto& nodeSetup = *reinterpret_cast<const uPLCSETUP*>(&node);
        const WORD address = nodeSetup.common.nodeId;
        char text[64] = {};
        // Numbers below 10 get a leading zero, so 5 is listed as 05 and sorts before 10.
        if (const auto hook = pageHooks().nodeText) hook(nodeSetup, text, sizeof text);
        else std::snprintf(text, sizeof text, address < 10 ? "0%u" : "%u", address);
        text[sizeof text - 1] = '\0';
        // The list answers with the position it gave the line, which differs from the loop index
        // when it sorts or when a node was skipped.
        const LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), node.nodeId);
    }
    SelectCBItem(list, field.address.record.nodeKey);
}

// --- commands ---------------------------------------------------------------------

void reportArea(_tagDEFIELD& context);

// The page is left (OK, Cancel, Delete, or it loses activation).
void left(HWND page, _tagDEFIELD& context, bool report) {
    // The report is made first, so a family's hook already finds the flags of this departure in
    // the context.
    if (report) reportArea(context);
    if (const auto hook = pageHooks().left) hook(page, context);
}

// The report builds tell the host, as the page is left, the name of an area
// that the tables mark (the string id at +24 and kind flag bit 1).
void reportArea(_tagDEFIELD& context) {
    const tagFIELDREC* field = FieldOf(context);
    const WORD area = field ? AddressArea(field->address) : 0;
    // The flag says whether the report word counts: without a marked area only the flag is cleared
    // and the word keeps its old content.
    if (field != nullptr && AreaReportedOnLeave(modelOf(context), area)) {
        context.kindFlags |= kAreaReportedFlag;
        context.reportWord = kAreaNameBase + area;
    } else {
        context.kindFlags &= ~kAreaReportedFlag;
    }
    if (!settings().marksAreaOnLeave) return;
    if (field != nullptr && AreaMarkedOnLeave(modelOf(context), area)) context.kindFlags |= kAreaMarkedFlag;
    else context.kindFlags &= ~kAreaMarkedFlag;
}

// `nested`: the command arrived while the page handled another one.
void onCommand(HWND page, _tagDEFIELD& context, int id, int code, bool nested) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    // The family sees each command first. One it handles goes no further, which for OK also means
    // no area report and no clearing of the tag link.
    if (const auto command = pageHooks().command; command != nullptr && command(page, context, id, code, nested))
        return;
    if (const PageNumberEdit* number = numberEditOf(id)) {
        // A focus the page itself moved while it refreshed is no entry.
        if (code != EN_KILLFOCUS || id != number->edit || number->enter == nullptr || nested) return;
        number->enter(context, field->address, PageText(page, id).c_str());
        FillLocalDBControls(page, context, kChangePlain);
        return;
    }
    // A build may give the address text another control id. Its commands are mapped to the common
    // case below, and the common id is then ignored because it belongs to something else on that
    // page.
    if (id == settings().addressControl) id = kPageAddress;
    else if (id == kPageAddress) return;
    uPLCADR& address = field->address;
    const bool listChosen = code == CBN_SELCHANGE || code == CBN_SELENDOK;
    const bool focusLost = code == EN_KILLFOCUS;
    const WORD model = modelOf(context);
    // Leaving is handled before the switch, so Cancel and Delete report the area just as OK does,
    // although the switch has no work for them.
    if (id == IDOK || id == IDCANCEL || id == kDeleteButton) left(page, context, settings().areaReport != AreaReport::None);
    switch (id) {
    case IDOK:
        if (!hasOkAction()) return;
        // OK on this page means a plain address, so the link to a tag is taken off together with
        // its index.
        address.record.linkFlags &= static_cast<BYTE>(~kTagLink);
        address.record.tagIndex = 0;
        return;
    case kPageFormat: {
        if (!listChosen) return;
        const LONG format = ChosenCode(page, id, AddressFormat(address));
        // Choosing the present format again changes nothing and causes no refresh or notification.
        if (format == -1 || format == AddressFormat(address)) return;
        SetAddressFormat(address, static_cast<WORD>(format));
        FillLocalDBControls(page, context, kChangeFormat);
        // Sent after the refresh, so the host finds the field already settled for the new format.
        if (settings().form != PageForm::Short) NotifyFieldPageChange(page, kNotifyFormatChosen);
        return;
    }
    case kPageArea: {
        if (!listChosen) return;
        const LONG area = ChosenCode(page, id, AddressArea(address));
        if (area == -1 || area == AddressArea(address)) return;
        // The new area is stored before the refresh, which can then no longer see a difference;
        // the change code tells it that the area moved.
        SetAddressArea(address, static_cast<WORD>(area));
        FillLocalDBControls(page, context, kChangeArea);
        return;
    }
    case kPageOffset: {
        if (!focusLost) return;
        const std::string text = PageText(page, id);
        if (const auto read = pageHooks().readOffset) {
            // The refresh follows also when the family refuses the text, which puts the stored
            // offset back into the edit.
            if (std::int64_t value = 0; read(context, address, text.c_str(), value))
                SetAddressOffset(address, keptOffset(context, *field, value, 2, FieldUsageMask(context) & kOffsetMask));
            FillLocalDBControls(page, context, kChangePlain);
            return;
        }
        if (text.empty()) return;
        const DWORD value = ReadNumber(text, GetAreaOffsetRadix(model, AddressArea(address)), false);
        // The area's range works with a signed offset. Without the cap a typed 4000000000 would
        // turn negative and be taken for a value below the range.
        SetAddressOffset(address, keptOffset(context, *field, std::min<DWORD>(value, 0x7FFFFFFF), 2,
                                             FieldUsageMask(context) & kOffsetMask));
        FillLocalDBControls(page, context, kChangePlain);
        return;
    }
    case kPageAddress: {
        if (!focusLost || settings().addressControlIsFamilys) return;
        const std::string text = PageText(page, settings().addressControl);
        if (text.empty()) return;
        const WORD before = AddressFormat(address);
        // The copy lets the test after the refresh tell a changed address from an unchanged one.
        const uPLCADR previous = address;
        uPLCSETUP setup = context.nodeSetup;
        ExpDecodeLogicalAddressString(const_cast<char*>(text.c_str()), nullptr, &setup, &address, field->width,
                                      blockForm(context) ? 1 : 0, 1);
        // The decoder may have changed the format along with the address, and the refresh must
        // know it, since the sign of a decimal field can depend on that.
        FillLocalDBControls(page, context, AddressFormat(address) != before ? kChangeFormat : kChangePlain);
        // An address typed in its shown form leaves the text as the refresh
        // writes it, so the refresh reports nothing; the host (the indirect
        // dialog's tree) must still learn that the address changed.
        if (std::memcmp(&previous, &address, sizeof address) != 0 && PageText(page, settings().addressControl) == text)
            NotifyFieldPageChange(page, kNotifyAddressText);
        return;
    }
    case kPageBitIndex: {
        if (!listChosen) return;
        const LONG first = firstBitCode();
        const LONG bit = ChosenCode(page, id, AddressBitField(address) - 1 + first);
        if (bit == -1) return;
        // Undoes the conversion of the line before: with a list from zero, code 2 gives bit field
        // 3.
        SetAddressBitField(address, static_cast<WORD>(bit + 1 - first));
        FillLocalDBControls(page, context, kChangePlain);
        return;
    }
    case kPageSecondNumber: {
        if (!focusLost || !hasSecondNumber()) return;
        const std::string text = PageText(page, id);
        if (text.empty()) return;
        const WORD area = AddressArea(address);
        const DWORD value = ReadNumber(text, secondNumberRadix(model, area), false);
        // Step 2 moves nothing but brings the number into the area's range; the cap before it
        // keeps a large entry within the 16 bits of the block.
        const LONG number = SpinBitIndex(model, static_cast<LONG>(std::min<DWORD>(value, 0xFFFF)), area, 2,
                                         AddressFormat(address));
        SetAddressBlock(address, keptSecondNumber(context, number));
        FillLocalDBControls(page, context, kChangePlain);
        return;
    }
    case kPageChannel:
    case kPageSetpointGroup: {
        // Segment and byte-boolean edits arrive here as well, because they share these ids; the
        // lookup returns the row that the layout carries.
        const FurtherNumber* further = furtherNumberOf(id);
        if (!focusLost || further == nullptr) return;
        const FurtherNumber& n = *further;
        const std::string text = PageText(page, id);
        if (text.empty()) return;
        const WORD area = AddressArea(address);
        const DWORD value = std::min<DWORD>(ReadNumber(text, n.radix(model, area), false), 0xFFFF);
        SetAddressFieldValue(address, n.field, spinFurther(n, model, area, static_cast<LONG>(value), 2));
        FillLocalDBControls(page, context, kChangePlain);
        return;
    }
    case kPageNodeList: {
        if (!listChosen || !hasNodeList()) return;
        const LONG key = GetCBSelectionData(item(page, id));
        const auto* project = win32::resolveAs<sNETNODEREC>(context.plcSetup);
        auto& nodeCopy = *reinterpret_cast<sNETNODEREC*>(&context.nodeSetup);
        // The node's record is read straight into the context, so the refresh that follows works
        // with the new node's model. If the node cannot be read, the list returns to the stored
        // key.
        if (key >= 0 && project && ExpGetNetNodeData(project, TRUE, static_cast<DWORD>(key), &nodeCopy)) {
            address.record.nodeKey = static_cast<WORD>(key & 0xFF);
            FillLocalDBControls(page, context, kChangePlain);
        } else {
            SelectCBItem(item(page, id), address.record.nodeKey);
        }
        return;
    }
    case kPageWord0:
    case kPageWord1:
        // The second word starts at byte 2. The value index has to follow the byte position before
        // the refresh writes the address text.
        SetAddressByteIndex(address, id == kPageWord0 ? 0 : 2);
        followValueIndex(*field);
        FillLocalDBControls(page, context, kChangePlain);
        return;
    default:
        if (id >= kPageByte0 && id <= kPageByte3) {
            // Relies on the four byte buttons having consecutive ids: the third one is position 2.
            SetAddressByteIndex(address, static_cast<BYTE>(id - kPageByte0));
            followValueIndex(*field);
            FillLocalDBControls(page, context, kChangePlain);
        }
        return;
    }
}

void onSpin(HWND page, _tagDEFIELD& context, HWND spin, int direction) {
    // The family's hook comes first, then its number edits, then the second and further numbers,
    // and last the offset. A spin that belongs to none of them is ignored before the focus is
    // touched.
    if (const auto hook = pageHooks().spin; hook != nullptr && hook(page, context, spin, direction)) return;
    if (const PageNumberEdit* number = numberEditOf(GetDlgCtrlID(spin)); number != nullptr && number->spin != 0) {
        tagFIELDREC* field = FieldOf(context);
        if (field == nullptr || number->step == nullptr || (direction != 0 && direction != 1)) return;
        // If the edit had the focus, its loss arrives as a nested command and is not taken as an
        // entry, so the step counts from the stored number.
        SetFocus(spin);
        number->step(context, field->address, direction);
        FillLocalDBControls(page, context, kChangePlain);
        return;
    }
    const bool secondNumber = hasSecondNumber() && spin == item(page, kPageSecondSpin);
    const FurtherNumber* further = nullptr;
    for (const FurtherNumber& n : kFurtherNumbers)
        if (carries(n) && spin == item(page, n.spin)) further = &n;
    if (spin != item(page, kPageOffsetSpin) && !secondNumber && further == nullptr) return;
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    // This must come before the values are read. An edit that loses the focus here enters its
    // typed text through onCommand at once, so the step counts from what the user sees.
    SetFocus(spin);
    uPLCADR& address = field->address;
    // Directions other than 0 and 1 become 2, which only brings the value back into its range.
    const int step = direction == 0 || direction == 1 ? direction : 2;
    if (further != nullptr) {
        const auto value = static_cast<LONG>(AddressFieldValue(address, further->field));
        SetAddressFieldValue(address, further->field,
                             spinFurther(*further, modelOf(context), AddressArea(address), value, step));
        FillLocalDBControls(page, context, kChangePlain);
        return;
    }
    if (secondNumber) {
        const LONG number =
            SpinBitIndex(modelOf(context), AddressBlock(address), AddressArea(address), step, AddressFormat(address));
        SetAddressBlock(address, keptSecondNumber(context, number));
        FillLocalDBControls(page, context, kChangePlain);
        return;
    }
    SetAddressOffset(address, keptOffset(context, *field, AddressOffset(address), step,
                                         FieldUsageMask(context) & kOffsetMask));
    FillLocalDBControls(page, context, kChangePlain);
}

// The second number's text; the data-block build shows it, its label, spin
// and static only for the data-block area, the static framed as the spin has the focus.
void showSecondNumber(HWND page, WORD model, const uPLCADR& address) {
    const WORD area = AddressArea(address);
    // In this build the four controls appear for the one area and vanish for the others, following
    // the area chosen.
    if (const WORD blockArea = settings().dataBlockArea) {
        for (const int id : {kPageSecondNumber, kPageSecondLabel, kPageSecondSpin, kPageSecondSpinLabel})
            ShowAndEnablePageControl(page, id, area == blockArea);
        if (HWND spin = item(page, kPageSecondSpin))
            SetProp(spin, "FocHwnd", reinterpret_cast<HANDLE>(item(page, kPageSecondSpinLabel)));
    }
    if (settings().secondNumberOnlyWithBlocks) {
        // A single block number leaves nothing to edit, so the controls stay visible but are
        // disabled.
        const bool banks = GetAreaMaxBlockNumber(model, area) > GetAreaMinBlockNumber(model, area);
        for (const int id : {kPageSecondNumber, kPageSecondLabel, kPageSecondSpin})
            if (HWND control = item(page, id)) EnableWindow(control, banks ? TRUE : FALSE);
    }
    std::string number = WriteNumber(AddressBlock(address), secondNumberRadix(model, area), false);
    std::transform(number.begin(), number.end(), number.begin(), [](unsigned char c) { return std::toupper(c); });
    SetPageTextIfDifferent(page, kPageSecondNumber, number);
}

}  // namespace

tagFIELDREC* FieldOf(const _tagDEFIELD& context) { return win32::resolveAs<tagFIELDREC>(context.field); }

int FieldUsageMask(const _tagDEFIELD& context) {
    const tagFIELDREC* field = FieldOf(context);
    // Without a field the mask is formed from a usage of 0.
    return UsageMaskOf(context, field ? field->usage : 0);
}

LRESULT NotifyFieldPageChange(HWND page, int change) {
    struct Change { DWORD code; DWORD zero; };
    // The host finds the page in the header and the change behind a pointer after it. Both records
    // live on the stack, which holds because SendMessage returns only after the parent has handled
    // them; the parent must not keep the pointer.
    struct Block { NMHDR header; Change* change; };
    Change data{static_cast<DWORD>(change), 0};
    Block block{{page, 0, kFieldPageNotifyCode}, &data};
    HWND parent = GetParent(page);
    return parent ? SendMessage(parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&block)) : 0;
}

LONG SpinBitIndex(WORD model, LONG value, WORD area, int direction, WORD format) {
    // The range is that of the block numbers, so this also steps the second number of the page.
    const LONG first = GetAreaMinBlockNumber(model, area);
    LONG last = GetAreaMaxBlockNumber(model, area);
    if (settings().bitFormatSpin) {
        // Here the number is a bit within the element: from a first of 0, an element of 2 bytes
        // gives 0 to 15. Other formats, and areas without an element size, stay at the first.
        const LONG bits = 8 * GetAreaElementSize(model, area);
        if (format != FormatBit() || bits == 0) return first;
        last = first + bits - 1;
    }
    const LONG stepped = direction == 0 ? value + 1 : direction == 1 ? value - 1 : value;
    // This matters for an entry below the range: with 1 to 9, a typed 0 becomes 1 here, while
    // without the setting it wraps to 9. An entry of 12 gives 1 either way.
    if (direction != 0 && direction != 1 && settings().secondNumberResets && (stepped < first || stepped > last))
        return first;
    if (stepped < first) return last;
    if (stepped > last) return first;
    return stepped;
}

WORD FindSupportedNumericBase(WORD model, WORD displayType, WORD base, WORD format, WORD area, WORD fieldClass) {
    // A base that is still allowed is kept; otherwise the lowest allowed one is taken. Decimal is
    // the answer also when the tables allow no base at all, so the caller must not take it as
    // proof of support.
    if (IsNumericBaseAllowed(model, displayType, base, format, area, fieldClass)) return base;
    for (WORD candidate = 0; candidate < kNumericBaseCount; ++candidate)
        if (IsNumericBaseAllowed(model, displayType, candidate, format, area, fieldClass)) return candidate;
    return kBaseDecimal;
}

namespace {

BYTE settledBaseAndSign(const tagFIELDREC& field, WORD model, WORD area, WORD format, BaseSignRule rule,
                        bool changed) {
    const WORD type = field.display.displayType;
    // The base is settled first, since the sign depends on it; the other display flags pass
    // through unchanged.
    const WORD base = FindSupportedNumericBase(model, type, (field.display.flags & kDispBaseMask) >> kDispBaseShift,
                                               format, area, field.fieldClass);
    const BYTE flags = static_cast<BYTE>((field.display.flags & ~kDispBaseMask) | (base << kDispBaseShift));
    const BYTE unsignedFlags = flags & ~kDispSigned, signedFlags = flags | kDispSigned;
    if (rule == BaseSignRule::Always)
        return base == kBaseHexadecimal || IsFormatBCD(format) ? unsignedFlags : signedFlags;
    if (rule == BaseSignRule::BcdDecimal) {
        // This rule starts from the field's own flags and ignores the base found above: BCD
        // becomes unsigned decimal, hexadecimal loses the sign, and other bases gain it.
        const BYTE kept = field.display.flags;
        if (IsFormatBCD(format))
            return static_cast<BYTE>(((kept & ~kDispBaseMask) | (kBaseDecimal << kDispBaseShift)) & ~kDispSigned);
        const bool hexadecimal = ((kept & kDispBaseMask) >> kDispBaseShift) == kBaseHexadecimal;
        return hexadecimal ? kept & ~kDispSigned : kept | kDispSigned;
    }
    // Only a change signs a decimal field again; a sign the user cleared stays cleared.
    if (base != kBaseDecimal || IsFormatBCD(format) || format == FormatBit() || format == FormatAscii())
        return unsignedFlags;
    return changed ? signedFlags : flags;
}

}  // namespace

// Settles the field in the order of dependence: area, format, second number, offset, further
// numbers, bit, byte position, then display flags and limits. Each range is looked up with what
// was settled before it, so a step moved forward would be checked against the old area or format.
void LocalDBApplyArea(_tagDEFIELD& context, int change) {
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return;
    uPLCADR& address = field->address;
    const WORD model = modelOf(context);
    const WORD type = field->display.displayType;
    const WORD enteredArea = AddressArea(address), enteredFormat = AddressFormat(address);
    const int mask = FieldUsageMask(context);
    WORD area = enteredArea;
    // An area that is no longer offered gives way to the first one that is. If none is offered the
    // area becomes 0, and the steps below still run with that.
    if (!offersArea(context, *field, area, mask)) {
        area = 0;
        for (WORD candidate = 1; candidate <= driverDescription().areaCount && area == 0; ++candidate)
            if (offersArea(context, *field, candidate, mask)) area = candidate;
    }
    SetAddressArea(address, area);
    const bool secondNumber = hasSecondNumber();
    // Comparing areas is not enough: onCommand has already stored a newly chosen area, so entered
    // and settled area are equal and only bit 2 of the change asks for the reset.
    if (area != enteredArea || (change & 4)) {
        SetAddressFormat(address, GetAreaDefaultFormat(model, area));
        SetAddressOffset(address, GetAreaMinOffset(model, area));
        if (secondNumber && !settings().secondNumberKeptOnAreaChange)
            SetAddressBlock(address, GetAreaMinBlockNumber(model, area));
    }
    // Runs also after the reset, because the area's default format need not be allowed for this
    // display type and field class.
    SetAddressFormat(address, FindAllowedDataFormat(model, type, AddressFormat(address), area, field->fieldClass, mask));
    const WORD format = AddressFormat(address);
    if (secondNumber)
        SetAddressBlock(address, keptSecondNumber(context, SpinBitIndex(model, AddressBlock(address), area, 2, format)));
    // Comes after the format, whose size can limit which offsets are valid.
    SetAddressOffset(address, keptOffset(context, *field, AddressOffset(address), 2, mask));
    const bool areaChanged = area != enteredArea || (change & 4) != 0;
    keepFurtherNumbers(address, model, area, areaChanged);
    for (const PageNumberEdit& n : pageHooks().numberEdits)
        if (n.keep) n.keep(context, address, areaChanged);
    const int elementSize = GetAreaElementSize(model, area);
    const int room = valueRoom(model, address);
    const WORD bit = AddressBitField(address);
    const auto keepsBitField = pageHooks().keepsBitField;
    // Valid bits run from 1 to the smaller of the list length and the bits of the value; with one
    // byte, bit 9 falls back to 1. Other formats drop the bit unless the family keeps it for this
    // area.
    if (format == FormatBit() && elementSize >= 1)
        SetAddressBitField(address, bit >= 1 && bit <= maxBitItems() && bit <= 8 * room ? bit : WORD{1});
    else if (keepsBitField == nullptr || !keepsBitField(area))
        SetAddressBitField(address, 0);
    const int size = valueSize(*field);
    const BYTE position = AddressByteIndex(address);
    // A position is kept if the value is smaller than the room and sits on a multiple of its own
    // size: 2 bytes at position 2 of 4 stay, at position 1 they return to 0. The size test comes
    // first because it guards the division.
    const bool keep = size != 0 && size < room && position < room && position % size == 0;
    SetAddressByteIndex(address, keep ? position : 0);
    const bool changed = area != enteredArea || format != enteredFormat;
    const BaseSignRule rule = settings().baseSign;
    // Leaves before the limits too, so a family with this rule settles neither flags nor limits
    // here.
    if (rule == BaseSignRule::Unchecked) return;
    if (rule != BaseSignRule::Untouched)
        field->display.flags = settledBaseAndSign(*field, model, area, format, rule, changed || (change & kChangeBitsOfSign));
    if (changed || rule == BaseSignRule::Untouched || rule == BaseSignRule::BcdDecimal) {
        DWORD maximum = field->display.maximum, minimum = field->display.minimum;
        SettleFloatScaling(field->display, address);
        ValidateMaxMinPair(field->display, maximum, minimum, address, false, true);
        field->display.maximum = maximum;
        field->display.minimum = minimum;
    }
}

// Shows the byte buttons or the word buttons, or neither, and returns TRUE when a choice is shown.
// A value that fills its room has no position to choose.
BOOL ShowBytePositionControls(HWND page, _tagDEFIELD& context) {
    tagFIELDREC* field = FieldOf(context);
    const int elementSize = field ? valueRoom(modelOf(context), field->address) : 0;
    const int size = field ? valueSize(*field) : 0;
    const BYTE position = field ? AddressByteIndex(field->address) : 0;
    if (size == 1 && size < elementSize) {
        for (const int id : {kPageWordGroup, kPageWord0, kPageWord1}) ShowAndEnablePageControl(page, id, false);
        ShowAndEnablePageControl(page, kPageByteGroup, true);
        // Buttons beyond the room stay hidden: a room of 2 bytes shows the first two.
        for (int i = 0; i < 4; ++i) ShowAndEnablePageControl(page, kPageByte0 + i, i < elementSize);
        CheckRadioButton(page, kPageByte0, kPageByte3, kPageByte0 + std::min<int>(position, 3));
        return TRUE;
    }
    if (size == 2 && size < elementSize) {
        for (int id = kPageByteGroup; id <= kPageByte3; ++id) ShowAndEnablePageControl(page, id, false);
        for (const int id : {kPageWordGroup, kPageWord0, kPageWord1}) ShowAndEnablePageControl(page, id, true);
        CheckRadioButton(page, kPageWord0, kPageWord1, position == 0 ? kPageWord0 : kPageWord1);
        return TRUE;
    }
    // The loop counts on the ids from the word group to the last byte button being consecutive.
    for (int id = kPageWordGroup; id <= kPageByte3; ++id) ShowAndEnablePageControl(page, id, false);
    return FALSE;
}

void FillCodeList(HWND page, int id, UINT base, const std::vector<LONG>& ids, LONG selected) {
    HWND list = item(page, id);
    if (list == nullptr) return;
    std::vector<LONG> table = ids;
    // The helpers take a plain array, so the end mark must be added or they would read on past the
    // ids.
    table.push_back(kStringTableEnd);
    // A list that already shows these lines is not rebuilt, so a refresh does not disturb it; then
    // only a different selection is set. An emptied list has lost its selection, so that branch
    // sets it in any case.
    if (!CheckCBStrings(list, base, table.data())) {
        SendMessage(list, CB_RESETCONTENT, 0, 0);
        SetCBStrings(list, base, table.data());
        SelectCBItem(list, static_cast<UINT>(selected));
    } else if (GetCBSelectionData(list) != selected) {
        SelectCBItem(list, static_cast<UINT>(selected));
    }
}

// A family may name a format otherwise in some areas; the line keeps the
// format id, so the choice reads back as that format.
void relabelFormats(HWND page, const _tagDEFIELD& context, WORD area) {
    const auto hook = pageHooks().formatText;
    HWND list = item(page, kPageFormat);
    if (hook == nullptr || list == nullptr) return;
    const LRESULT count = SendMessage(list, CB_GETCOUNT, 0, 0);
    // Remembered by position, since deleting the selected line loses the selection. The position
    // stays right because each line is put back where it was taken out.
    const LRESULT selected = SendMessage(list, CB_GETCURSEL, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT data = SendMessage(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        const UINT id = hook(context, area, static_cast<WORD>(data & 0xFFFF));
        // 0 means that the format keeps its common name in this area.
        if (id == 0) continue;
        const std::string text = LoadDriverString(id);
        SendMessage(list, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
        SendMessage(list, CB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.c_str()));
        SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(i), data);
    }
    if (selected >= 0) SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Brings field and page into line after any change: the field is settled first, then the controls
// are filled from it, and last the address text, whose change is told to the host. Callers store
// the user's entry and leave the rest to this.
BOOL FillLocalDBControls(HWND page, _tagDEFIELD& context, int change) {
    // Counts this refresh as a handling, so commands raised by the control changes below are
    // recognised as nested.
    const ReferencePageState::Busy busy(exportedPageState);
    LocalDBApplyArea(context, change);
    tagFIELDREC* field = FieldOf(context);
    if (field == nullptr) return FALSE;
    // A static attribute field has no address to show, so its page is finished after the labels.
    const bool hasAddress = field->fieldClass != kAttributeClass || (field->attribute & kDynamicAttribute) != 0;
    if (settings().labels)
        for (const int id : {kPageAddressLabel, kPageFormatLabel}) ShowWindow(item(page, id), hasAddress ? SW_SHOW : SW_HIDE);
    if (!hasAddress) return TRUE;
    const uPLCADR& address = field->address;
    const WORD model = modelOf(context), area = AddressArea(address), format = AddressFormat(address);
    const WORD type = field->display.displayType;
    const int mask = FieldUsageMask(context);
    const BoundValue bound = boundValueOf(address);
    // The tag fixes a bound field's segment and offset.
    const bool numbersKept = bound.bound && settings().boundLeavesNumbers;
    const UINT areaNames = pageHooks().areaNames ? pageHooks().areaNames(model) : kAreaNameBase;
    FillCodeList(page, kPageArea, areaNames,
                 CodesWhere(lastListedArea(),
                             [&](WORD id) { return offersArea(context, *field, id, mask & areaListMask()); }),
                 area);
    // A family whose number edit owns the offset edit shows it itself.
    if (!claimed(kPageOffset)) {
        SetPageTextIfDifferent(page, kPageOffset, offsetText(context, address));
        if (settings().offsetHidden) {
            for (const int id : {kPageOffset, kPageOffsetLabel, kPageOffsetSpin}) ShowWindow(item(page, id), SW_HIDE);
        } else if (!numbersKept) {
            // An area with one offset hides the spin and locks the edit. A bound field locks both
            // but leaves the spin visible.
            const bool fixed = GetAreaMinOffset(model, area) == GetAreaMaxOffset(model, area);
            EnableWindow(item(page, kPageOffset), fixed || bound.bound ? FALSE : TRUE);
            ShowWindow(item(page, kPageOffsetSpin), fixed ? SW_HIDE : SW_SHOW);
            EnableWindow(item(page, kPageOffsetSpin), bound.bound ? FALSE : TRUE);
        }
    }
    if (const auto label = pageHooks().offsetLabel; label != nullptr && item(page, kPageOffsetLabel) != nullptr)
        if (const UINT id = label(model, area)) SetPageTextIfDifferent(page, kPageOffsetLabel, LoadDriverString(id));
    if (hasSecondNumber()) showSecondNumber(page, model, address);
    for (const FurtherNumber& n : kFurtherNumbers) {
        if (!carries(n)) continue;
        const bool range = n.max(model, area) > n.min(model, area);
        const bool segment = n.field == AddressField::Segment;
        if (!segment || !numbersKept) {
            // A segment fixed by the tag is locked even if the area has several; the spin's
            // visibility follows the range alone.
            const bool open = range && !(segment && bound.bound);
            if (HWND edit = item(page, n.edit)) EnableWindow(edit, open ? TRUE : FALSE);
            if (HWND label = item(page, n.label); label != nullptr && segment) EnableWindow(label, open ? TRUE : FALSE);
            ShowPageControl(page, n.spin, range);
            EnablePageControl(page, n.spin, open);
        }
        if (n.field == AddressField::ByteBoolean && settings().byteBooleanHidden) ShowPageControl(page, n.edit, false);
        std::string number = WriteNumber(AddressFieldValue(address, n.field), n.radix(model, area), false);
        std::transform(number.begin(), number.end(), number.begin(), [](unsigned char c) { return std::toupper(c); });
        SetPageTextIfDifferent(page, n.edit, number);
    }
    const int bits = GetAreaElementSize(model, area) > 0 ? 8 * valueRoom(model, address) : 0;
    const bool nativeBit =
        settings().nativeBitLocksFormat && AddressFieldValue(address, AddressField::NativeFormat) == FormatBit();
    const bool listedArea = settings().noBitListArea == 0 || area != settings().noBitListArea ||
                            (bound.bound && settings().boundShowsBitList);
    // Bits can be chosen only for the bit format in an area whose elements have a size, and not
    // when the native format is itself a bit or a family's edit owns the control.
    const bool bitList = format == FormatBit() && bits > 0 && !nativeBit && !claimed(kPageBitIndex) && listedArea;
    if (bitList) {
        std::vector<LONG> items;
        const LONG first = firstBitCode();
        // Two bytes give 16 lines, unless the list's own limit is lower.
        for (int i = 0; i < std::min(bits, maxBitItems()); ++i) items.push_back(first + i);
        FillCodeList(page, kPageBitIndex, kBitTextBase, items, AddressBitField(address) - 1 + first);
    }
    if (!claimed(kPageBitIndex)) {
        ShowAndEnablePageControl(page, kPageBitIndex, bitList);
        ShowAndEnablePageControl(page, kPageBitLabel, bitList);
    }
    ShowBytePositionControls(page, context);
    FillCodeList(page, kPageFormat, kFormatNameBase,
                 CodesWhere(driverDescription().formatCount,
                             [&](WORD id) {
                                 return IsDataFormatAllowed(model, type, id, area, field->fieldClass,
                                                            mask & kFormatListMask) &&
                                        fitsBoundValue(bound, id);
                             }),
                 format);
    // Must follow the filling of the list, whose lines carry the format ids that are looked up
    // here.
    relabelFormats(page, context, area);
    if (settings().nativeBitLocksFormat) EnableWindow(item(page, kPageFormat), nativeBit ? FALSE : TRUE);
    // The family refreshes after the common controls and so can override them; its number edits
    // come after that.
    if (const auto refresh = pageHooks().refresh) refresh(page, context);
    showNumberEdits(page, context, address);
    if (settings().addressControlIsFamilys) return TRUE;
    if (settings().noAddressText) {
        ShowAndEnablePageControl(page, settings().addressControl, false);
        return TRUE;
    }
    // A page without the address text (the symbol families') has none to report.
    const std::string text = addressText(context, *field);
    const int control = settings().addressControl;
    // A missing control reads as an empty text and would differ at each refresh, so it is tested
    // first. Notifying only on a difference keeps a refresh that changes nothing from reaching the
    // host.
    if (item(page, control) != nullptr && PageText(page, control) != text) {
        SetDlgItemText(page, control, text.c_str());
        NotifyFieldPageChange(page, kNotifyAddressText);
    }
    return TRUE;
}

}  // namespace plc

using namespace plc;

INT_PTR plc::ReferencePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return onInit(page, reinterpret_cast<_tagDEFIELD*>(lParam));
    case WM_COMMAND:
        // Commands can arrive before the context is attached; they are swallowed.
        if (_tagDEFIELD* context = PageContext(page)) {
            // Taken before the test for nesting: a user's command reaches a depth of 1, while one
            // raised by a refresh or spin reaches at least 2.
            const ReferencePageState::Busy busy(exportedPageState);
            onCommand(page, *context, LOWORD(wParam), HIWORD(wParam), exportedPageState.nested());
        }
        return 1;
    case kSpinStepMessage:
        if (_tagDEFIELD* context = PageContext(page)) {
            const ReferencePageState::Busy busy(exportedPageState);
            onSpin(page, *context, reinterpret_cast<HWND>(wParam), LOWORD(lParam));
        }
        return 1;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        _tagDEFIELD* context = PageContext(page);
        if (header == nullptr || context == nullptr) return 0;
        // The code is unsigned in the header, while the two activation codes are negative.
        const int code = static_cast<int>(header->code);
        if (code == kPageGainsActivation && settings().refreshesOnActivation) {
            FillLocalDBControls(page, *context, kChangePlain);
            return 1;
        }
        if (code == kPageLosesActivation) {
            // Of the report settings, just one also reports when the page merely loses activation;
            // the family's hook runs in either case.
            left(page, *context, settings().areaReport == AreaReport::OnLeaveOrDeactivation);
            return pageHooks().left != nullptr ? 1 : 0;
        }
        return 0;
    }
    default:
        return 0;
    }
}

WIN32_EXPORT PLC_OVERRIDABLE INT_PTR DefineLocalDBProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    return ReferencePageProc(page, message, wParam, lParam);
}

WIN32_EXPORT PLC_OVERRIDABLE BOOL ExpInitFieldControls(HWND page, _tagDEFIELD* context, int change) {
    if (page == nullptr || context == nullptr || refused(*context)) return FALSE;
    return FillLocalDBControls(page, *context, change);
}

WIN32_EXPORT PLC_OVERRIDABLE int AttachPLCFieldDialog(_tagDEFIELD* context, PageCreateCallback createPage,
                                                     void* secondCallback, DWORD cookie) {
    // Kept even if there is no callback to create the page with, so it replaces what an earlier
    // attach left.
    exportedPageState.attach(createPage, secondCallback, cookie);
    if (createPage == nullptr) return 0;
    // The context travels as the creation parameter, which the page expects as the lParam of
    // WM_INITDIALOG.
    return createPage(PluginModule(), settings().templateName, nullptr, DefineLocalDBProc, reinterpret_cast<LPARAM>(context),
                      cookie);
}

WIN32_EXPORT PLC_OVERRIDABLE BOOL PaintItem(void*) { return TRUE; }

void plc::KeepFieldOnConfiguredNode(_tagDEFIELD& context) {
    auto* field = win32::resolveAs<tagFIELDREC>(context.field);
    const auto* network = win32::resolveAs<sNETNODEREC>(context.plcSetup);
    if (field == nullptr || network == nullptr) return;
    if ((network->flags & kPlcSetupMultipleControllers) == 0 || network->childCount == 0) return;
    sNETNODEREC node{};
    // A key that still names a node is left alone. Otherwise the field moves to the first node,
    // and keeps its old key if that one cannot be read either.
    if (ExpGetNetNodeData(network, TRUE, field->address.record.nodeKey, &node)) return;
    if (ExpGetNetNodeData(network, FALSE, 0, &node)) field->address.record.nodeKey = node.nodeId;
}
