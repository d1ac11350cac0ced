#include "CommandDispatch.h"

#include <map>

namespace {

std::map<int, CommandStarter>& starters() {
    static std::map<int, CommandStarter> table;
    return table;
}

}  // namespace

void RegisterCommandStarter(int command, CommandStarter starter) {
    if (starter) starters()[command] = std::move(starter);
    else starters().erase(command);
}

const CommandStarter* FindCommandStarter(int command) {
    const auto found = starters().find(command);
    return found == starters().end() ? BuiltInCommandStarter(command) : &found->second;
}

// The recipe commands are there from the start.
#include "RecipeCommands.h"

namespace {

[[maybe_unused]] const bool recipeCommandsRegistered = (RegisterRecipeCommands(), true);

}  // namespace
