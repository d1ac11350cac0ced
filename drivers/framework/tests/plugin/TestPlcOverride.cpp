// The variant test plug-in's own export: a family routine that replaces the
// framework's body of the same name. It answers "signed/unsigned offered"
// for every field, which the framework's rules never do for BIT.
#include "plcframework/PlcExports.h"

BOOL ExpIsSignedUnsignedSupported(uPLCSETUP*, WORD, uPLCADR*, WORD, WORD) { return TRUE; }
