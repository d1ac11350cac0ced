// Where a panel command may stand: the rules that the commands' IsAllowedIn
// share, over the macro context (0 the keys of all pages, 1 to 32811 a page,
// else a special screen's menu command) and the key event type (8: power up;
// -1 when a whole key is pasted, which meets no event condition).
#pragma once

namespace model {

enum class CommandRule {
    A,  // pages
    B,  // pages, or power-up
    C,  // pages and the Data Entry Screen, or power-up
    D,  // pages, power-up, or the Event Page
    E,  // pages and the Data Entry Screen, power-up, or the Alarm Page
    F,  // the Data Entry Screen only
    G,  // Command Menu, Time & Date, Alarm Page or Event Page
    H,  // the Alarm Page only
    I,  // the Command Menu only
    J,  // the Event Page only
    K,  // Time & Date only
    Any
};

bool IsPageContext(int context);
// The System screen's power-up macro: context 32814 with event type 8.
bool IsPowerUp(int context, int eventType);
bool IsAllowedByRule(CommandRule rule, int context, int eventType);

}  // namespace model
