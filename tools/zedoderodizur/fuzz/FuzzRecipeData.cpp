// Feeds arbitrary bytes to the recipe readers: a panel's recipe description
// followed by a recipe image (checked, loaded, stored and turned into a panel
// recipe file, and its values read from the image's bytes as a panel recipe
// file), and a card's field description with its data file. None may read or
// write outside the bytes given.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "LargeRecipeData.h"
#include "Recipe.h"

namespace {

class SilentUi : public RecipeTextUi {
    std::string LoadText(unsigned) override { return ""; }
    void Show(const std::string&) override {}
};

// The text files of the large export go to a folder of this run's own.
std::string exportPath() {
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-recipeXXXXXX").string();
        const char* folder = ::mkdtemp(pattern.data());
        return folder == nullptr ? std::string() : (std::filesystem::path(folder) / "large.csv").string();
    }();
    return path;
}

void panelRecipes(const std::uint8_t* description, std::size_t descriptionSize, const std::uint8_t* image,
                  std::size_t imageSize, bool large) {
    CRecipe recipe(large);
    if (!recipe.ParseDescription(description, descriptionSize)) return;
    CheckRecipeImage(image, imageSize, large);
    if (recipe.LoadImage(image, imageSize)) {
        SilentUi ui;
        if (large && !exportPath().empty()) recipe.ExportLargeCsv(exportPath(), ui, {}, {image, imageSize});
        recipe.UpdateChecksum();
        recipe.StoreImage();
    }
    for (auto& [number, page] : recipe.m_pages)
        if (page->setCount == 0) page->SetSetCount(2);
    recipe.BuildPanelFileData(std::tm{});
}

void cardRecipes(const std::uint8_t* description, std::size_t descriptionSize) {
    CLargeRecipeData data;
    data.SetDescription(std::vector<std::uint8_t>(description, description + descriptionSize));
    const std::uint32_t pages = data.GetPageCount();
    for (std::uint32_t page = 0; page < pages; ++page) {
        data.GetPageNumber(page);
        data.GetSetSize(page);
        for (std::uint32_t item = 0; item < data.GetItemCount(page); ++item) {
            if (const RecipeFieldItemRecord* record = data.GetItemRecord(page, item)) ItemFromFieldRecord(*record);
        }
    }
    // Keeps the buffer small: a huge page would only test the allocator.
    std::size_t total = 0;
    for (std::uint32_t page = 0; page < pages; ++page) total += data.GetPageDataSize(page);
    if (total > (1u << 20)) return;
    data.AllocateData();
    for (std::uint32_t page = 0; page < pages; ++page) data.GetPageData(page);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint8_t* body = data + 3;
    const std::size_t bodySize = size - 3;
    const std::size_t split = std::min<std::size_t>(bodySize, std::size_t(data[1]) << 8 | data[2]);
    switch (data[0] % 3) {
        case 0: panelRecipes(body, split, body + split, bodySize - split, false); break;
        case 1: panelRecipes(body, split, body + split, bodySize - split, true); break;
        default: cardRecipes(body, bodySize); break;
    }
    return 0;
}
