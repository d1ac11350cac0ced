/*
 * Exercises the COM layer inside one process: GUID text, the table of class objects, the category
 * manager and registry scripts. The registry tests write through the layer and then look under
 * HKEY_CLASSES_ROOT with readString and keyExists, so they check what was stored as well as the
 * status returned. The class object tests register a CountingFactory that lives on the stack and
 * read its reference count to see whether the table holds it.
 */
#include <com/comcat.h>
#include <com/objbase.h>
#include <com/ocidl.h>
#include <com/registrar.h>

#include <win32/registry.h>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>

namespace {

const CLSID kTestClass{0x12345678, 0x1111, 0x2222, {0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA}};

// Without a name this reads the key's default value. A missing key and a missing value both give
// nullopt. The buffer starts zeroed, so a text shorter than it ends properly even when stored
// without its terminator.
std::optional<std::string> readString(const std::string& path, const char* name = nullptr) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    char buffer[512] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LONG rc = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return std::nullopt;
    return std::string(buffer);
}

// Opens the key and reads nothing, so a key without values counts as present.
bool keyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

TEST(GuidText, RoundTripsAndRefusesMalformedText) {
    EXPECT_EQ(com::guidText(kTestClass), "{12345678-1111-2222-3344-5566778899AA}");
    GUID parsed{};
    ASSERT_TRUE(com::parseGuid("{12345678-1111-2222-3344-5566778899aa}", &parsed));
    EXPECT_EQ(parsed, kTestClass);
    // The third text has the 38 characters of the braced form but no braces, so a check of the
    // length alone would let it through. The fourth has a plus where the last dash belongs, the
    // fifth a G among the hex digits.
    for (const char* bad : {"", "{12345678-1111-2222-3344-5566778899AA", "12345678-1111-2222-3344-5566778899AAxx",
                            "{12345678-1111-2222-3344+5566778899AA}", "{1234567G-1111-2222-3344-5566778899AA}"})
        EXPECT_FALSE(com::parseGuid(bad, &parsed)) << bad;
}

// Starts with the test's own reference and never deletes itself, because it lives on the test's
// stack.
struct CountingFactory final : IClassFactory {
    std::atomic<ULONG> refs{1};
    int created = 0;
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT CreateInstance(IUnknown*, REFIID riid, void** ppv) override {
        ++created;
        // The instance handed out is the factory itself, so a created object also counts in refs
        // until it is released.
        return QueryInterface(riid, ppv);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

TEST(ClassObjects, RegisteredObjectIsFoundUntilRevokedAndHeldMeanwhile) {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    // The refused call adds no initialisation, so the single CoUninitialize at the end balances
    // the first one.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
    CountingFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kTestClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    EXPECT_NE(cookie, 0u);
    // One reference is the test's, the other the registration's.
    EXPECT_EQ(factory.refs, 2u);

    IUnknown* made = nullptr;
    EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, reinterpret_cast<void**>(&made)),
              S_OK);
    EXPECT_EQ(factory.created, 1);
    made->Release();
    // Only the contexts it was registered for find it.
    EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&made)),
              REGDB_E_CLASSNOTREG);
    // The pointer still held the address released above, so null here shows that the failed call
    // cleared it.
    EXPECT_EQ(made, nullptr);

    // Revoking must come before the factory leaves scope, since the table holds a pointer to it.
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(factory.refs, 1u);
    EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
    EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&made)),
              REGDB_E_CLASSNOTREG);
    CoUninitialize();
}

