// The family's own signed/unsigned answer: the S5-layout members offer the
// choice for ordinary fields whose format is neither BCD, BIT nor ASCII and
// whose decimal display code is not a special form; the 3964R layout never.
#include "S5Family.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::s5;

BOOL ExpIsSignedUnsignedSupported(uPLCSETUP*, WORD, uPLCADR* address, WORD fieldClass, WORD) {
    if (!ThisMember().signedUnsigned || address == nullptr || fieldClass != kFieldClassOrdinary) return FALSE;
    const WORD format = address->reference.format;
    if (!IsValidFormat(format) || IsFormatBCD(format) || format == kBit || format == kAscii) return FALSE;
    return GetDisplayFormCode(kDisplayNumeric, format, kBaseDecimal) < kFirstSpecialForm ? TRUE : FALSE;
}
