// CSVGROMImage: a file of the PC (an SVG page or a TrueType font) wrapped
// into the record that the panel keeps on its memory card: a small header
// with the file's time, name and size, then the file's bytes.
#pragma once

#include <string>

#include "FileBytes.h"

class CSVGROMImage {
public:
    CSVGROMImage() = default;
    virtual ~CSVGROMImage() = default;

    // Builds the record of the file; FALSE when the file cannot be read or
    // its name does not fit the record.
    BOOL Load(const std::string& path);
    // 23 + length of the file's name + the file's size; 0 when the file's
    // status cannot be read.
    static int RecordSize(const std::string& path);
    const ByteVector& Record() const { return m_record; }

private:
    ByteVector m_record;
};