TEST(ClassObjects, RegisteringNeedsAnInitialisedThread) {
    CountingFactory factory;
    // Starts at 7 so that the 0 expected below must have been written by the failing call.
    DWORD cookie = 7;
    EXPECT_EQ(CoRegisterClassObject(kTestClass, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(factory.refs, 1u);
}

TEST(CategoryManager, WritesDescriptionAndMembershipAndRemovesOnlyTheMembership) {
    const CATID category{0xAAAA0001, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
    ICatRegister* manager = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                               reinterpret_cast<void**>(&manager)),
              S_OK);
    CATEGORYINFO info{category, 0x409, {}};
    const std::u16string text = u"Test Servers";
    // The copy brings no terminator; the empty braces in the initialiser zeroed the array, which
    // supplies it.
    std::copy(text.begin(), text.end(), info.szDescription);
    ASSERT_EQ(manager->RegisterCategories(1, &info), S_OK);
    CATID ids[] = {category};
    ASSERT_EQ(manager->RegisterClassImplCategories(kTestClass, 1, ids), S_OK);

    const std::string member = "CLSID\\" + com::guidText(kTestClass) + "\\Implemented Categories";
    // The locale 0x409 names the value by its hex digits, "409", and the UTF-16 description reads
    // back as narrow text.
    EXPECT_EQ(readString("Component Categories\\" + com::guidText(category), "409"), "Test Servers");
    EXPECT_TRUE(keyExists(member + "\\" + com::guidText(category)));

    ASSERT_EQ(manager->UnRegisterClassImplCategories(kTestClass, 1, ids), S_OK);
    // The class was in one category only, so removing it takes the whole "Implemented Categories"
    // key along, not just the category's subkey.
    EXPECT_FALSE(keyExists(member));
    EXPECT_EQ(readString("Component Categories\\" + com::guidText(category), "409"), "Test Servers");
    manager->Release();
}

// Braces nest subkeys, "= s" sets a key's default text, and val sets a named value, with d for a
// number. NoRemove keeps CLSID when the script is unregistered, as other classes live under it;
// ForceRemove empties the class key before it is written.
const char* kScript = R"(HKCR
{
    Test.Thing.1 = s 'Thing'
    {
        CLSID = s '{12345678-1111-2222-3344-5566778899AA}'
    }
    NoRemove CLSID
    {
        ForceRemove {12345678-1111-2222-3344-5566778899AA} = s 'Thing'
        {
            LocalServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'both'
                val Count = d '12'
            }
        }
    }
})";

TEST(Registrar, RegistersReplacesAndRemovesAsTheFlagsSay) {
    const std::string classKey = "CLSID\\{12345678-1111-2222-3344-5566778899AA}";
    // The apostrophe would end a quoted text in the script; registrarQuoted prepares the path so
    // that it reads back unchanged.
    const std::string path = "/opt/it's here/server";
    // The table says Module and the script %MODULE%, so the lookup has to ignore case.
    const com::RegistrarReplacements table{{"Module", com::registrarQuoted(path)}};

    ASSERT_EQ(com::applyRegistryScript(kScript, table, true), S_OK);
    // A stale subkey under a ForceRemove key disappears on the next registration.
    HKEY stale = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, (classKey + "\\Stale").c_str(), &stale), ERROR_SUCCESS);
    RegCloseKey(stale);
    ASSERT_EQ(com::applyRegistryScript(kScript, table, true), S_OK);

    EXPECT_EQ(readString("Test.Thing.1"), "Thing");
    EXPECT_EQ(readString("Test.Thing.1\\CLSID"), "{12345678-1111-2222-3344-5566778899AA}");
    EXPECT_EQ(readString(classKey + "\\LocalServer32"), path);
    EXPECT_EQ(readString(classKey + "\\LocalServer32", "ThreadingModel"), "both");
    EXPECT_FALSE(keyExists(classKey + "\\Stale"));

    // With false the same script unregisters: its keys go with their subkeys, except the one
    // marked NoRemove.
    ASSERT_EQ(com::applyRegistryScript(kScript, table, false), S_OK);
    EXPECT_FALSE(keyExists("Test.Thing.1"));
    EXPECT_FALSE(keyExists(classKey));
    EXPECT_TRUE(keyExists("CLSID"));
}

// Several scripts name a valid Broken.Key before the mistake, so a script applied while it is
// being parsed would leave that key behind.
TEST(Registrar, MalformedScriptsWriteNothing) {
    const struct {
        const char* label;
        const char* script;
    } cases[] = {
        {"unknown root", "HKXX { A = s 'x' }"},
        {"unclosed block", "HKCR { Broken.Key = s 'x' {"},
        {"unterminated text", "HKCR { Broken.Key = s 'x }"},
        {"unknown replacement", "HKCR { Broken.Key = s '%NOPE%' }"},
        {"bad number", "HKCR { Broken.Key { val N = d 'ten' } }"},
        {"path in a key name", "HKCR { Broken.Key\\Sub = s 'x' }"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(com::applyRegistryScript(c.script, {}, true), E_FAIL) << c.label;
        EXPECT_FALSE(keyExists("Broken.Key")) << c.label;
    }
}

}  // namespace
