// Printer definition files (".prn", shipped in the program folder and made in
// the user's folder), shared by every project. Layout, all integers little-endian:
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

#include "pavimoreportmodel_export.h"
#include "panelreports/PanelReports.h"

// The definition a file holds; an empty path gives the generic definition
// ("Generic / Text Only"); a file that cannot be read gives the defaults
// with no name.
PAVIMOREPORTMODEL_EXPORT std::unique_ptr<CPrinterDef> ReadPrinterFile(const std::filesystem::path& path);
// The definition the bytes of a file hold; none when they are cut short or
// a length runs past their end.
PAVIMOREPORTMODEL_EXPORT std::optional<CPrinterDef> ParsePrinterFile(std::span<const BYTE> bytes);
// The bytes of a file holding the definition.
PAVIMOREPORTMODEL_EXPORT std::vector<BYTE> PrinterFileBytes(const CPrinterDef& definition);
// Creates or replaces the file; false when it cannot be written.
PAVIMOREPORTMODEL_EXPORT bool WritePrinterFile(const std::filesystem::path& path, const CPrinterDef& definition);
// The printer name of a file; none when it cannot be opened or its head is
// cut short.
PAVIMOREPORTMODEL_EXPORT std::optional<std::string> ReadPrinterName(const std::filesystem::path& path);

// The generic definition, which has no file.
std::unique_ptr<CPrinterDef> GenericPrinterDef();
// The user's folder, where definitions are written (the user copy of the
// program folder, as for the private profiles), and the program folder, whose
// shipped definitions are offered beside them: read-only once installed. A
// test points both elsewhere, or both at one folder; empty paths restore them.
std::filesystem::path PrinterFolder();
std::filesystem::path ShippedPrinterFolder();
PAVIMOREPORTMODEL_EXPORT void SetPrinterFolder(const std::filesystem::path& folder);
PAVIMOREPORTMODEL_EXPORT void SetPrinterFolders(const std::filesystem::path& user,
                                                const std::filesystem::path& shipped);
// The definition files ("*.prn" in any case) offered: the user's, then the
// shipped ones the user has no file of the same name for.
PAVIMOREPORTMODEL_EXPORT std::vector<std::filesystem::path> PrinterFiles();
// Where a definition of that file name is written: in the user's folder,
// which is made first.
PAVIMOREPORTMODEL_EXPORT std::filesystem::path UserPrinterFile(const std::string& fileName);
