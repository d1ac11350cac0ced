// A field's controller address shown as text through a real controller
// plug-in: the field classes reach P32MPLC014 through the driver manager,
// as the editor's controller manager hands it to them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ModelTestSupport.h"
#include "mec/MECPlcDriver.h"
#include "model/fields/FieldKinds.h"
#include "modelservices/FieldHost.h"

namespace {

constexpr WORD kFlagArea = 4;
constexpr BYTE kWordFormat = 3;
constexpr unsigned short kS5PluginCode = 14;

// The field driver over the driver manager with one loaded plug-in.
class ManagedDriver : public model::FieldDriver {
public:
    // A failed load is not reported here. The owner has to ask IsLoaded before using the driver,
    // as PluginHost does.
    explicit ManagedDriver(unsigned short dll) {
        driver_.LoadDriverByDllCode(dll);
        setup_.common.model = 1;
    }
    ~ManagedDriver() override { driver_.FreeDrivers(); }
    bool IsLoaded() const { return driver_.IsValid(); }

    void SetPlcSetup(const uPLCSETUP& setup) override { setup_ = setup; }
    std::string GetLogicalAddress(uPLCADR& address) override {
        // The buffer starts zeroed, so a call that writes nothing gives an empty string and not
        // stray characters.
        char text[260] = {};
        driver_.GetLogicalAddress(text, &setup_, &address);
        return text;
    }
    std::string GetLogicalAddressFull(uPLCADR& address, BYTE option, int option2, int option3) override {
        char text[260] = {};
        driver_.GetLogicalAddress(text, &setup_, &address, option, option2, option3, nullptr);
        return text;
    }
    WORD GetDataFormat(uPLCADR& address) override {
        // Starts at 0, which is what the caller gets if the plug-in leaves the id alone.
        unsigned short id = 0;
        driver_.GetDataFormat(id, &address);
        return id;
    }
    std::string GetDataFormatName(WORD format) override {
        CString name;
        driver_.GetDataFormatStringFromId(format, name);
        return static_cast<const char*>(name);
    }
    bool IsInternalDriver() override { return driver_.IsInternalDriver(); }
    BYTE GetPlcType() override { return driver_.GetPlcType(); }
    void InitPlcDefaults(sTARGSETUP& target, tagFIELDREC& field) override {
        driver_.InitPlcDefaults(&target, &setup_, nullptr, &field, 4);
    }
    void SetFullRange(sDISPFORMAT& format, uPLCADR& address) override {
        driver_.ValidateMaxMin(&format, &format.maximum, &format.minimum, &address, 1, 0);
    }
    void FixNumericBase(tagFIELDREC& field) override { driver_.FixNumericbase(&setup_, &field); }
    WORD GetPreferredDataFormat(uPLCADR& address) override {
        unsigned short id = 0;
        driver_.GetPreferredDataFormat(id, &setup_, &address);
        return id;
    }
    void SetDataFormat(uPLCADR& address, WORD format) override { driver_.SetDataFormat(format, &address); }
    // Accepts every address and format without asking the plug-in, so address validation plays no
    // part in the test's result.
    bool IsValidAddressAndDataFormat(tagFIELDREC&, WORD) override { return true; }

private:
    MECPlcDriver driver_;
    // Passed by address to the plug-in calls that need a setup. SetPlcSetup replaces the whole
    // union, including the model number the constructor wrote.
    uPLCSETUP setup_{};
};

class PluginHost : public model::FieldHost {
public:
    // The protocol is ignored: every field gets the same plug-in. A plug-in that did not load
    // becomes a null driver, so no caller is handed a ManagedDriver without one behind it.
    std::unique_ptr<model::FieldDriver> LoadDriverForProtocol(WORD) override {
        auto driver = std::make_unique<ManagedDriver>(kS5PluginCode);
        if (!driver->IsLoaded()) return nullptr;
        return driver;
    }
    bool TagsInUse() const override { return true; }
    // Number 1 is the one tag with a name; every other number gives an empty string.
    std::string TagName(int number) const override { return number == 1 ? "Level" : std::string{}; }
};

}  // namespace

TEST(FieldAddressThroughPlugin, TheFieldShowsThePluginsAddressSyntaxOrItsTag) {
    ModelEnvironment env;
    PluginHost host;
    // The host is a local object registered by address, so the registration has to be withdrawn
    // before the test returns.
    model::SetCurrentFieldHost(&host);
    CNumericField field;
    field.Init();
    tagFIELDREC& record = *field.GetFieldRecord();
    // Area 4, offset 20 and word format 3 together are what the plug-in is expected to write as
    // MW20.
    record.address.reference.area = kFlagArea;
    record.address.reference.offset = 20;
    record.address.reference.format = kWordFormat;
    record.address.record.protocolCode = 0x1000;

    EXPECT_EQ(GetFieldDisplayText(field, nullptr), "MW20");
    std::string address, format;
    // This asks the address itself and so takes the route with options, while the display text
    // above goes through the field. Both must agree on the address text.
    ASSERT_TRUE(field.GetAddress().FormatWithDriver(address, format, nullptr, 1, 0, 0));
    EXPECT_EQ(address, "MW20");
    EXPECT_FALSE(format.empty());

    // The address stays as it was. A tag index of 1 alone makes the tag's name, which TagName
    // gives as Level, take the place of MW20.
    record.address.record.tagListIndex = 1;
    EXPECT_EQ(GetFieldDisplayText(field, nullptr), "Level");
    model::SetCurrentFieldHost(nullptr);
}
