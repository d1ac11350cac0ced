// Switches of the simulated programmer that tests turn on.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "win32/types.h"

namespace ssfdc {

// The card image file now in use.
std::string simulatedImagePath();

// Serves the card from `card`, the bytes its image file would hold, in place
// of the file until called with null: for a caller that renews the whole card
// for every run (a fuzz target), which a file would make pay a stat and a read
// for every page. The caller keeps the bytes and may change them between
// requests; empty, setSimCardSize makes an erased card in them.
void serveCardFromMemory(std::vector<BYTE>* card);

// Pages whose writes fail (nothing is written, the status reports failure).
void setFailingWritePages(std::set<unsigned> pages);
// Pages the programmer cannot read (readPage answers false).
void setFailingReadPages(std::set<unsigned> pages);
// A device code reported in place of the card's own.
void setReportedDeviceCode(std::optional<BYTE> code);
// Offers the programmer's own block test (GetSSFDCFeatures, TestSSFDC).
void enableProgrammerBlockTest(bool on);
// Back to a plain card: the image file, no failing pages, the card's own
// device code, no block test, no simulated bad blocks.
void resetSimulation();

}  // namespace ssfdc
