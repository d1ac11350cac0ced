// Commands that name a page object by its object id: display it (161), hide
// it (162) and start data entry on the field object with that id (175).
// Record: length 4, DWORD object id at parameter offset 0.
#pragma once

#include "model/macros/PrimitiveData.h"
#include "pavimomodel_export.h"

// Display and hide: also the macro context being edited, which the macro
// editor hands in before each edit to tell the dialog whose objects to list.
class PAVIMOMODEL_EXPORT CPrimitiveObjectVisibility : public CPrimitiveData {
    DECLARE_DYNAMIC(CPrimitiveObjectVisibility)

public:
    void CopyFrom(const CPrimitiveData& source) override;
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    // Invalid unless the panel model supports object ids on pixel graphics.
    BOOL CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC* display) override;
    std::string GetDescription() const override;
    BOOL HasParameters() const override { return TRUE; }
    // Allowed only where the context's page or special screen holds a
    // non-group object with the command's id.
    BOOL IsAllowedIn(int context, int eventType) const override;
    BOOL OnObjectDeleted(DWORD objectId) override;

    DWORD GetObjectId() const { return objectId_; }
    void SetObjectId(DWORD id) { objectId_ = id; }
    LONG GetOwnerPage() const { return ownerPage_; }
    void SetOwnerPage(LONG context) { ownerPage_ = context; }

private:
    DWORD objectId_ = 0;
    LONG ownerPage_ = 0;
};

class CPrimitiveDisplayObject : public CPrimitiveObjectVisibility {
    DECLARE_DYNCREATE(CPrimitiveDisplayObject)

public:
    CPrimitiveDisplayObject();
};

class CPrimitiveHideObject : public CPrimitiveObjectVisibility {
    DECLARE_DYNCREATE(CPrimitiveHideObject)

public:
    CPrimitiveHideObject();
};

class CPrimitivePositionOnObject : public CPrimitiveData {
    DECLARE_DYNCREATE(CPrimitivePositionOnObject)

public:
    CPrimitivePositionOnObject();
    void CopyFrom(const CPrimitiveData& source) override;
    void LoadAction(const sACTION* record) override;
    void StoreAction(sACTION* record) const override;
    BOOL EditParameters(BOOL isNew, HWND parent) override;
    // Invalid when the panel model cannot select a field by object id.
    BOOL CheckPanelCapabilities(model::PavimoDocServices* document, const sDISPLAYREC* display) override;
    std::string GetDescription() const override;
    BOOL HasParameters() const override { return TRUE; }
    BOOL IsAllowedIn(int context, int eventType) const override;
    BOOL OnObjectDeleted(DWORD objectId) override;

    DWORD GetObjectId() const { return objectId_; }
    void SetObjectId(DWORD id) { objectId_ = id; }

private:
    DWORD objectId_ = 0;
};
