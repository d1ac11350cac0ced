// One object of a catalogue: its label, its icon (a picture with an optional
// transparency mask, drawn in a square of the icon size) and its data, one
// block per clipboard format. The catalogue keeps each block in a data file
// of the catalogue's data folder; in memory the object holds the bytes.
#pragma once

#include <string>
#include <vector>

#include "mcat_export.h"
#include "afx/CString.h"
#include "afxui/Gdi.h"
#include "win32/types.h"

class CDib;

// The folder of a catalogue's data files: its path without the extension.
CString CatalogueDataFolder(const CString& cataloguePath);

class MCAT_EXPORT CCatalogueOb {
public:
    explicit CCatalogueOb(const CString& cataloguePath);

    // One block of data and the file it is kept in.
    struct Data {
        UINT format = 0;
        std::string formatName;   // how the format is stored ("#8" for a standard one)
        std::string extension;    // of its data file, without the point
        std::vector<BYTE> bytes;
        std::string fileName;     // in the data folder; empty until stored
    };

    void SetLabel(LPCSTR label) { m_strLabel = label; }
    const CString& GetLabel() const { return m_strLabel; }

    // The picture (and mask) copied; size is the side of the square the icon
    // is drawn in. FALSE for an empty picture.
    BOOL SetIcon(const CDib& image, const CDib* mask, int size);
    // The bitmaps' pictures copied (they stay the caller's); the icon size is
    // the colour bitmap's width.
    BOOL SetIcon(HBITMAP colour, HBITMAP mask);
    // Packed DIBs of the picture and its mask (empty when there is none).
    const std::vector<BYTE>& GetIconImage() const { return m_icon; }
    const std::vector<BYTE>& GetIconMask() const { return m_mask; }
    int GetIconSize() const { return m_nIconSize; }
    void SetIconBytes(std::vector<BYTE> image, std::vector<BYTE> mask, int size);

    // Stores a copy of the block's bytes under the format; the block stays the
    // caller's. The description names the data file's extension ("bmp" is
    // the default for a DIB, "dat" for others). FALSE for a block that cannot
    // be read.
    BOOL CopyGlobalData(UINT format, HGLOBAL data, LPCSTR description = nullptr);
    void SetData(Data data);
    // The bytes under the format; null when the object has none.
    const std::vector<BYTE>* GetData(UINT format) const;
    const std::vector<Data>& GetAllData() const { return m_data; }
    std::vector<Data>& GetAllData() { return m_data; }
    // The full path of the file that holds the data at the index (in the order
    // the formats were stored); empty when it has not been stored yet.
    CString GetDataFileName(int index) const;

    const CString& GetCataloguePath() const { return m_strCataloguePath; }
    void SetCataloguePath(const CString& path) { m_strCataloguePath = path; }

    // The palette every catalogue object draws its icon through (not owned);
    // null: the device's own.
    static CPalette* ms_pPalette;

    // The stored name of a clipboard format and the format of a stored name.
    static std::string FormatNameOf(UINT format);
    static UINT FormatOfName(const std::string& name);

private:
    CString m_strCataloguePath;
    CString m_strLabel;
    std::vector<BYTE> m_icon;
    std::vector<BYTE> m_mask;
    int m_nIconSize = 0;
    std::vector<Data> m_data;
};
