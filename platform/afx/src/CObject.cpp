/*
 * Provides run-time class information: descriptors linked by base pointers, and a process-wide
 * registry to find them by name. A ClassRegistration object adds its descriptor when constructed
 * and takes it out when destroyed. Lookups and changes hold the registry's mutex. IsKindOf and
 * IsSerializable ask the object for its descriptor and answer from that.
 */
#include "afx/CObject.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "afx/CArchive.h"

// The null base pointer ends the walk in IsDerivedFrom, and the null create function makes
// CreateObject return null.
const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)),
                                             AFX_NOT_SERIAL_SCHEMA, nullptr, nullptr};

namespace {

// The classes of every loaded module, in the order they were registered. It
// is never destroyed, so modules unloaded late in process exit can still
// leave it safely.
struct ClassRegistry {
    std::mutex mutex;
    std::vector<CRuntimeClass*> classes;
};

ClassRegistry& registry() {
    // Created on first use, so registrations that run during static initialisation find it
    // whatever order the source files start in.
    static ClassRegistry* const instance = new ClassRegistry;
    return *instance;
}

} // namespace

namespace afx {

ClassRegistration::ClassRegistration(CRuntimeClass* runtimeClass) : runtimeClass_(runtimeClass) {
    ClassRegistry& classes = registry();
    std::lock_guard lock(classes.mutex);
    classes.classes.push_back(runtimeClass);
}

ClassRegistration::~ClassRegistration() {
    ClassRegistry& classes = registry();
    std::lock_guard lock(classes.mutex);
    const auto found = std::find(classes.classes.begin(), classes.classes.end(), runtimeClass_);
    if (found != classes.classes.end()) classes.classes.erase(found);
}

} // namespace afx

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

// Compares descriptor addresses, not names. A class counts as derived from itself, and a null base
// gives FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* current = this; current != nullptr; current = current->m_pBaseClass) {
        if (current == base) return TRUE;
    }
    return FALSE;
}

// If two classes share a name, the one registered first wins. The lock ends on return, so the
// pointer is usable only while its descriptor still exists.
CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
    if (className == nullptr) return nullptr;
    ClassRegistry& classes = registry();
    std::lock_guard lock(classes.mutex);
    for (CRuntimeClass* runtimeClass : classes.classes) {
        if (std::strcmp(runtimeClass->m_lpszClassName, className) == 0) return runtimeClass;
    }
    return nullptr;
}

// Null can mean an unknown name or a class without a create function.
CObject* CRuntimeClass::CreateObject(LPCSTR className) {
    const CRuntimeClass* runtimeClass = FromName(className);
    return runtimeClass != nullptr ? runtimeClass->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsSerializable() const {
    return GetRuntimeClass()->m_wSchema != AFX_NOT_SERIAL_SCHEMA;
}

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}
