// What the fieldbus tests share: a member loaded through the driver manager,
// its address texts read and written with a field's ASCII length and block
// flag, its neutral addresses and its setup dialog run by a script.
#pragma once

#include <gtest/gtest.h>

#include "MemberFixture.h"
#include "PageFixture.h"
#include "TenByteFixture.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "sTARGSETUP.h"
#include "win32ui/testing.h"

namespace fieldbus_test {

using namespace ten_byte;

inline BYTE positionOf(const uPLCADR& a) { return a.bytes[9]; }

// An address as the tables of cases write it.
struct Address {
    WORD area = 0, offset = 0, format = 0, bit = 0;
    BYTE position = 0;
    bool operator==(const Address&) const = default;
};
inline uPLCADR toRecord(const Address& a) { return addressOf(a.area, a.offset, a.format, a.bit, a.position); }
inline Address fromRecord(const uPLCADR& a) {
    return {areaOf(a), offsetOf(a), formatOf(a), bitOf(a), positionOf(a)};
}
inline std::ostream& operator<<(std::ostream& out, const Address& a) {
    return out << "{area " << a.area << ", offset " << a.offset << ", format " << a.format << ", bit " << a.bit
               << ", position " << int{a.position} << "}";
}

class FieldbusMember : public plctest::MemberFixture {
protected:
    bool decode(const char* text, uPLCADR& address, uPLCSETUP setup, BYTE width = 4, int block = 0) {
        return exportOf<decltype(&ExpDecodeLogicalAddressString)>("ExpDecodeLogicalAddressString")(
                   const_cast<char*>(text), nullptr, &setup, &address, width, block, 1) != FALSE;
    }
    std::string encode(const uPLCADR& address, uPLCSETUP setup) {
        char out[64] = {};
        uPLCADR copy = address;
        exportOf<decltype(&ExpWriteLogicalAddressString)>("ExpWriteLogicalAddressString")(out, nullptr, &setup, &copy, 4,
                                                                                          0, 1);
        return out;
    }
    std::string controllerString(WORD model) {
        auto project = std::make_unique<sPROJECT>();
        std::memset(project.get(), 0, sizeof(sPROJECT));
        std::memcpy(reinterpret_cast<BYTE*>(project.get()) + 18, &model, 2);
        char out[64] = {};
        exportOf<decltype(&ExpConvertPLCStringProject2PLC)>("ExpConvertPLCStringProject2PLC")(out, project.get());
        return out;
    }
    // A new project's setup (InitPlcDefaults request 0) and its target.
    uPLCSETUP newSetup() {
        uPLCSETUP setup{};
        EXPECT_TRUE(driver.InitPlcDefaults(target.get(), nullptr, &setup, nullptr, 0));
        return setup;
    }
    // The neutral address of a field (6 bytes) and the bit or byte position beside it.
    struct Neutral {
        BYTE bytes[8] = {};
        BYTE bit = 0;
    };
    Neutral toNeutral(const uPLCADR& address, uPLCSETUP setup, int raw = 0) {
        Neutral n;
        uPLCADR copy = address;
        exportOf<decltype(&ExpConvertAddressProject2PLC)>("ExpConvertAddressProject2PLC")(n.bytes, &copy, &setup, &n.bit,
                                                                                         raw, 1);
        return n;
    }
    uPLCADR fromNeutral(const BYTE* neutral, uPLCSETUP setup, BYTE formClass, BYTE bit, int panelLength = 6) {
        uPLCADR back{};
        BYTE pair[2] = {formClass, bit};
        BYTE copy[8] = {};
        std::memcpy(copy, neutral, 8);
        exportOf<decltype(&ExpConvertAddressPLC2Project)>("ExpConvertAddressPLC2Project")(&back, copy, &setup, pair, 0,
                                                                                         panelLength);
        return back;
    }
    // Runs the setup dialog on `setup` with the script; DoPlc's result.
    BOOL runSetup(uPLCSETUP& setup, std::function<void(win32::DialogPilot&)> script) {
        win32::scriptNextDialog(std::move(script));
        return driver.DoPlc(nullptr, 0, target.get(), &setup, nullptr, 0, 0);
    }
    // The host fills the page from the field as it shows it.
    void fillPage(plctest::ReferencePage& page) {
        exportOf<decltype(&ExpInitFieldControls)>("ExpInitFieldControls")(plctest::g_page, page.context.get(), 0);
        win32::DialogPilot::settle();
    }
    static void leave(win32::DialogPilot& pilot, int id) {
        SendMessage(pilot.dialog(), WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(pilot.control(id)));
    }

    std::unique_ptr<sTARGSETUP> target = std::make_unique<sTARGSETUP>();
};

}  // namespace fieldbus_test
