// The files the dispatcher makes before a download: the programmable-logic
// image, padded in front to 64 KB, and the embedded-system image record
// that carries a boot or system image with its time and name.
#pragma once

#include <ctime>
#include <string>

#include "FileBytes.h"

constexpr std::size_t kLogicImageSize = 65536;

// 0xFF bytes in front of the file up to 64 KB; a larger file stays as it is.
ByteVector LogicImage(const ByteVector& file);

// The record of kind 1 ("WceBoot", command 31) or 5 ("WceImage", command 32)
// with the file's last-modification time (local time) in front of the file.
ByteVector EmbeddedSystemImage(int command, const ByteVector& file, std::time_t modified);
