// The alarms, the passwords and the key macros.
#include <span>

#include "Printout.h"
#include "model/project/ModelStrings.h"
#include "model/alarms/AlarmRecords.h"
#include "printout/resource.h"
#include "sPASSWORDREC.h"
#include "sPROJECT.h"
#include "win32/memory.h"

namespace printout {
namespace {

// The records of a handle, as many as the block holds of the count asked.
template <typename Record>
std::span<const Record> recordsOf(HGLOBAL handle, std::size_t count) {
    // A null handle or a zero count gives an empty span, and the handle is not resolved.
    if (handle == 0 || count == 0) return {};
    const std::span<BYTE> bytes = win32::resolve(handle);
    // The stored count is limited to the whole records that fit in the block: a count of 10 over a
    // block with room for 3 gives 3. The span refers to the block itself and owns nothing, so the
    // block must stay in place while it is used.
    const std::size_t held = std::min(count, bytes.size() / sizeof(Record));
    return {reinterpret_cast<const Record*>(bytes.data()), held};
}

std::string mark(bool set) { return OwnText(set ? IDS_YES_MARK : IDS_NO_MARK); }

// The same bits are read from an alarm class's flags and from an older record's own attributes.
// The display time bit is used for the older list alone.
constexpr BYTE kAckTime = 0x04, kAlarmOff = 0x08, kAlarmOn = 0x10, kDisplayTime = 0x20, kAcknowledge = 0x40;

}  // namespace

// The alarms of one block, numbered from the block's first alarm; true
// when printing must stop.
bool Printout::printAlarmBlock(const sALARMBLOCK& block, int number) {
    if (line(FormattedOwn(IDS_ALARM_BLOCK, number))) return true;
    if (line(FormattedOwn(IDS_ALARM_GO_TO_PAGE, OwnText(block.flags & 0x01 ? IDS_ENABLED : IDS_DISABLED).c_str()))) return true;
    // An alarm block has no on/off state, so the area is printed as enabled and without a label:
    // address, node lines and a blank.
    if (printArea(0, true, block.address, 255, false)) return true;
    if (line(OwnText(IDS_ALARM_COLUMNS))) return true;
    const auto alarms = recordsOf<sALARMREC>(block.records, block.recordCount);
    // Alarms without text are left out but keep their number, because the number comes from the
    // index. With firstAlarm 100 and no text for the second record, the list shows 100 and then
    // 102.
    for (std::size_t i = 0; i < alarms.size(); ++i) {
        const std::optional<std::string> text = host_.ProjectText(alarms[i].textId);
        if (alarms[i].textId == 0 || !text || text->empty()) continue;
        // The print and acknowledgement flags are the alarm's class's.
        const BYTE flags = host_.AlarmClassFlags(alarms[i].classNumber);
        // The four marks stand in the order of the legend in printAlarms: acknowledge, alarm off,
        // alarm on, acknowledgement time. Reordering them here means reordering the legend and the
        // column heading too.
        if (line(Formatted("%-4d %-4d  %s%s%s%s  %s", static_cast<int>(block.firstAlarm + i), alarms[i].linkPage,
                           mark(flags & kAcknowledge).c_str(), mark(flags & kAlarmOff).c_str(),
                           mark(flags & kAlarmOn).c_str(), mark(flags & kAckTime).c_str(), text->c_str())))
            return true;
    }
    return blank();
}

// The older alarm list, numbered from 1; true when printing must stop.
bool Printout::printOldAlarms(std::span<const sALARMREC16> alarms) {
    if (line(OwnText(IDS_OLD_ALARM_COLUMNS))) return true;
    for (std::size_t i = 0; i < alarms.size(); ++i) {
        const std::optional<std::string> text = host_.ProjectText(alarms[i].textId);
        if (!text || text->empty()) continue;
        // In the older list the flags are held by the record itself, so no alarm class is looked
        // up.
        const BYTE flags = alarms[i].attributes;
        // Five marks here, with the display time in second place, as in the legend. The number is
        // the index plus 1, so a record without text leaves a gap in the numbering.
        if (line(Formatted("%-3d %-3d %s%s%s%s%s   %s", static_cast<int>(i + 1), alarms[i].classByte,
                           mark(flags & kAcknowledge).c_str(), mark(flags & kDisplayTime).c_str(),
                           mark(flags & kAlarmOff).c_str(), mark(flags & kAlarmOn).c_str(), mark(flags & kAckTime).c_str(),
                           text->c_str())))
            return true;
    }
    return false;
}

// Alarm blocks take precedence: the older list is printed when the project has no blocks at all.
// With neither, a notice takes the place of the legend and tables.
void Printout::printAlarms() {
    const sPROJECT& project = *host_.Project();
    const auto blocks = recordsOf<sALARMBLOCK>(project.alarmBlocks, project.alarmBlockCount);
    const auto old = recordsOf<sALARMREC16>(project.extraPlcData, project.extraPlcDataCount);
    if (blank() || line(OwnText(IDS_ALARMS_TITLE)) || dashes(79)) return;
    if (blocks.empty() && old.empty()) {
        // The closing blank is printed only if neither the first blank nor the notice asked to
        // stop.
        if (!blank() && !line(OwnText(IDS_NO_ALARMS))) blank();
        return;
    }
    if (line(OwnText(IDS_LEGEND)) || line(OwnText(IDS_LEGEND_ACK))) return;
    // The display time mark exists only in the older list, so its legend line is left out when
    // blocks are printed.
    if (blocks.empty() && line(OwnText(IDS_LEGEND_DISPLAY_TIME))) return;
    for (const UINT text : {IDS_LEGEND_ALARM_OFF, IDS_LEGEND_ALARM_ON, IDS_LEGEND_ACK_TIME})
        if (line(OwnText(text))) return;
    if (blank()) return;
    if (blocks.empty()) {
        if (!printOldAlarms(old)) blank();
        return;
    }
    // The number is the block's position from 1, and blocks without records are passed over
    // without renumbering. If the first block is empty, the next one still prints as block 2.
    for (std::size_t b = 0; b < blocks.size(); ++b)
        if (blocks[b].recordCount != 0 && printAlarmBlock(blocks[b], static_cast<int>(b + 1))) return;
    blank();
}

void Printout::printPasswords() {
    sPROJECT& project = *host_.Project();
    const auto passwords = recordsOf<sPASSWORDREC>(project.passwords, project.passwordCount);
    if (blank() || line(OwnText(IDS_PASSWORDS_TITLE)) || dashes(79)) return;
    if (passwords.empty()) {
        if (!blank() && !line(OwnText(IDS_NO_PASSWORDS))) blank();
        return;
    }
    if (line(OwnText(IDS_LEGEND))) return;
    // The legend runs over consecutive text numbers, so the resource ids from first to last must
    // stay without gaps and in column order.
    for (UINT text = IDS_PASSWORD_LEGEND_FIRST; text <= IDS_PASSWORD_LEGEND_LAST; ++text)
        if (line(OwnText(text))) return;
    if (step() || step() || line(OwnText(IDS_PASSWORD_COLUMNS))) return;
    for (const sPASSWORDREC& password : passwords) {
        // Seven of the eight bits are printed; 0x20 has no column. Rights of 0x41 set the first
        // and the sixth mark.
        const BYTE rights = password.rights;
        // The password itself never reaches the paper.
        if (line(Formatted("%8s     %s%s%s%s%s%s%s %-3d %-3d", "********", mark(rights & 0x01).c_str(),
                           mark(rights & 0x02).c_str(), mark(rights & 0x04).c_str(), mark(rights & 0x08).c_str(),
                           mark(rights & 0x10).c_str(), mark(rights & 0x40).c_str(), mark(rights & 0x80).c_str(),
                           password.fromPage, password.toPage)))
            return;
    }
    blank();
}

namespace {

std::string groupTitle(WORD code) {
    // The titles are the data model's texts.
    auto text = [](UINT id) { return model::LoadModelString(id); };
    // The top bit marks a numbered group whose number is the lower 15 bits: 0x8005 fills 5 into
    // text 9055. It is tested first because such codes match no case below.
    if (code & 0x8000) return Formatted(text(9055), code & 0x7FFF);
    switch (code) {
    case 1: return text(9059);
    case 2: return text(9083);
    case 8: return text(9057);
    case 9: return text(9084);
    case 10: return text(9056);
    case 11: return text(9058);
    default: return text(9090);
    }
}

}  // namespace

void Printout::printMacros() {
    if (keepTogether(5, 4)) return;
    if (line(OwnText(IDS_MACROS_TITLE)) || dashes(79) || step()) return;
    const std::vector<MacroGroupPrint> groups = host_.KeyMacros();
    // Remembers whether a group with keys was found, so that the notice at the end appears only
    // when there was none.
    bool any = false;
    for (const MacroGroupPrint& group : groups) {
        if (group.keys.empty()) continue;
        any = true;
        if (keepTogether(4) || line(groupTitle(group.code)) || dashes(79) || step()) return;
        for (const MacroKeyPrint& key : group.keys) {
            for (const auto& [slot, actions] : key.events) {
                // An event without actions is skipped together with its key line, so a key is
                // named only above actions that follow it.
                if (actions.empty()) continue;
                // Slot 1 is the press; any other slot is printed as the release.
                const std::string state = OwnText(slot == 1 ? IDS_STATE_PRESSED : IDS_STATE_RELEASED);
                if (line(FormattedOwn(IDS_PANEL_KEY, key.name.c_str(), state.c_str()))) return;
                for (const std::string& action : actions)
                    if (line("        " + action)) return;
            }
            if (step()) return;
        }
        if (step()) return;
    }
    // Nothing follows this line, so its stop result is not needed.
    if (!any) line(OwnText(IDS_NO_MACROS));
}

}  // namespace printout
