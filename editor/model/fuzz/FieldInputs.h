// The first byte of a field fuzz input names the kind whose archive form
// the rest is.
#pragma once

enum FieldInputKind : unsigned char {
    kMessageFieldInput = 0,
    kGraphicFieldInput = 1,
    kFieldInputKinds = 2,
};
