/*
 * Converts projects between language forms through a library loaded on demand, and keeps the
 * shared current and second language indexes in step when languages are inserted or removed.
 */
#include "modelservices/LanguageHost.h"

#include "win32/module.h"

namespace model {
namespace {

LanguageHost defaultHost;
LanguageHost* currentHost = nullptr;
LanguageGlobals globals;

using ConvertProc = BOOL (*)(sPROJECT*);

// The utility library is bound at run time, so that the model does not load
// its window code with it.
bool CallUtility(const char* exportName, sPROJECT& project) {
    // The static runs the load once; a failed load is remembered too, so later calls return false
    // without another try.
    static HMODULE utility = LoadLibrary("P32PAVUTIL1.dll");
    if (!utility) return false;
    auto proc = reinterpret_cast<ConvertProc>(GetProcAddress(utility, exportName));
    return proc && proc(&project);
}

}  // namespace

bool LanguageHost::DefaultToMultiLang(sPROJECT& project) { return CallUtility("DefaultToMultiLang", project); }
bool LanguageHost::MultiLangToDefault(sPROJECT& project) { return CallUtility("MultiLangToDefault", project); }

LanguageHost& CurrentLanguageHost() { return currentHost ? *currentHost : defaultHost; }
void SetCurrentLanguageHost(LanguageHost* host) { currentHost = host; }

LanguageGlobals& CurrentLanguageGlobals() { return globals; }

// Only indexes above the deleted one move: after deleting 1, 2 becomes 1 while 1 stays.
void ShiftLanguageGlobalsDown(int deletedIndex) {
    if (globals.current > deletedIndex) --globals.current;
    if (globals.second > deletedIndex) --globals.second;
}

// An index equal to the inserted one moves as well, since its language was pushed up: inserting at
// 1 turns 1 into 2.
void ShiftLanguageGlobalsUp(int insertedIndex) {
    if (globals.current >= insertedIndex) ++globals.current;
    if (globals.second >= insertedIndex) ++globals.second;
}

}  // namespace model
