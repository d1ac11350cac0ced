#include "model/macros/CommandRules.h"

#include "model/macros/MacroKeyData.h"
#include "model/macros/PrimitiveData.h"

namespace model {

bool IsPageContext(int context) { return context < MACRO_CONTEXT_DATA_ENTRY; }

bool IsPowerUp(int context, int eventType) {
    return context == MACRO_CONTEXT_SYSTEM && eventType == KEY_EVENT_POWER_UP;
}

bool IsAllowedByRule(CommandRule rule, int context, int eventType) {
    const bool pages = IsPageContext(context);
    const bool pagesOrDataEntry = context <= MACRO_CONTEXT_DATA_ENTRY;
    const bool powerUp = IsPowerUp(context, eventType);
    switch (rule) {
        case CommandRule::A: return pages;
        case CommandRule::B: return pages || powerUp;
        case CommandRule::C: return pagesOrDataEntry || powerUp;
        case CommandRule::D: return pages || powerUp || context == MACRO_CONTEXT_EVENT_PAGE;
        case CommandRule::E: return pagesOrDataEntry || powerUp || context == MACRO_CONTEXT_ALARM_PAGE;
        case CommandRule::F: return context == MACRO_CONTEXT_DATA_ENTRY;
        case CommandRule::G:
            return context == MACRO_CONTEXT_COMMAND_MENU || context == MACRO_CONTEXT_TIME_DATE ||
                   context == MACRO_CONTEXT_ALARM_PAGE || context == MACRO_CONTEXT_EVENT_PAGE;
        case CommandRule::H: return context == MACRO_CONTEXT_ALARM_PAGE;
        case CommandRule::I: return context == MACRO_CONTEXT_COMMAND_MENU;
        case CommandRule::J: return context == MACRO_CONTEXT_EVENT_PAGE;
        case CommandRule::K: return context == MACRO_CONTEXT_TIME_DATE;
        case CommandRule::Any: return true;
    }
    return false;
}

}  // namespace model
