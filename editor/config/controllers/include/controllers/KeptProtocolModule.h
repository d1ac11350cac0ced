// The plug-in of the open project's first protocol, loaded once and kept
// while the project is open. Driver objects borrow it (MECPlcDriver::
// SetDriver) and never unload it; the transfer workers read it from their
// threads, so every access goes through the lock.
#pragma once

#include <mutex>
#include <string>

#include "pavimocontrollers_export.h"
#include "win32/types.h"

namespace controllers {

class PAVIMOCONTROLLERS_EXPORT KeptProtocolModule {
public:
    HMODULE Get() const;
    // Keeps `module`; the previously kept one is freed unless it is the same.
    void Keep(HMODULE module);
    // Frees the kept module; none is kept afterwards.
    void Release();
    // Puts `module` in place without freeing the previous one, which the
    // caller gets back.
    HMODULE Exchange(HMODULE module);

    // The bare file name of the module last kept ("P32MPLC089.DLL"), which
    // the project's closing writes back as the next new project's plug-in;
    // at most 47 characters are kept.
    std::string FileName() const;
    void SetFileName(const std::string& name);

private:
    mutable std::mutex mutex_;
    HMODULE module_ = nullptr;
    std::string fileName_;
};

PAVIMOCONTROLLERS_EXPORT KeptProtocolModule& KeptFirstProtocolModule();

}  // namespace controllers
