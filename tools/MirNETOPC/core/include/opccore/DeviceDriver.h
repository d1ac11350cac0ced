#pragma once
#include "mirnetopccore_export.h"
// A device's controller plug-in: the loaded module, the device's controller
// setup with its node table, and the reference new tags start from.

#include <opccore/MirakTag.h>

#include <afx/CObject.h>
#include <afx/CString.h>
#include <uPLCSETUP.h>
#include <win32/module.h>

class CDeviceDriver;

// Runs the plug-in's controller setup dialog on the driver's setup, which
// takes the result only when the user confirms. The dialog lives on the
// window layer and the driver manager: the server registers it when it loads.
using ControllerSetupDialogProc = BOOL (*)(CDeviceDriver& driver);
MIRNETOPCCORE_EXPORT void SetControllerSetupDialog(ControllerSetupDialogProc dialog);

class MIRNETOPCCORE_EXPORT CDeviceDriver : public CObject {
public:
    // Loads "P32Mplc%03ld.dll" for the number.
    explicit CDeviceDriver(long number);
    explicit CDeviceDriver(const CString& dllName);
    ~CDeviceDriver() override;
    CDeviceDriver(const CDeviceDriver&) = delete;
    CDeviceDriver& operator=(const CDeviceDriver&) = delete;

    void Serialize(CArchive& ar) override;

    // A plug-in is named by its bare file name; anything with a folder in it
    // would load a module from wherever the configuration points.
    static bool IsBarePluginName(const CString& name);

    // Edits the reference's controller address in the plug-in's field dialog
    // and converts it for the panel; quiet converts it again from its field
    // record without showing anything. 1 when the reference changed, 0 when
    // the user cancelled or there is no plug-in.
    int EditTagAddress(CMirakTag& reference, BOOL quiet);

    // The plug-in's controller setup dialog; 1 when the user confirmed it and
    // the setup took its result, 0 otherwise (also without a plug-in).
    int RunSetupDialog();

    DWORD m_PlcType = 0;
    HINSTANCE m_Instance = nullptr;
    HMODULE m_Module = nullptr;
    uPLCSETUP m_Setup{};
    CString m_DllName;
    LONG m_DriverNumber = 0;
    CString m_DriverName;
    CMirakTag m_TagTemplate;
    BOOL m_DefaultsPending = TRUE;

private:
    // The node-list word as the file had it (0 for a list made here).
    HGLOBAL m_FileNodeList = 0;

    void Load();
    void LoadModule();
    void InitDefaults();
};
