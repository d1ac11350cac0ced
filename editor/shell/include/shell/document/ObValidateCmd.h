// "Validate Project Data": the project's objects checked and repaired, with
// an optional backup copy saved first, the report appended to
// "ProjectFix.log" in the project folder and the outcome told to the user.
// The repairs cannot be undone; the backup copy is the way back.
#pragma once

#include <memory>
#include <string>

#include "pageview/commands/PavCmd.h"

class CPavimoDoc;
class ValidationDrivers;

#define PAVCMD_VALIDATE_PROJECT 356

class CObValidateCmd : public CPavCmd {
public:
    // `drivers`: the plug-in access of the checks (null: the project's
    // plug-ins through the controller manager).
    explicit CObValidateCmd(CPavimoDoc* document, std::unique_ptr<ValidationDrivers> drivers = nullptr);
    ~CObValidateCmd() override;
    UINT GetTypeID() const override { return PAVCMD_VALIDATE_PROJECT; }
    // 1 when nothing was found, 0 when the project was repaired (or the
    // report could not be written).
    int Execute() override;
    int Unexecute() override { return 0; }

private:
    void offerBackup();
    // 1, 0, or -1 when the log could not be opened.
    int validate(const std::string& logPath);

    CPavimoDoc* m_pDoc;
    std::unique_ptr<ValidationDrivers> m_pDrivers;
};
