/*
 * Decides which macro commands the editor offers and carries out their insertion.
 * GatherMacroEditorFacts takes a snapshot of panel, driver and project properties, from which
 * HiddenMacroCommands works out what to hide, while MacroToolBars picks the bars for the context.
 * InsertMacroCommand then creates the chosen command, prepares it, has it edited and appends it.
 * Its own checks do not consult the hidden set.
 */
#include "model/macros/MacroEditorRules.h"

#include <memory>

#include "model/macros/FieldEntryPrimitives.h"
#include "model/macros/ObjectPrimitives.h"
#include "model/macros/PrimitiveDataVector.h"
#include "model/macros/PrimitiveFactory.h"
#include "model/macros/StepPrimitives.h"
#include "model/macros/TrendPrimitives.h"
#include "model/macros/CommandRules.h"
#include "model/macros/PrimitiveData.h"
#include "model/macros/ControllerWritePrimitives.h"
#include "model/panel/PanelDisplayData.h"
#include "modelservices/ControllerCommandHost.h"
#include "modelservices/MacroCommandHost.h"
#include "modelservices/MacroEditorHost.h"
#include "modelservices/PanelDisplayProperties.h"
#include "modelservices/TrendCommandHost.h"

namespace model {
namespace {

constexpr int kPowerUpEvent = 8;
constexpr SHORT kPasswordProtectOpcode = 111;
constexpr SHORT kEnterPasswordIfNeededOpcode = 173;
// Same scale as the firmware fact, 100 * major + minor, so this is 5.30.
constexpr int kEnterIfNeededFirmware = 530;
constexpr DWORD kCommandCapability = 0x01;
constexpr DWORD kReferenceModeCapability = 0x08 | 0x10;
constexpr int kContrastControl = 0x1;
constexpr int kBrightnessControl = 0x2;

// Exactly one of the two pairs is hidden: text and attribute with pixel objects, the object
// commands without them.
void HidePixelObjectPair(std::set<int>& hidden, const MacroEditorFacts& facts) {
    if (facts.pixelObjects) {
        hidden.insert({ID_MACRO_DISPLAY_TEXT, ID_MACRO_ATTRIBUTE});
    } else {
        hidden.insert({ID_MACRO_DISPLAY_OBJECT, ID_MACRO_HIDE_OBJECT});
    }
}

void HidePageCommands(std::set<int>& hidden, const MacroEditorFacts& facts) {
    HidePixelObjectPair(hidden, facts);
    // The popup needs both panel support and a key dialog value of at least 3.
    if (!facts.popupSupport || facts.keyDialogValue <= 2) hidden.insert(ID_MACRO_DATA_ENTRY_POPUP);
    // One matching bit is enough. For the reference mode below, either 0x08 or 0x10 keeps the
    // command.
    if (!(facts.driverCapability & kCommandCapability)) hidden.insert(ID_MACRO_SEND_COMMAND);
    if (!(facts.driverCapability & kReferenceModeCapability)) hidden.insert(ID_MACRO_SET_REFERENCE_MODE);
    if (!(facts.displayControls & kBrightnessControl))
        hidden.insert({ID_MACRO_INCREMENT_BRIGHTNESS, ID_MACRO_DECREMENT_BRIGHTNESS, ID_MACRO_DIMMER_BRIGHTNESS});
    // The dimmer command needs the brightness control as well as dimming support, so either test
    // may hide it. Inserting it twice into the set does no harm.
    if (!facts.dimmingBrightness) hidden.insert(ID_MACRO_DIMMER_BRIGHTNESS);
    if (!(facts.displayControls & kContrastControl))
        hidden.insert({ID_MACRO_INCREMENT_CONTRAST, ID_MACRO_DECREMENT_CONTRAST});
    if (!facts.hasTrendBuffer || !facts.trendSupport || facts.oldControllerProtocol)
        hidden.insert(ID_MACRO_TREND_BUFFER_PRINT);
    if (!facts.hasTrendWindow) hidden.insert(ID_MACRO_TREND_WINDOW);
    if (!facts.internalController) hidden.insert(ID_MACRO_PORT_ASSIGNMENT);
    if (facts.firmware < kEnterIfNeededFirmware) hidden.insert(ID_MACRO_ENTER_PASSWORD_IF_NEEDED);
    if (!facts.genericToggleSupport) hidden.insert({ID_MACRO_GENERIC_TOGGLE_RELAY, ID_MACRO_WRITE_ONLY_DATA});
    if (!facts.selectionViaObjectId) hidden.insert(ID_MACRO_SELECT_BY_OBJECT_ID);
}

}  // namespace

// Reads the hosts that are installed at the time of the call. The result is a plain copy, so it
// must be gathered again after the panel, a driver or the project changes.
MacroEditorFacts GatherMacroEditorFacts() {
    MacroEditorFacts facts;
    const PanelDisplayProperties& properties = CurrentPanelDisplayProperties();
    facts.pixelObjects = properties.flags & kDisplayPixelObjects;
    facts.popupSupport = properties.popupSupport;
    facts.keyDialogValue = properties.keyDialogValue;
    ControllerCommandHost& controllers = CurrentControllerCommandHost();
    facts.driverCapability = controllers.FirstProtocolCapability()[0];
    // The bits of both drivers are combined, so a command stays available if either driver
    // supports it. Only the first capability byte is used.
    if (const auto second = controllers.SecondProtocolDriver())
        facts.driverCapability |= controllers.DriverCapabilityOf(*second)[0];
    const MacroEditorHost& editor = CurrentMacroEditorHost();
    facts.displayControls = editor.DisplayControls();
    facts.dimmingBrightness = editor.DimmingBrightness();
    facts.hasTrendWindow = editor.ProjectHasTrendWindow();
    facts.internalController = editor.InternalControllerEnabled();
    const TrendCommandHost& trends = CurrentTrendCommandHost();
    facts.hasTrendBuffer = !trends.TrendBuffers().empty();
    facts.oldControllerProtocol = trends.OldControllerProtocol();
    const sDISPLAYREC& display = CurrentDisplayRecord();
    facts.trendSupport = display.capabilities & DISPLAY_CAP_TRENDS;
    facts.firmware = 100 * display.firmwareMajor + display.firmwareMinor;
    facts.genericToggleSupport = PanelHasWriteOnlyGenToggle();
    const CPanelDisplayData* panel = CurrentPanelModel();
    facts.selectionViaObjectId = panel && panel->selectionByObjectId != 0;
    const auto passwords = CurrentMacroCommandHost().PasswordCount();
    // An unknown password count is treated like no passwords.
    facts.hasPasswords = passwords && *passwords > 0;
    return facts;
}

// Touch key mode wins over the context. The event type matters only on the system screen, where
// power-up has its own bars. An unknown context gives no bars.
std::vector<int> MacroToolBars(bool touchKeyMode, int context, int eventType) {
    if (touchKeyMode) return {IDR_MACRO_TB_TOUCH_KEY};
    if (IsPageContext(context)) return {IDR_MACRO_TB_PAGES_1, IDR_MACRO_TB_PAGES_2, IDR_MACRO_TB_PAGES_3};
    switch (context) {
    case MACRO_CONTEXT_SYSTEM:
        if (eventType == kPowerUpEvent) return {IDR_MACRO_TB_POWER_UP_1, IDR_MACRO_TB_POWER_UP_2};
        return {IDR_MACRO_TB_TOGGLE_KEY};
    case MACRO_CONTEXT_DATA_ENTRY: return {IDR_MACRO_TB_DATA_ENTRY};
    case MACRO_CONTEXT_COMMAND_MENU: return {IDR_MACRO_TB_COMMAND_MENU};
    case MACRO_CONTEXT_TIME_DATE: return {IDR_MACRO_TB_TIME_DATE};
    case MACRO_CONTEXT_ALARM_PAGE: return {IDR_MACRO_TB_ALARM_PAGE};
    case MACRO_CONTEXT_EVENT_PAGE: return {IDR_MACRO_TB_EVENT_PAGE};
    default: return {};
    }
}

// The three "more" commands are hidden everywhere. Only page contexts and the power-up macro add
// further rules; elsewhere the choice of tool bar alone limits the commands.
std::set<int> HiddenMacroCommands(const MacroEditorFacts& facts, int context, int eventType) {
    std::set<int> hidden{ID_MACRO_MORE_1, ID_MACRO_MORE_2, ID_MACRO_MORE_3};
    if (IsPageContext(context)) {
        HidePageCommands(hidden, facts);
    } else if (IsPowerUp(context, eventType)) {
        // Tool bar 542 carries the object pair and the password command.
        if (!facts.pixelObjects) hidden.insert({ID_MACRO_DISPLAY_OBJECT, ID_MACRO_HIDE_OBJECT});
        if (facts.firmware < kEnterIfNeededFirmware) hidden.insert(ID_MACRO_ENTER_PASSWORD_IF_NEEDED);
    }
    return hidden;
}

// Gives a new command the surroundings it was created in. The casts are independent tests, so a
// type that matches several gets all of them and other types are left alone.
void PrepareMacroCommand(CPrimitiveData& primitive, int context, int eventType) {
    if (auto* step = dynamic_cast<CPrimitiveStep*>(&primitive)) step->SetEventType(eventType);
    if (auto* entry = dynamic_cast<CPrimitiveStepDataEntry*>(&primitive)) entry->SetEventType(eventType);
    if (auto* buffer = dynamic_cast<CPrimitiveTrendBuffer*>(&primitive)) buffer->SetContext(context);
    if (auto* window = dynamic_cast<CPrimitiveTrendWindow*>(&primitive)) window->SetContext(context);
    if (auto* object = dynamic_cast<CPrimitiveObjectVisibility*>(&primitive)) object->SetOwnerPage(context);
}

// Every check comes before the append, so the macro is unchanged for any result other than
// Inserted. Until then the unique_ptr owns the new command and destroys it on each early return.
MacroInsertResult InsertMacroCommand(CPrimitiveDataVector& macro, DWORD commandId, int context, int eventType,
                                     bool hasPasswords, HWND parent) {
    if (commandId == ID_MACRO_SELECT_LANGUAGE) return MacroInsertResult::Ignored;
    // A toggle key command is accepted only into an empty macro. CanAppend below covers the
    // remaining combinations and reports the same result.
    if (commandId == ID_MACRO_SET_TOGGLE_KEY && !macro.IsEmpty()) return MacroInsertResult::ToggleKeyTwice;
    std::unique_ptr<CPrimitiveData> primitive(CPrimitiveFactory::CreateByCommandId(commandId));
    if (!primitive) return MacroInsertResult::Cancelled;
    const SHORT opcode = primitive->GetOpcode();
    // Checked before the dialog opens, so the user does not enter parameters for a command that is
    // then refused.
    if ((opcode == kPasswordProtectOpcode || opcode == kEnterPasswordIfNeededOpcode) && !hasPasswords)
        return MacroInsertResult::NoPasswords;
    // Context and event type are set first so that the defaults and the parameter dialog can
    // already depend on them.
    PrepareMacroCommand(*primitive, context, eventType);
    primitive->SetDefaults();
    if (primitive->HasParameters() && !primitive->EditParameters(TRUE, parent)) return MacroInsertResult::Cancelled;
    // Asked after editing, when the command has its final parameters.
    if (!macro.CanAppend(primitive.get())) return MacroInsertResult::ToggleKeyTwice;
    // Ownership passes to the macro here.
    macro.Append(primitive.release());
    return MacroInsertResult::Inserted;
}

}  // namespace model
