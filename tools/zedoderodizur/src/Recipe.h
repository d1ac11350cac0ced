// One panel's recipes in memory: the item descriptions uploaded from the
// panel, the pages with their data sets, and the recipe image and panel
// recipe file built from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "RecipeItemDescription.h"
#include "RecipePage.h"
#include "RecipePlugins.h"
#include "afx/CObject.h"

constexpr std::size_t kRecipeImageHeaderSize = 12;
constexpr std::size_t kPanelRecipeFileHeaderSize = 33;

// Result of checking an uploaded recipe image.
enum class RecipeImageCheck { Ok = 0, NoPages = 1, TooShort = 2, BadChecksum = 3 };
RecipeImageCheck CheckRecipeImage(const std::uint8_t* image, std::size_t size, bool large);
// The size a large image needs: its header, page table, twice its largest
// set size and every page's data sets; 0 when the page table is cut short.
std::uint32_t GetLargeImageSize(const std::uint8_t* image, std::size_t size);
// Where the page data of an image start, right after its page table.
std::size_t GetRecipeDataStart(bool large, const std::uint8_t* image);

// Where the recipe text readers and writers show their messages, and the
// string table they take the message texts from.
class RecipeTextUi {
public:
    virtual ~RecipeTextUi() = default;
    virtual std::string LoadText(unsigned id) = 0;
    virtual void Show(const std::string& message) = 0;
};

class CObjectEx : public CObject {
    DECLARE_DYNAMIC(CObjectEx)
};

class CRecipe : public CObjectEx {
    DECLARE_SERIAL(CRecipe)

public:
    explicit CRecipe(bool large = false) : m_large(large) {}

    // Fills the item map and one empty page per described page; false when
    // the version byte is not 1 or an entry is too short for its fields.
    bool ParseDescription(const std::uint8_t* description, std::size_t size);
    // Takes the pages of an uploaded image; false when its page count differs
    // from the description's or a page record or its data lie past `size`.
    bool LoadImage(const std::uint8_t* image, std::size_t size);
    std::uint32_t GetImageSize() const;
    // Header, page records and page data into the kept image; false when a
    // page's data would lie outside it.
    bool StoreImage();
    void UpdateChecksum();
    // The panel recipe file of the pages' current data, stamped with `now`;
    // empty when there is no data or an item reaches past its data set.
    std::vector<std::uint8_t> BuildPanelFileData(const std::tm& now) const;
    void SetSeparator(const std::string& separator) { m_separator = separator; }
    // Reads the text file into the pages and builds the panel recipe file
    // into m_panelFile (empty when there is no data); false when the text
    // file does not fit the description.
    bool BuildPanelFile(const std::string& textPath, RecipeTextUi& ui, const RecipePlugins& plugins = {});
    // Names every item through its plug-in: the panel's own variables through
    // the plug-in of protocol 222 from `list`, loaded for the item alone,
    // the second protocol's items through `plugins.second` when loaded, the
    // others through `plugins.first`.
    void ResolveItemNames(const CPlcInfoList* list, const RecipePlugins& plugins);

    // The item file of the pages and, beside it, its transposed "r_" file;
    // false when the item file cannot be created.
    bool ExportCsv(const std::string& path, RecipeTextUi& ui, const RecipePlugins& plugins = {}) const;
    // The same two files with the values taken from a panel recipe file (the
    // pages' data set counts and sizes come from the uploaded image).
    bool ExportLargeCsv(const std::string& path, RecipeTextUi& ui, const RecipePlugins& plugins,
                        std::span<const std::uint8_t> panelFile) const;
    // Reads an item file into the described pages and rebuilds the image.
    bool ImportCsv(const std::string& path, RecipeTextUi& ui, const RecipePlugins& plugins = {});
    // The item file of a card's or stick's recipe files, with the field
    // description appended as hexadecimal text; every item is named and its
    // special formats converted by the plug-in of its protocol number found
    // in `pluginFolder` (none when it is empty).
    bool ExportFilesToCsv(const std::string& textPath, const std::string& dataPath,
                          const std::string& descriptionPath, RecipeTextUi& ui,
                          const std::string& pluginFolder = "") const;
    // Reads an item file into a large recipe data file "recipe.dat" in
    // `folder`; answers its path, empty on failure.
    std::string ImportCsvToFile(const std::string& textPath, const std::string& descriptionPath,
                                const std::string& folder, RecipeTextUi& ui,
                                const std::string& pluginFolder = "") const;

    // The text of the value whose bytes start `value` (the data set's bytes
    // from the item's offset on).
    static std::string FormatValue(const CRecipeItemDescription& item, std::span<const std::uint8_t> value);
    // Reads the value at `pos` of `line` into `value`; answers the position
    // of the next separator after it, npos when none follows.
    static std::size_t ParseValue(const CRecipeItemDescription& item, std::string_view line, std::size_t pos,
                                  std::string_view separator, std::span<std::uint8_t> value);

    // Whether ParseValue reads the whole column as the item's value: numbers
    // and bits must be numbers in the item's display format (an empty number
    // column reads as 0); texts, arrays and special display formats take any
    // text.
    static bool ReadsAsValue(const CRecipeItemDescription& item, std::string_view column);
    // FormatValue, or for a special display format the text of the item's
    // plug-in (the second protocol's for its items) when it gives one.
    static std::string FormatValueByPlugin(const CRecipeItemDescription& item, std::span<const std::uint8_t> value,
                                           const RecipePlugins& plugins);
    // ParseValue, or for a display format above 0x80 the first protocol's
    // plug-in when it reads the column.
    static std::size_t ParseValueByPlugin(const CRecipeItemDescription& item, std::string_view line, std::size_t pos,
                                          std::string_view separator, std::span<std::uint8_t> value,
                                          const RecipePlugins& plugins);

    using ItemArray = std::vector<std::unique_ptr<CRecipeItemDescription>>;

    std::vector<std::uint8_t> m_panelFile;
    bool m_large = false;
    std::vector<std::uint8_t> m_image;  // the kept recipe image
    std::uint16_t m_reserved6 = 0;
    std::uint8_t m_checksum = 0;
    std::uint8_t m_checksumComplement = 0;
    std::uint16_t m_pageCount = 0;
    std::uint16_t m_largestSetSize = 0;
    std::string m_separator = ",";
    std::map<std::uint16_t, std::unique_ptr<CRecipePage>> m_pages;
    std::map<std::uint16_t, ItemArray> m_items;
    std::uint32_t m_reserved0 = 0;
    std::uint8_t m_addressLength = 0;
    std::uint16_t m_highestPage = 0;

private:
    // Where a value lies: page, the start of the page's data in a file of
    // all pages, data set and item offset -> the bytes from the value on.
    using ValueSource = std::function<std::span<const std::uint8_t>(const CRecipePage&, std::size_t pageStart,
                                                                    std::size_t set, std::size_t offset)>;
    bool writeItemFiles(const std::string& path, RecipeTextUi& ui, const RecipePlugins& plugins,
                        const ValueSource& valueOf) const;
};
