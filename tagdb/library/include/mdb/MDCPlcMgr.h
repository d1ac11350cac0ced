// The controller driver of a dictionary: loads the controller plug-in that a
// dictionary names, prepares a default controller setup for its model and
// forwards address and data-format conversions to the plug-in.
#pragma once

#include "mdb_export.h"
#include "afx/CObject.h"
#include "afxui/CCmdTarget.h"
#include "afx/CString.h"
#include "_tagDEFIELD.h"
#include "sTARGSETUP.h"
#include "tagFIELDREC.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

class MECPlcDriver;

class MDB_EXPORT MDCPlcMgr : public CCmdTarget {
    DECLARE_DYNCREATE(MDCPlcMgr)
public:
    MDCPlcMgr();
    ~MDCPlcMgr() override;

    // Wraps a module loaded elsewhere; it is never released here.
    int LoadDriver(HMODULE module);
    // Loads a controller plug-in by its plain file name ("P32MPLC030.dll")
    // from the program folder. A name with a folder or of another kind of
    // file is refused like a missing one: the name comes from a database
    // file. 0 (with a message, not for an empty name) when it cannot load.
    int LoadDriver(CString fileName);
    // Whether LoadDriver takes the name: a controller plug-in's plain file
    // name; and whether such a plug-in lies in the program folder.
    static bool IsDriverFileName(const CString& fileName);
    static bool IsDriverInstalled(const CString& fileName);
    int HasValidDriver() { return m_pDriver != nullptr ? 1 : 0; }
    MECPlcDriver* GetDriver() { return m_pDriver; }

    void InitPLCDriver(uPLCADR* address, int model);
    int GetLogicalAddress(CString& text, uPLCADR* address);
    int SetTagAndDataFormat(CString text, unsigned short dataFormat, uPLCADR* address);
    int GetDataFormat(unsigned short& dataFormat, uPLCADR* address);
    int GetDataFormatIdFromString(unsigned short& dataFormat, CString name);
    int GetDataFormatStringFromId(unsigned short dataFormat, CString& name);
    int GetPreferredDataFormat(unsigned short& dataFormat, uPLCADR* address);
    int IsASCIIDataFormat(uPLCADR* address);
    int IsValidAddressAndDataFormat(uPLCADR* address, unsigned short dataFormat);
    long GetModelIDandNameArrays(uPLCSETUP* setup, int* ids, char* names);
    long GetModelIDandNameArraysDirect(uPLCSETUP* setup, int* ids, char* names);
    int GetPlcSetup(uPLCSETUP* setup);

protected:
    void RemoveCurrentLibrary();
    bool hasDriver() const;
    uPLCSETUP* controllerSetup() { return reinterpret_cast<uPLCSETUP*>(m_pTargSetup->plcSetup); }

    CString m_strLibName;
    BOOL m_bLoadedHere = FALSE;
    MECPlcDriver* m_pDriver = nullptr;
    // The records that the plug-in receives live in blocks with virtual
    // addresses, because the field-page context points to them.
    tagFIELDREC* m_pFieldRec = nullptr;
    _tagDEFIELD* m_pDeField = nullptr;
    sTARGSETUP* m_pTargSetup = nullptr;

private:
    HMODULE m_hLoaded = nullptr;
    VADDR m_recordBlock = 0;

    DECLARE_MESSAGE_MAP()
};
