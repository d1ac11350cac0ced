// The panel's neutral form of a controller address (the "GA" of the export
// names): the framework's skeleton over the family's tables and layout.
//  - 7-byte member: byte 0 copied, 16-bit position at 1, area code at 3;
//  - 10-byte member: node at 0, area code at 1, 16-bit position at 2; in the
//    wide form a 32-bit position at 2, bit areas counting bits.
// The bit number within the addressed byte travels beside the record.
#pragma once

#include <cstddef>

#include "uPLCADR.h"
#include "uPLCSETUP.h"
#include "win32/types.h"

namespace plc {

inline constexpr std::size_t kLocalProtocolRecordSize = 13;

// The node of the last local protocol conversion with a context (0 before any).
BYTE DefaultPanelNode();

// The wide form's 32-bit position (bytes 2-5).
DWORD PanelPosition(const BYTE* panel);

// A byte position mirrored inside the area's word, for panels that keep the
// other byte order (valueSize 0 for a bit).
DWORD MirrorPanelPosition(DWORD position, int valueSize, int wordSize);
// The value size a two-byte panel data form names: 0 for a bit, else 1, 2 or 4.
int PanelValueSizeOfForm(const BYTE* dataForm);

// raw: the unadjusted position (no bit field, byte index or byte-order mirror);
// length: the field length, the size of an ASCII value.
DWORD ConvertAddressToPanel(BYTE* panel, const uPLCADR& address, const uPLCSETUP* setup, BYTE* bitOut, int raw,
                            int length);
// dataForm: the field's two-byte panel data form, or null.
DWORD ConvertAddressFromPanel(uPLCADR& address, const BYTE* panel, const uPLCSETUP* setup, const BYTE* dataForm,
                              int panelLength);

}  // namespace plc
