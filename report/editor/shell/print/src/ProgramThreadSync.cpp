/*
 * Keeps one lock flag in a function-local static; creating again replaces it, and the getter gives
 * null before creation or after destruction.
 */
#include "reportprinting/ProgramThreadSync.h"

#include <memory>

namespace {

std::unique_ptr<CThreadSync>& programInstance() {
    static std::unique_ptr<CThreadSync> instance;
    return instance;
}

}  // namespace

CThreadSync* GetProgramThreadSync() { return programInstance().get(); }

void CreateProgramThreadSync() { programInstance() = std::make_unique<CThreadSync>(false); }

void DestroyProgramThreadSync() { programInstance().reset(); }
