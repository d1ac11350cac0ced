// P32MPLC190 "Omron FINS/SER": FINS commands over a serial line to a CJ1 or
// CS1 controller; the setup offers that one model.
#include "Omron.h"

namespace plc {
namespace {

using namespace omron;

constexpr AreaPrefix kPrefixes[] = {
    {"CIO", kCio, 0, 0}, {"A", kAux, 0, 0},          {"H", kHolding, 0, 0},       {"LR", kLink, 0, 0},
    {"T", kTimer, 0, 0}, {"TPV", kTimerValue, 0, 0}, {"D", kDm, 0, 0},            {"C", kCounter, 0, 0},
    {"CVS", kCounterValue, 0, 0}, {"E", kEm, 0, 0},  {"W", kWork, 0, 0},          {"IR", kIndex, 0, 0},
    {"DR", kDataRegister, 0, 0},
};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 208;
        m.prefixes = kPrefixes;
        m.listedModels = 1u << kDefaultModel;
        DriverDescription d = OmronDescription(m);
        SerialSetup(d);
        return d;
    }();
    return description;
}

}  // namespace plc
