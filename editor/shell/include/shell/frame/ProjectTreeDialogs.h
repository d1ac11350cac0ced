// The dialogs the project tree opens that belong to other parts of the
// editor (the alarm block dialog for one). Each is a function the program
// installs; until one is, the request ends as that dialog's Cancel does.
#pragma once

#include <functional>

#include "pavimoshell_export.h"

class CAlarmBlock;
class CAlarmData;
class CPlc2PlcJob;
class CTransferPlcData;
class CMacroKeyDataVector;
class CPrimitiveDataVector;
class CPrimitiveData;
class CWnd;

struct PAVIMOSHELL_EXPORT ProjectTreeDialogs {
    // Fills a new block with the project's defaults (the alarm settings
    // brought up to date, the eight block defaults, 256 empty records,
    // one-second polling).
    std::function<void(CAlarmBlock& block, CAlarmData& alarms)> prepareNewBlock = [](CAlarmBlock&, CAlarmData&) {};
    // The block dialog for block `number`; true on OK.
    std::function<bool(CAlarmBlock& block, int number, bool isNew)> editBlock = [](CAlarmBlock&, int, bool) {
        return false;
    };
    // The transfer job dialog on a job (a new one, or a copy to edit); true on OK.
    std::function<bool(CPlc2PlcJob& job, bool isNew, CWnd* parent)> editJob = [](CPlc2PlcJob&, bool, CWnd*) {
        return false;
    };
    // The data transfer properties on the document's job data; true on OK.
    std::function<bool(CTransferPlcData& jobs, CWnd* parent)> transferProperties = [](CTransferPlcData&, CWnd*) {
        return false;
    };
    // The alarm property sheet on a copy of the alarm data; true on OK.
    std::function<bool(CAlarmData& copy, CWnd* parent)> alarmProperties = [](CAlarmData&, CWnd*) { return false; };
    // The key configuration dialog on a copy of a key list; true on OK.
    std::function<bool(CMacroKeyDataVector& copy, CWnd* parent)> configureKeys;
    // The macro editor on a copy of a macro list; true on OK.
    std::function<bool(CPrimitiveDataVector& copy, int listKind, int page, int keyCode, int eventType, CWnd* parent)>
        editMacroList;
    // A primitive's own parameter dialog; true on OK.
    std::function<bool(CPrimitiveData& primitive, CWnd* parent)> editPrimitive;
    ProjectTreeDialogs();
};

ProjectTreeDialogs& CurrentProjectTreeDialogs();
// Installs the dialogs; the ones installed before.
PAVIMOSHELL_EXPORT ProjectTreeDialogs SetProjectTreeDialogs(ProjectTreeDialogs dialogs);
