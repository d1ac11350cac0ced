// Switches of the simulated programmer that tests turn on.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "p32ssfdclib10_export.h"
#include "win32/types.h"

namespace ssfdc {

// The card image file now in use.
P32SSFDCLIB10_EXPORT std::string simulatedImagePath();

// Serves the card from `card`, the bytes its image file would hold, in place
// of the file until called with null: for a caller that renews the whole card
// for every run (a fuzz target), which a file would make pay a stat and a read
// for every page. The caller keeps the bytes and may change them between
// requests; empty, setSimCardSize makes an erased card in them.
P32SSFDCLIB10_EXPORT void serveCardFromMemory(std::vector<BYTE>* card);

// Pages whose writes fail (nothing is written, the status reports failure).
P32SSFDCLIB10_EXPORT void setFailingWritePages(std::set<unsigned> pages);
// Pages the programmer cannot read (readPage answers false).
P32SSFDCLIB10_EXPORT void setFailingReadPages(std::set<unsigned> pages);
// A device code reported in place of the card's own.
P32SSFDCLIB10_EXPORT void setReportedDeviceCode(std::optional<BYTE> code);
// Offers the programmer's own block test (GetSSFDCFeatures, TestSSFDC).
P32SSFDCLIB10_EXPORT void enableProgrammerBlockTest(bool on);
// Back to a plain card: the image file, no failing pages, the card's own
// device code, no block test, no simulated bad blocks.
P32SSFDCLIB10_EXPORT void resetSimulation();

}  // namespace ssfdc
