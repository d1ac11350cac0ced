// The project data validation: the objects of an open project checked
// against a fixed list of rules (duplicate object numbers, empty texts,
// field numeric bases, alarm colours, field limits and data formats, index
// fields, fixed-font touch cells, extra addresses, field precision), each
// rule repairing what it can and writing its section of the report into
// "ProjectFix.log". Most repairs ask the controller plug-in of the field's
// protocol; that access is a small interface so a test can stand in for it.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "pavimoshell_export.h"
#include "win32/types.h"

class CDocumentChunks;
class CFieldRec;
struct tagFIELDREC;

// What the checks ask the plug-in of a field's protocol. Each call loads the
// plug-in with the protocol's setup and frees it again; a field no plug-in
// serves is left as it is (false).
class ValidationDrivers {
public:
    virtual ~ValidationDrivers() = default;
    // The plug-in corrects the numeric base in the field record.
    virtual bool FixNumericBase(CFieldRec& field) = 0;
    // The plug-in brings the limits into the range of the field's format and
    // address; true when it answered.
    virtual bool ValidateLimits(CFieldRec& field, DWORD& minimum, DWORD& maximum) = 0;
    // When the plug-in refuses the field's address with the data format of
    // that address, it resets the field's data format: true then.
    virtual bool ResetInvalidDataFormat(CFieldRec& field) = 0;
    // For a field of an S-Bus plug-in: the plug-in corrects the second
    // element of the extra address; true when it had to change something.
    virtual bool FixExtraAddressElement2(CFieldRec& field) = 0;
};

// The plug-ins of the project's protocols, loaded through the controller
// manager.
PAVIMOSHELL_EXPORT std::unique_ptr<ValidationDrivers> MakePluginValidationDrivers();

// The log file in the project folder: `folder` followed by the name.
std::string ProjectFixLogPath(const std::string& folder);
inline constexpr const char* kProjectFixLogName = "ProjectFix.log";

// One run of the checks over the document's chunks, appending its report to
// the log.
class PAVIMOSHELL_EXPORT CProjectValidation {
public:
    CProjectValidation(CDocumentChunks& chunks, ValidationDrivers& drivers) : chunks_(chunks), drivers_(drivers) {}

    // Appends the report for the project `projectName` to the log at
    // `logPath`. 1 when no check found anything, 0 when one did; -1 when the
    // log could not be opened (then no check runs).
    int Run(const std::string& logPath, const std::string& projectName);

    // The checks, each writing its section; true when it found something.
    bool CheckDuplicateNumbers();
    bool CheckEmptyTexts();
    bool CheckNumericBases();
    bool CheckAlarmColours();
    bool CheckLimitsAndScaling();
    bool CheckDataFormats();
    bool CheckIndexFields();
    bool CheckFixedFontTouchCells();
    bool CheckExtraAddressElement2();
    bool CheckPrecision();

private:
    void heading(UINT stringId);
    void line(UINT stringId, ...);
    void none();
    void pageLine(int pageNumber);
    // "   Page No" and the field's position one-based.
    void fieldLine(int pageNumber, const tagFIELDREC& record);

    CDocumentChunks& chunks_;
    ValidationDrivers& drivers_;
    std::FILE* log_ = nullptr;
};
