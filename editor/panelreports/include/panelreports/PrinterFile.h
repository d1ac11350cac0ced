// Printer definition files (".prn" in the program folder), shared by every
// project. Layout, all integers little-endian:
//   "Pavimo Printer Definition File" and a zero; the byte 0xCD;
//   u16 n and the printer name with its zero (n + 1 bytes); the byte 0;
//   u16 0, u16 0, u16 1 (reserved);
//   u16 automatic line feed, eject with form feed, delay after form feed,
//   reverse bitmap, graphics enabled, graphics printer code, ratio text part,
//   ratio graphic part, flags byte (low byte);
//   30 u16 of 0; then the 21 escape sequences, each u16 k and k bytes.
// Readers skip the signature without comparing it; every length is checked
// against the file.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>
#include <string>

#include "panelreports/PanelReports.h"

// The definition a file holds; an empty path gives the generic definition
// ("Generic / Text Only"); a file that cannot be read gives the defaults
// with no name.
std::unique_ptr<CPrinterDef> ReadPrinterFile(const std::filesystem::path& path);
// The definition the bytes of a file hold; none when they are cut short or
// a length runs past their end.
std::optional<CPrinterDef> ParsePrinterFile(std::span<const BYTE> bytes);
// The bytes of a file holding the definition.
std::vector<BYTE> PrinterFileBytes(const CPrinterDef& definition);
// Creates or replaces the file; false when it cannot be written.
bool WritePrinterFile(const std::filesystem::path& path, const CPrinterDef& definition);
// The printer name of a file; none when it cannot be opened or its head is
// cut short.
std::optional<std::string> ReadPrinterName(const std::filesystem::path& path);

// The generic definition, which has no file.
std::unique_ptr<CPrinterDef> GenericPrinterDef();
// The program folder, where the definition files live, unless a test points
// the dialogs elsewhere (an empty path restores it).
std::filesystem::path PrinterFolder();
void SetPrinterFolder(const std::filesystem::path& folder);
