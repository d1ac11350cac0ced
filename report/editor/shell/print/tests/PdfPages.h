// Printed PDF files read back by poppler's tools, which share no code with
// the printing: the page count and size (pdfinfo), the text of each page
// (pdftotext -layout) and each page as pixels (pdftoppm).
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pdfpages {

inline std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
    pclose(pipe);
    return output;
}

// pdfinfo's value of a key ("Pages", "Page size"), empty when missing.
inline std::string info(const std::string& pdf, const std::string& key) {
    std::istringstream lines(run("pdfinfo '" + pdf + "' 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(key + ":", 0) != 0) continue;
        const std::size_t value = line.find_first_not_of(' ', key.size() + 1);
        return value == std::string::npos ? std::string() : line.substr(value);
    }
    return {};
}

inline int pageCount(const std::string& pdf) {
    const std::string pages = info(pdf, "Pages");
    return pages.empty() ? 0 : std::atoi(pages.c_str());
}

// The text of each page, in order.
inline std::vector<std::string> pageTexts(const std::string& pdf) {
    const std::string text = run("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
        pages.push_back(text.substr(start, end - start));
    return pages;
}

// One page as pdftoppm rasters it: width, height and 0x00RRGGBB pixels.
struct Raster {
    int width = 0, height = 0;
    std::vector<unsigned> pixels;
    unsigned at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Every page at `dpi`, read from the PPM files pdftoppm writes.
inline std::vector<Raster> rasters(const std::string& pdf, int dpi, const std::filesystem::path& folder) {
    const std::string stem = (folder / "page").string();
    std::system(("pdftoppm -r " + std::to_string(dpi) + " '" + pdf + "' '" + stem + "'").c_str());
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".ppm" && entry.path().filename().string().rfind("page", 0) == 0)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Raster> pages;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string magic;
        int maximum = 0;
        Raster raster;
        in >> magic >> raster.width >> raster.height >> maximum;
        in.get();
        if (magic != "P6" || raster.width <= 0 || raster.height <= 0) continue;
        std::vector<unsigned char> bytes(static_cast<std::size_t>(raster.width) * raster.height * 3);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        raster.pixels.resize(static_cast<std::size_t>(raster.width) * raster.height);
        for (std::size_t i = 0; i < raster.pixels.size(); ++i)
            raster.pixels[i] = (unsigned{bytes[3 * i]} << 16) | (unsigned{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
        pages.push_back(std::move(raster));
    }
    return pages;
}

}  // namespace pdfpages
