// The family's reference page: the framework's page with the address member
// kept, no node list, and the reports of command and clock areas as the
// page is left.
#include "AsiaFamily.h"

namespace plc::asia {

void SetAsiaPage(DriverDescription& d, const Member& member) {
    PageVariants& page = d.variants.page;
    page.form = PageForm::AddressOnly;
    page.baseSign = BaseSignRule::OnChange;
    // The member's bytes and the two after them; the page clears bytes 12 to 21.
    page.keptAddressBytes = 12;
    page.maxBitItems = member.maxBitItems;
    page.refreshesAtStart = true;
    bool commands = false, clockAreas = false;
    for (std::size_t area = 1; area < member.areas.size(); ++area) {
        commands = commands || member.areas[area].command;
        clockAreas = clockAreas || member.areas[area].use == AreaUse::ClockRom;
    }
    if (commands || clockAreas) page.areaReport = AreaReport::OnLeave;
    page.marksAreaOnLeave = clockAreas;
}

}  // namespace plc::asia
