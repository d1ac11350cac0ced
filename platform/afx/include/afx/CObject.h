// CObject and run-time class information: class names, schema numbers,
// creation by class name and the "is derived from" test that archives use to
// check what they read.
//
// Every class implemented with IMPLEMENT_DYNAMIC, IMPLEMENT_DYNCREATE or
// IMPLEMENT_SERIAL enters one process-wide registry from a static initializer
// and leaves it when its module is unloaded, so CRuntimeClass::FromName finds
// the classes of every loaded module.
#pragma once

#include "win32/types.h"
#include "platform_afx_export.h"

class CObject;
class CArchive;
class CDumpContext;

// Marks a schema in IMPLEMENT_SERIAL as one that reads older schemas itself
// (through CArchive::GetObjectSchema) instead of refusing them.
#define VERSIONABLE_SCHEMA (0x80000000u)

// Schema of classes that cannot be stored in an archive.
#define AFX_NOT_SERIAL_SCHEMA (0xFFFFu)

struct PLATFORM_AFX_EXPORT CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    // A new object of this class, or null when the class has no creation function.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;

    // The registered class of that name (exact, case-sensitive), or null.
    static CRuntimeClass* FromName(LPCSTR className);
    static CObject* CreateObject(LPCSTR className);

    // The class reference of an archive: WORD schema, WORD name length, name bytes.
    void Store(CArchive& ar) const;
    // Reads a class reference and its stored schema; null when no loaded
    // module registered a class of that name.
    static CRuntimeClass* Load(CArchive& ar, UINT* schema);
};

namespace afx {

// Enters a class into the process-wide registry for as long as it lives.
class PLATFORM_AFX_EXPORT ClassRegistration {
public:
    explicit ClassRegistration(CRuntimeClass* runtimeClass);
    ~ClassRegistration();
    ClassRegistration(const ClassRegistration&) = delete;
    ClassRegistration& operator=(const ClassRegistration&) = delete;

private:
    CRuntimeClass* runtimeClass_;
};

} // namespace afx

class PLATFORM_AFX_EXPORT CObject {
public:
    virtual ~CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}
    virtual void Dump(CDumpContext&) const {}

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name)                 \
public:                                             \
    static const CRuntimeClass class##class_name;   \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)  \
    DECLARE_DYNCREATE(class_name)   \
    friend CArchive& operator>>(CArchive& ar, class_name*& object);

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                 \
    const CRuntimeClass class_name::class##class_name = {                                      \
        #class_name, static_cast<int>(sizeof(class_name)), (schema), (create),                 \
        RUNTIME_CLASS(base_class_name)};                                                       \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }   \
    static const afx::ClassRegistration afxRegistration##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, AFX_NOT_SERIAL_SCHEMA, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                         \
    CObject* class_name::CreateObject() { return new class_name; }               \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, AFX_NOT_SERIAL_SCHEMA, \
                               class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                               \
    CObject* class_name::CreateObject() { return new class_name; }                          \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, (schema), class_name::CreateObject) \
    CArchive& operator>>(CArchive& ar, class_name*& object) {                               \
        object = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));        \
        return ar;                                                                          \
    }
