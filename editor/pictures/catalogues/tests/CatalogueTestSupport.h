// Helpers of the catalogue tests: catalogue files written into a folder,
// data objects as a drop or the clipboard delivers them, packed DIBs of one
// colour and the pixels of an icon.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "afxui/COleDropTarget.h"
#include "imaging/Dib.h"
#include "mcat/CCatalogue.h"
#include "win32/memory.h"
#include "win32ui/clipboard.h"

namespace cattest {

inline std::string folderOf(const std::filesystem::path& path) { return path.string() + "/"; }

// A catalogue file with `count` objects labelled "o1", "o2", ...
inline void writeCatalogue(const std::filesystem::path& path, int count) {
    CCatalogue catalogue;
    catalogue.m_strPath = path.string().c_str();
    for (int i = 1; i <= count; ++i) {
        auto* object = new CCatalogueOb(catalogue.m_strPath);
        object->SetLabel(("o" + std::to_string(i)).c_str());
        catalogue.InsertAt(i - 1, object);
    }
    catalogue.Save();
}

inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<BYTE> bytesOf(HGLOBAL block) {
    const auto span = win32::resolve(block, GlobalSize(block));
    return {span.begin(), span.end()};
}

// A 24-bit packed DIB of one colour.
inline std::vector<BYTE> solidDib(int width, int height, QRgb colour) {
    imaging::Picture picture;
    picture.image = QImage(width, height, QImage::Format_RGB32);
    picture.image.fill(colour);
    picture.bits = 24;
    return imaging::toPackedDib(picture);
}

inline COleDataObject dataWith(UINT format, std::vector<BYTE> bytes) {
    COleDataObject data;
    data.SetData(format, std::move(bytes));
    return data;
}

// The icon's pixel as RGB.
inline QRgb iconPixel(const CCatalogueOb& object, int x, int y) {
    const auto& icon = object.GetIconImage();
    const imaging::Picture picture = imaging::fromPackedDib(icon.data(), icon.size());
    return picture.image.isNull() ? 0 : (picture.image.pixel(x, y) & 0xFFFFFF);
}

}  // namespace cattest
