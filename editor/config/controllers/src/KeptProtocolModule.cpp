#include "controllers/KeptProtocolModule.h"

#include "win32/module.h"

namespace controllers {

HMODULE KeptProtocolModule::Get() const {
    std::lock_guard lock(mutex_);
    return module_;
}

void KeptProtocolModule::Keep(HMODULE module) {
    std::lock_guard lock(mutex_);
    if (module_ != nullptr && module_ != module) FreeLibrary(module_);
    module_ = module;
}

void KeptProtocolModule::Release() {
    std::lock_guard lock(mutex_);
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
}

HMODULE KeptProtocolModule::Exchange(HMODULE module) {
    std::lock_guard lock(mutex_);
    HMODULE previous = module_;
    module_ = module;
    return previous;
}

std::string KeptProtocolModule::FileName() const {
    std::lock_guard lock(mutex_);
    return fileName_;
}

void KeptProtocolModule::SetFileName(const std::string& name) {
    std::lock_guard lock(mutex_);
    fileName_ = name;
}

KeptProtocolModule& KeptFirstProtocolModule() {
    static KeptProtocolModule kept;
    return kept;
}

}  // namespace controllers
