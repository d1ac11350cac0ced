#pragma once
// The component category manager: categories with a text per locale under
// "Component Categories", and the classes that implement them under each
// class's "Implemented Categories" key, in HKEY_CLASSES_ROOT.

#include <com/objbase.h>

#include "platform_com_export.h"

extern "C" PLATFORM_COM_EXPORT const CLSID CLSID_StdComponentCategoriesMgr;
extern "C" PLATFORM_COM_EXPORT const IID IID_ICatRegister;

struct CATEGORYINFO {
    CATID catid;
    LCID lcid;
    OLECHAR szDescription[128];
};

struct ICatRegister : IUnknown {
    virtual HRESULT RegisterCategories(ULONG cCategories, CATEGORYINFO* rgCategoryInfo) = 0;
    virtual HRESULT UnRegisterCategories(ULONG cCategories, CATID* rgcatid) = 0;
    virtual HRESULT RegisterClassImplCategories(REFCLSID rclsid, ULONG cCategories, CATID* rgcatid) = 0;
    virtual HRESULT UnRegisterClassImplCategories(REFCLSID rclsid, ULONG cCategories, CATID* rgcatid) = 0;
    virtual HRESULT RegisterClassReqCategories(REFCLSID rclsid, ULONG cCategories, CATID* rgcatid) = 0;
    virtual HRESULT UnRegisterClassReqCategories(REFCLSID rclsid, ULONG cCategories, CATID* rgcatid) = 0;

protected:
    ~ICatRegister() = default;
};
