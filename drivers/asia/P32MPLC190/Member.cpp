// P32MPLC190 "Omron FINS/SER": FINS commands over a serial line to a CJ1 or
// CS1 controller; the setup offers that one model.
#include "Omron.h"

namespace plc {
namespace {

using namespace omron;

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 208;
        m.prefixes = kFinsPrefixes;
        m.listedModels = 1u << kDefaultModel;
        DriverDescription d = OmronDescription(m);
        SerialSetup(d);
        return d;
    }();
    return description;
}

}  // namespace plc
