#include "model/panel/PanelDisplayData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/project/ModelStrings.h"
#include "model/panel/PanelFile.h"
#include "model/project/TargetSetupData.h"
#include "modelservices/EditorState.h"
#include "modelservices/PavimoDocServices.h"
#include "sPROJECTEXT.h"
#include "model/resource.h"

namespace model {

namespace {

CPanelDisplayData* currentChunk = nullptr;

constexpr int kNewFirmwareVersion = 450;

// Display flag bits of the six extended semi-graphics sets, by list item.
constexpr WORD kSemiGraphicsBits[] = {0x0040, 0x0020, 0x0080, 0x0200, 0x0400, 0x0800};
constexpr WORD kSemiGraphicsOneToThree = 0x00E0;

void SetFlag(WORD& flags, WORD mask, bool on) { flags = static_cast<WORD>(on ? flags | mask : flags & ~mask); }

void PutWord(BYTE* block, std::size_t offset, WORD value) { std::memcpy(block + offset, &value, sizeof value); }
void PutDword(BYTE* block, std::size_t offset, DWORD value) { std::memcpy(block + offset, &value, sizeof value); }
WORD GetWord(const BYTE* block, std::size_t offset) {
    WORD value = 0;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}
DWORD GetDword(const BYTE* block, std::size_t offset) {
    DWORD value = 0;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

void PutSectionName(sDISPLAYREC& record, int displayType) {
    std::snprintf(record.sectionName, sizeof record.sectionName, "DTYPE%d", displayType);
}

// Reads the display geometry keys of a display-type section into the record.
void ReadGeometry(sDISPLAYREC& record, const CDisplaysFile& displays) {
    const struct {
        const char* key;
        WORD sDISPLAYREC::*field;
    } keys[] = {{"Rows", &sDISPLAYREC::rows},
                {"Columns", &sDISPLAYREC::columns},
                {"CharWidth", &sDISPLAYREC::charWidth},
                {"CharHeight", &sDISPLAYREC::charHeight},
                {"BargraphStart", &sDISPLAYREC::bargraphStart}};
    for (const auto& k : keys)
        if (const auto value = displays.GetInt(k.key)) record.*k.field = static_cast<WORD>(*value);
}

}  // namespace

sDISPLAYREC& CurrentDisplayRecord() {
    static sDISPLAYREC record = [] {
        sDISPLAYREC r{};
        std::snprintf(r.sectionName, sizeof r.sectionName, "%s", "Unknown");
        r.rows = 4;
        r.columns = 40;
        r.charWidth = 6;
        r.charHeight = 8;
        r.bargraphStart = 256;
        r.colourCode = 1;
        return r;
    }();
    return record;
}

int CurrentPanelFirmware() {
    const sDISPLAYREC& display = CurrentDisplayRecord();
    return 100 * display.firmwareMajor + display.firmwareMinor;
}

CPanelDisplayData* CurrentPanelModel() { return currentChunk; }
void SetCurrentPanelModel(CPanelDisplayData* chunk) { currentChunk = chunk; }

ApplicationLimits& CurrentApplicationLimits() {
    static ApplicationLimits limits;
    return limits;
}

}  // namespace model

using model::SetFlag;

CPanelDisplayData::CPanelDisplayData() : record_(new sDISPLAYREC{}), owned_(true) { SetDefaults(); }

CPanelDisplayData::CPanelDisplayData(const CPanelDisplayData& other)
    : CDataChunk(other), record_(new sDISPLAYREC{}), owned_(true) {
    SetDefaults();
    *this = other;
}

CPanelDisplayData::CPanelDisplayData(sDISPLAYREC* record) { AttachRecordKeep(record); }

CPanelDisplayData& CPanelDisplayData::operator=(const CPanelDisplayData& other) {
    if (this == &other) return *this;
    if (record_ && other.record_) other.CopyRecordTo(*record_);
    const auto keptColours = colours;
    const bool keptSelectable = doubleProtocolSelectable;
    // Everything beside the record but the colours and the two-protocol
    // choice, which stay this chunk's.
    modelFile_ = other.modelFile_;
    objectRepositioning = other.objectRepositioning;
    optionFlag = other.optionFlag;
    twoColourTouchOptDisabled = other.twoColourTouchOptDisabled;
    brandCode = other.brandCode;
    highColourDisplay = other.highColourDisplay;
    firmwareType = other.firmwareType;
    mpiDownload = other.mpiDownload;
    mpiOnBoard = other.mpiOnBoard;
    largeRecipes = other.largeRecipes;
    cyclicDataTransfers = other.cyclicDataTransfers;
    writeOnlyGenericToggle = other.writeOnlyGenericToggle;
    usbTransfer = other.usbTransfer;
    enhancedAlarmPresentation = other.enhancedAlarmPresentation;
    enhancedAlarmColours = other.enhancedAlarmColours;
    enhancedAlarmEvents = other.enhancedAlarmEvents;
    trueTypeNumericFields = other.trueTypeNumericFields;
    showHideObjects = other.showHideObjects;
    fieldLeadingZeros = other.fieldLeadingZeros;
    fieldDisplayCharacter = other.fieldDisplayCharacter;
    maskedDataEntry = other.maskedDataEntry;
    selectionByObjectId = other.selectionByObjectId;
    videoChannels = other.videoChannels;
    videoWindows = other.videoWindows;
    trendMemoryKb = other.trendMemoryKb;
    only256Colours = other.only256Colours;
    programmableInterface = other.programmableInterface;
    internalMemory = other.internalMemory;
    onOffButton = other.onOffButton;
    colours = keptColours;
    doubleProtocolSelectable = keptSelectable;
    return *this;
}

CPanelDisplayData::~CPanelDisplayData() {
    if (model::CurrentPanelModel() == this) model::SetCurrentPanelModel(nullptr);
    if (owned_) delete record_;
}

void CPanelDisplayData::CopyNumbers(const CDataChunk& other) {
    CDataChunk::CopyNumbers(other);
    if (const auto* panel = dynamic_cast<const CPanelDisplayData*>(&other)) *this = *panel;
}

void CPanelDisplayData::SetDefaults() {
    if (record_) {
        std::memset(record_, 0, sizeof(sDISPLAYREC));
        const std::string unknown = model::LoadModelString(IDS_UNKNOWN_DISPLAY);
        std::snprintf(record_->sectionName, sizeof record_->sectionName, "%s", unknown.c_str());
        record_->rows = 4;
        record_->columns = 40;
        record_->charWidth = 6;
        record_->charHeight = 8;
        record_->bargraphStart = 256;
        record_->colourCode = 1;
        RecomputeSemiGraphicsBit();
    }
    doubleProtocolSelectable = false;
    trendMemoryKb = 0;
    brandCode = 0;
    onOffButton = 0;
    internalMemory = 0;
}

void CPanelDisplayData::AttachRecord(sDISPLAYREC* record) {
    if (owned_) delete record_;
    record_ = record;
    owned_ = false;
}

void CPanelDisplayData::AttachRecordKeep(sDISPLAYREC* record) {
    if (owned_ && record_ != record) delete record_;
    record_ = record;
    owned_ = false;
}

void CPanelDisplayData::CopyRecordTo(sDISPLAYREC& record) const {
    if (record_ && record_ != &record) std::memcpy(&record, record_, sizeof(sDISPLAYREC));
}

void CPanelDisplayData::CopyRecordFrom(const sDISPLAYREC& record) {
    if (record_ && record_ != &record) std::memcpy(record_, &record, sizeof(sDISPLAYREC));
}

BOOL CPanelDisplayData::ResetRecord() {
    if (owned_) delete record_;
    record_ = new sDISPLAYREC{};
    owned_ = true;
    SetDefaults();
    return TRUE;
}

int CPanelDisplayData::GetFirmwareVersion() const {
    return record_ ? 100 * record_->firmwareMajor + record_->firmwareMinor : 0;
}

void CPanelDisplayData::RecomputeSemiGraphicsBit() {
    if (record_) SetFlag(record_->displayFlags, DISPLAY_FLAG_SEMIGRAPHICS, record_->displayFlags & model::kSemiGraphicsOneToThree);
}

namespace {

// Touch-screen columns, rows and type of the display, when it describes them.
void ReadTouchScreen(sDISPLAYREC& record, const model::CDisplaysFile& displays) {
    if (const auto columns = displays.GetTouchColumns()) record.touchColumns = static_cast<WORD>(*columns);
    if (const auto rows = displays.GetTouchRows()) record.touchRows = static_cast<WORD>(*rows);
    if (const auto type = displays.GetTouchType()) record.touchType = static_cast<WORD>(*type);
}

}  // namespace

void CPanelDisplayData::ReadDisplayType(int displayType) {
    if (!record_) return;
    record_->displayType = static_cast<WORD>(displayType);
    model::PutSectionName(*record_, displayType);
    const model::CDisplaysFile displays(displayType);
    model::ReadGeometry(*record_, displays);
    WORD& flags = record_->displayFlags;
    SetFlag(flags, DISPLAY_FLAG_PORTRAIT, displays.GetInt("PortraitMode").value_or(0) != 0);
    if (const auto attributes = displays.GetString("Attributes")) {
        SetFlag(flags, DISPLAY_FLAG_HIGHLIGHT, attributes->find("Highlight") != std::string::npos);
        SetFlag(flags, DISPLAY_FLAG_BLINK, attributes->find("Blink") != std::string::npos);
        SetFlag(flags, DISPLAY_FLAG_REVERSE, attributes->find("Reverse") != std::string::npos);
    }
    if (const auto touch = displays.GetInt("TouchscreenSupport")) SetFlag(flags, DISPLAY_FLAG_TOUCH, *touch & 1);
    if (displays.GetString("ExtSemiGraphics"))
        for (int item = 0; item < 6; ++item)
            SetFlag(flags, model::kSemiGraphicsBits[item], displays.IsListItemSet("ExtSemiGraphics", item));
    ReadTouchScreen(*record_, displays);
    RecomputeSemiGraphicsBit();
    record_->colourCode = static_cast<WORD>(displays.ColourCount());
}

bool CPanelDisplayData::ModelFileValueIsList(const model::CPanelFile& file, int version, const char* key) {
    const auto text = file.GetString(key, version);
    return text && text->substr(0, 255).find('|') != std::string::npos;
}

BOOL CPanelDisplayData::ReadModelDescriptionFile(const std::string& fileName, int version, BOOL reset) {
    return ReadModelDescription(model::CPanelFile(fileName), version, reset);
}

BOOL CPanelDisplayData::ReadModelDescription(const model::CPanelFile& file, int version, BOOL reset) {
    using model::CPanelFile;
    if (!record_) return FALSE;
    if (reset) SetDefaults();
    modelFile_ = file.Path();
    const bool generic = file.IsGeneric();
    sDISPLAYREC& r = *record_;

    if (const auto name = file.GetString("ModelName", CPanelFile::kModel))
        std::snprintf(r.modelName, sizeof r.modelName, "%s", name->substr(0, 64).c_str());
    const model::CDisplaysFile& modelDisplays = file.Displays();
    if (const auto code = modelDisplays.GetInt("NCode")) r.displayType = static_cast<WORD>(*code);
    model::PutSectionName(r, r.displayType);
    if (const auto mfg = file.GetInt("MfgCode", CPanelFile::kModel)) r.mfgCode = static_cast<WORD>(*mfg);
    if (const auto brand = file.GetInt("Brand", CPanelFile::kModel)) brandCode = static_cast<WORD>(*brand);
    model::ReadGeometry(r, modelDisplays);
    const model::CDisplaysFile displays(r.displayType);
    WORD& flags = r.displayFlags;
    SetFlag(flags, DISPLAY_FLAG_PORTRAIT, displays.GetInt("PortraitMode").value_or(0) != 0);

    // A key found sets the value; a missing one clears it, except in the
    // generic model file, which keeps the current value.
    auto keepOrClear = [&](WORD& word, WORD mask, std::optional<bool> found) {
        if (found)
            SetFlag(word, mask, *found);
        else if (!generic)
            SetFlag(word, mask, false);
    };
    const auto attributes = modelDisplays.GetString("Attributes");
    auto hasAttribute = [&](const char* name) -> std::optional<bool> {
        if (!attributes) return std::nullopt;
        return attributes->find(name) != std::string::npos;
    };
    keepOrClear(flags, DISPLAY_FLAG_HIGHLIGHT, hasAttribute("Highlight"));
    keepOrClear(flags, DISPLAY_FLAG_BLINK, hasAttribute("Blink"));
    keepOrClear(flags, DISPLAY_FLAG_REVERSE, hasAttribute("Reverse"));
    const auto touch = file.GetInt("TouchscreenSupport", CPanelFile::kDisplay);
    keepOrClear(flags, DISPLAY_FLAG_TOUCH, touch ? std::optional<bool>(*touch & 1) : std::nullopt);
    const bool semiGraphics = modelDisplays.GetString("ExtSemiGraphics").has_value();
    for (int item = 0; item < 6; ++item)
        keepOrClear(flags, model::kSemiGraphicsBits[item],
                    semiGraphics ? std::optional<bool>(modelDisplays.IsListItemSet("ExtSemiGraphics", item)) : std::nullopt);

    auto support = [&](const char* key) -> std::optional<LONG> {
        LONG value = 0;
        if (!file.GetSupport(key, version, value, true)) return std::nullopt;
        return value;
    };
    auto supportBit = [&](const char* key) -> std::optional<bool> {
        const auto value = support(key);
        return value ? std::optional<bool>(*value != 0) : std::nullopt;
    };
    WORD& caps = r.capabilities;
    keepOrClear(caps, DISPLAY_CAP_PIXEL_ZORDER, supportBit("PixelSVGZOrderSupport"));
    keepOrClear(caps, DISPLAY_CAP_DOUBLE_PROTOCOL, supportBit("DProtoSupport"));
    if (const auto v = supportBit("GatewaySupport")) SetFlag(caps, DISPLAY_CAP_GATEWAY, *v);
    if (const auto v = supportBit("Object256ColorSupport")) SetFlag(caps, DISPLAY_CAP_256_COLOUR_OBJECTS, *v);
    if (!file.IsChoiceList("TCA11Support", version))
        if (const auto v = supportBit("TCA11Support")) SetFlag(caps, DISPLAY_CAP_TCA11, *v);
    if (const auto v = supportBit("EthernetOnBoard")) SetFlag(r.hardwareFlags, 0x0001, *v);
    if (const auto v = supportBit("AlwayDownloadGraphics")) SetFlag(r.hardwareFlags, 0x0002, *v);
    internalMemory = file.GetSize("imSupport", version).value_or(0);
    keepOrClear(caps, DISPLAY_CAP_VIDEO, supportBit("VideoObjectSupport"));
    keepOrClear(flags, DISPLAY_FLAG_ENHANCED_ALARMS, supportBit("EnhancedAlarmSupport"));
    auto member = [&](LONG& target, const char* key) {
        if (const auto value = support(key))
            target = *value;
        else if (!generic)
            target = 0;
    };
    member(enhancedAlarmColours, "EnhancedAlarmColorSupport");
    member(enhancedAlarmEvents, "EnhancedAlarmEventsSupport");
    keepOrClear(flags, DISPLAY_FLAG_TRUETYPE_TEXT, supportBit("TTFTextSupport"));
    SetFlag(caps, DISPLAY_CAP_OLD_FIRMWARE, version < model::kNewFirmwareVersion);
    ReadTouchScreen(r, modelDisplays);

    const char* colourKeys[] = {"ScreenTextColor", "GridColor", "ScreenDataColor", "PageBgrColor",
                                "ScreenBgrColor",  "AttributeColor", "TSGridColor"};
    for (std::size_t i = 0; i < colours.size(); ++i)
        if (const auto colour = modelDisplays.GetColour(colourKeys[i])) colours[i] = {(*colour)[0], (*colour)[1], (*colour)[2]};
    RecomputeSemiGraphicsBit();

    if (flags & DISPLAY_FLAG_FOUR_COLOURS) {
        const model::NumberList list = file.GetList("Colors", CPanelFile::kDisplay);
        if (file.GetString("Colors", CPanelFile::kDisplay))
            r.colourCode = static_cast<WORD>(list.At(list.defaultIndex.value_or(0)).value_or(1));
        else
            r.colourCode = static_cast<WORD>(modelDisplays.ColourCount());
    } else {
        r.colourCode = 1;
    }

    model::ApplicationLimits& limits = model::CurrentApplicationLimits();
    limits.maxBitmaps = file.GetInt("MaxNumBitmaps", version).value_or(511);
    limits.maxBitmapsIndexTable = file.GetInt("MaxBitmapsIndexTable", version).value_or(14208);
    limits.displayControls = file.GetInt("DisplayControls", version).value_or(1);

    objectRepositioning = support("GOLRepositioning").value_or(0);
    twoColourTouchOptDisabled = support("Disable2DTCBmpOpt").value_or(0);
    if (const auto proto = file.GetString("DProtoSupport", version))
        doubleProtocolSelectable = proto->find('|') != std::string::npos;
    highColourDisplay = static_cast<WORD>(modelDisplays.GetInt("HighColorDisplay").value_or(0));
    onOffButton = file.GetInt("OnOffButton", CPanelFile::kAttributes).value_or(0);

    firmwareType = 0;
    if (!generic)
        if (const auto types = file.GetInt("Types", CPanelFile::kFirmware)) firmwareType = static_cast<WORD>(*types);

    const struct {
        LONG CPanelDisplayData::*member;
        const char* key;
    } members[] = {{&CPanelDisplayData::mpiDownload, "MPIDownloadSupport"},
                   {&CPanelDisplayData::mpiOnBoard, "MPIOnBoardSupport"},
                   {&CPanelDisplayData::largeRecipes, "LargeRecipeSupport"},
                   {&CPanelDisplayData::only256Colours, "Support256ColorOnly"},
                   {&CPanelDisplayData::writeOnlyGenericToggle, "WriteOnlyGenToggle"},
                   {&CPanelDisplayData::usbTransfer, "USBTransfer"},
                   {&CPanelDisplayData::enhancedAlarmPresentation, "EnhAlarmPresentation"},
                   {&CPanelDisplayData::trueTypeNumericFields, "TTFNumericField"},
                   {&CPanelDisplayData::showHideObjects, "ShowHideObject"},
                   {&CPanelDisplayData::fieldLeadingZeros, "FieldLeadingZero"},
                   {&CPanelDisplayData::fieldDisplayCharacter, "FieldDisplayChar"},
                   {&CPanelDisplayData::maskedDataEntry, "MaskedDESupport"},
                   {&CPanelDisplayData::selectionByObjectId, "SelectionViaObjectID"}};
    for (const auto& m : members) member(this->*m.member, m.key);
    if (!file.IsChoiceList("ProgramableInterfaceSupport", version))
        member(programmableInterface, "ProgramableInterfaceSupport");

    ReadVideoChannels(file, version);
    if (const auto cyclic = file.GetInt("ExtNumCyclicDataTfr", version))
        cyclicDataTransfers = static_cast<WORD>(*cyclic);
    else if (!generic)
        cyclicDataTransfers = 32;
    return TRUE;
}

void CPanelDisplayData::ReadVideoChannels(const model::CPanelFile& file, int version) {
    const auto text = file.GetString("VideoChannels", version);
    if (!text) {
        if (!file.IsGeneric()) {
            videoChannels = 3;
            videoWindows = 1;
        }
        return;
    }
    LONG channels = 3, windows = 1;
    const std::size_t comma = text->find(',');
    if (auto first = std::strtol(text->c_str(), nullptr, 10); !text->empty()) channels = first;
    if (comma != std::string::npos) windows = std::strtol(text->c_str() + comma + 1, nullptr, 10);
    if (channels <= 0) channels = 3;
    if (windows <= 0) windows = 1;
    videoChannels = static_cast<WORD>(std::min<LONG>(channels, 3));
    videoWindows = static_cast<WORD>(std::min<LONG>(windows, 2));
}

BOOL CPanelDisplayData::SyncWithTargetSetup(CTargetSetupData& setup) {
    sTARGSETUP* s = setup.GetRecord();
    if (!record_ || !s) return TRUE;
    WORD& caps = record_->capabilities;
    if (model::CurrentEditorState().OpeningSecondFileType()) {
        if (s->syncedColourCode == 0) {
            AdoptCurrentPanelForOlderProject(*s);
            return TRUE;
        }
        record_->colourCode = (record_->displayFlags & DISPLAY_FLAG_FOUR_COLOURS) ? s->syncedColourCode : 1;
    }
    SetFlag(caps, DISPLAY_CAP_ENHANCED_FONTS, s->features2 & 0x20);
    SetFlag(record_->displayFlags, DISPLAY_FLAG_TOUCH_OBJECTS, s->features1 & 0x40);
    SetFlag(caps, DISPLAY_CAP_TRENDS, s->features1 & 0x80);
    SetFlag(caps, DISPLAY_CAP_METERS, s->features2 & 0x01);
    SetFlag(caps, DISPLAY_CAP_TEXT_OBJECTS, s->features2 & 0x02);
    SetFlag(caps, DISPLAY_CAP_FORTH, s->features2 & 0x04);
    SetFlag(caps, DISPLAY_CAP_FROM_CURRENT, model::CurrentDisplayRecord().capabilities & DISPLAY_CAP_FROM_CURRENT);
    return TRUE;
}

// An older project carries no panel settings of its own: it takes the
// current panel's colours and touch screen, and its feature switches follow.
void CPanelDisplayData::AdoptCurrentPanelForOlderProject(sTARGSETUP& setup) {
    const sDISPLAYREC& current = model::CurrentDisplayRecord();
    record_->colourCode = current.colourCode;
    record_->capabilities &= static_cast<WORD>(~(DISPLAY_CAP_ENHANCED_FONTS | DISPLAY_CAP_TRENDS | DISPLAY_CAP_METERS |
                                                  DISPLAY_CAP_TEXT_OBJECTS | DISPLAY_CAP_FORTH));
    model::PavimoDocServices* document = model::GetCurrentDoc();
    const sPROJECT* project = document ? document->GetProject() : nullptr;
    const bool touchObjects = project && (project->extensionFlags & PROJECTEXT_PRESENT_MASK) != 0;
    const bool touch = current.touchType > 2 && touchObjects;
    SetFlag(record_->displayFlags, DISPLAY_FLAG_TOUCH_OBJECTS | DISPLAY_FLAG_TOUCH, touch);
    setup.features1 = static_cast<BYTE>(touch ? setup.features1 | 0x40 : setup.features1 & ~0x40);
    setup.syncedColourCode = static_cast<BYTE>(record_->colourCode);
}

void CPanelDisplayData::StoreIntoProject(BYTE* b) {
    if (!b || !record_) return;
    if (model::CurrentEditorState().OpeningSecondFileType())
        record_->capabilities &= static_cast<WORD>(~(DISPLAY_CAP_PIXEL_ZORDER | DISPLAY_CAP_DOUBLE_PROTOCOL));
    const sDISPLAYREC& r = *record_;
    model::PutDword(b, 0, PANEL_MODEL_BLOCK_SIZE);
    model::PutWord(b, 4, r.mfgCode);
    b[6] = r.firmwareMajor;
    b[7] = r.firmwareMinor;
    std::memcpy(b + 10, r.sectionName, sizeof r.sectionName);
    std::memcpy(b + 20, r.modelName, sizeof r.modelName);
    model::PutWord(b, 100, r.displayType);
    model::PutWord(b, 102, r.rows);
    model::PutWord(b, 104, r.columns);
    model::PutWord(b, 106, r.charWidth);
    model::PutWord(b, 108, r.charHeight);
    model::PutWord(b, 110, r.bargraphStart);
    WORD word = r.displayFlags & 0x0FFF;
    if (r.capabilities & DISPLAY_CAP_PIXEL_ZORDER) word |= 0x1000;
    if (r.capabilities & DISPLAY_CAP_DOUBLE_PROTOCOL) word |= 0x2000;
    if (r.capabilities & DISPLAY_CAP_GATEWAY) word |= 0x4000;
    if (r.capabilities & DISPLAY_CAP_TCA11) word |= 0x8000;
    model::PutWord(b, 112, word);
    model::PutWord(b, 114, r.touchColumns);
    model::PutWord(b, 116, r.touchRows);
    model::PutWord(b, 118, r.touchType);
    b[120] = static_cast<BYTE>(r.colourCode);
    b[121] = onOffButton ? 1 : 0;
    model::PutWord(b, 122, static_cast<WORD>(std::clamp<LONG>(trendMemoryKb, 0, 0xFFFF)));
    // The command menu access the sheet wrote into the block stays.
    b[kPanelModelCommandMenuAt] = static_cast<BYTE>((b[kPanelModelCommandMenuAt] & kPanelModelCommandMenuBits) |
                                                    (objectRepositioning ? 0x02 : 0));
    if (r.colourCode < 8 || !(r.capabilities & DISPLAY_CAP_PIXEL_ZORDER))
        record_->capabilities &= static_cast<WORD>(~DISPLAY_CAP_256_COLOUR_OBJECTS);
    if (record_->capabilities & DISPLAY_CAP_256_COLOUR_OBJECTS) b[kPanelModelCommandMenuAt] |= 0x01;
    model::PutWord(b, 125, static_cast<WORD>((optionFlag ? 1 : 0) | (twoColourTouchOptDisabled ? 2 : 0) |
                                            ((brandCode & 0x0F) << 2)));
    model::PutDword(b, 127, static_cast<DWORD>(internalMemory));
}

void CPanelDisplayData::LoadFromProject(const BYTE* b) {
    if (!b || !record_) return;
    sDISPLAYREC& r = *record_;
    // An older project's block names no pixel ordering or second protocol,
    // and its colours are the panel's.
    const bool older = model::CurrentEditorState().OpeningSecondFileType();
    r.mfgCode = model::GetWord(b, 4);
    r.firmwareMajor = b[6];
    r.firmwareMinor = b[7];
    std::memcpy(r.sectionName, b + 10, sizeof r.sectionName);
    r.sectionName[sizeof r.sectionName - 1] = '\0';
    std::memcpy(r.modelName, b + 20, sizeof r.modelName);
    r.modelName[sizeof r.modelName - 1] = '\0';
    r.displayType = model::GetWord(b, 100);
    r.rows = model::GetWord(b, 102);
    r.columns = model::GetWord(b, 104);
    r.charWidth = model::GetWord(b, 106);
    r.charHeight = model::GetWord(b, 108);
    r.bargraphStart = model::GetWord(b, 110);
    const WORD word = static_cast<WORD>(model::GetWord(b, 112) & (older ? ~0x3000 : 0xFFFF));
    r.displayFlags = static_cast<WORD>((r.displayFlags & 0xF000) | (word & 0x0FFF));
    SetFlag(r.capabilities, DISPLAY_CAP_PIXEL_ZORDER, word & 0x1000);
    SetFlag(r.capabilities, DISPLAY_CAP_DOUBLE_PROTOCOL, word & 0x2000);
    SetFlag(r.capabilities, DISPLAY_CAP_GATEWAY, word & 0x4000);
    SetFlag(r.capabilities, DISPLAY_CAP_256_COLOUR_OBJECTS, b[124] & 0x01);
    r.touchColumns = model::GetWord(b, 114);
    r.touchRows = model::GetWord(b, 116);
    r.touchType = model::GetWord(b, 118);
    if (!older) r.colourCode = b[120];
    onOffButton = b[121] & 1;
    trendMemoryKb = model::GetWord(b, 122);
    const WORD options = model::GetWord(b, 125);
    brandCode = static_cast<WORD>((options >> 2) & 0x0F);
    internalMemory = static_cast<LONG>(model::GetDword(b, 127));
    SetFlag(r.capabilities, DISPLAY_CAP_OLD_FIRMWARE, GetFirmwareVersion() < model::kNewFirmwareVersion);
}

void CPanelDisplayData::GetMPIFeatureSet(sMPIFEATURESET& out) const {
    out.features = (mpiOnBoard ? 0x01u : 0u) | (mpiDownload ? 0x02u : 0u);
    out.reserved = 0;
}
