#pragma once
#include "mirnetopccore_export.h"
// The field-dialog context in which a controller plug-in edits a tag's
// controller address: the context and everything it points at live in blocks
// of the 32-bit address space, so the plug-in can follow its pointers.

#include <_tagDEFIELD.h>
#include <tagFIELDREC.h>
#include <uPLCSETUP.h>
#include <win32/types.h>

class CDeviceDriver;
class CMirakTag;

class MIRNETOPCCORE_EXPORT CTagAddressContext {
public:
    // Prepares the field-record copy of the reference and the context over it.
    CTagAddressContext(CDeviceDriver& driver, const CMirakTag& reference);
    ~CTagAddressContext();
    CTagAddressContext(const CTagAddressContext&) = delete;
    CTagAddressContext& operator=(const CTagAddressContext&) = delete;

    bool IsValid() const { return Context() && Record() && Setup(); }
    _tagDEFIELD* Context() const;
    // The edited copy of the reference's field record.
    tagFIELDREC* Record() const;
    // The device's setup as the plug-in sees it; written back by Finish.
    uPLCSETUP* Setup() const;
    // Hands what the plug-in wrote into the setup back to the device.
    void Finish();

private:
    CDeviceDriver& m_Driver;
    HGLOBAL m_Context = 0, m_Record = 0, m_WorkArea = 0, m_Rooms = 0, m_Setup = 0;
};

// The window part of the server shows the address sheet over the context:
// IDOK when the user confirmed. Without it nothing can be edited.
using TagAddressSheetProc = INT_PTR (*)(CDeviceDriver& driver, CTagAddressContext& context);
MIRNETOPCCORE_EXPORT void SetTagAddressSheet(TagAddressSheetProc sheet);
