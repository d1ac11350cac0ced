#include "shell/document/CommitChecks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "model/chunks/ProjectImage.h"
#include "sPAGEITEMTABLE.h"
#include "shell/app/PavimoApp.h"
#include "tagFIELDREC.h"
#include "win32/memory.h"
#include "win32/messagebox.h"

namespace {

constexpr WORD kRecipeNameField = 6;
constexpr BYTE kRecipeItem = 2;
constexpr BYTE kRecipeMarked = 1;
constexpr std::size_t kFieldKindByte = 6;
constexpr std::size_t kSetupInternalController = 20;
constexpr std::size_t kSetupBlockBytes = 72;
constexpr std::size_t kProtocolByte = 81;
constexpr char kNoRecipeName[] = "Can not download. Recipe Name is not defined.";
constexpr char kNoTransferAddress[] = "Can not download. Data Transfer address is not defined.";
constexpr char kRecipeOutside[] =
    "Recipe configuration in Page %s  has undefined RecipeName. This project can not be downloaded.";

std::span<const tagFIELDREC> PageFields(const sPROJECT& project, int pageNumber) {
    const sPAGEREC* page = model::GetPageRecord(project, pageNumber);
    if (!page) return {};
    auto bytes = win32::resolve(page->fields);
    const std::size_t count = std::min<std::size_t>(page->fieldCount, bytes.size() / sizeof(tagFIELDREC));
    return {reinterpret_cast<const tagFIELDREC*>(bytes.data()), count};
}

const BYTE* Bytes(const tagFIELDREC& field) { return reinterpret_cast<const BYTE*>(&field); }

bool IsRecipeNameField(const tagFIELDREC& field) { return field.fieldClass == kRecipeNameField; }

bool IsMarkedRecipeItem(const tagFIELDREC& field) {
    return field.usage == kRecipeItem && field.recipeMark == kRecipeMarked;
}

bool LiesOutside(const tagFIELDREC& field, const PageGrid& grid) {
    // The page area, grown by one unit at right and bottom; both corners of
    // the field must lie inside it.
    const int right = (grid.columns + 1) * grid.cellWidth + 1;
    const int bottom = (grid.rows + 1) * grid.cellHeight + 1;
    const int left = field.column * grid.cellWidth;
    const int top = field.row * grid.cellHeight;
    const int fieldRight = (field.column + field.width) * grid.cellWidth;
    const int fieldBottom = (field.row + field.height) * grid.cellHeight;
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < right && y < bottom; };
    return !inside(left, top) || !inside(fieldRight, fieldBottom);
}

void Show(const std::string& text) { MessageBox(nullptr, text.c_str(), PavGetCaption(), MB_OK); }

}  // namespace

PageFieldRecords ImageFieldRecords(const sPROJECT& project) {
    PageFieldRecords pages;
    for (int page = 1; page <= project.pageCount; ++page) {
        std::vector<const tagFIELDREC*>& fields = pages.emplace_back();
        for (const tagFIELDREC& field : PageFields(project, page)) fields.push_back(&field);
    }
    return pages;
}

BOOL CheckRecipeNames(const sPROJECT& project) { return CheckRecipeNames(ImageFieldRecords(project)); }

BOOL CheckRecipeNames(const PageFieldRecords& pages) {
    bool nameField = false, namedRecipe = false;
    for (const auto& fields : pages) {
        for (const tagFIELDREC* field : fields) {
            if (!field) continue;
            nameField |= IsRecipeNameField(*field);
            namedRecipe |= IsMarkedRecipeItem(*field);
        }
    }
    if (!nameField || namedRecipe) return TRUE;
    Show(kNoRecipeName);
    return FALSE;
}

BOOL CheckRecipeFieldPlacement(const sPROJECT& project, const PageGrid& grid) {
    std::string pages;
    for (int page = 1; page <= project.pageCount; ++page) {
        bool nameField = false, outside = false;
        for (const tagFIELDREC& field : PageFields(project, page)) {
            nameField |= IsRecipeNameField(field);
            outside |= IsMarkedRecipeItem(field) && Bytes(field)[kFieldKindByte] == kRecipeItem && LiesOutside(field, grid);
        }
        if (nameField && outside) pages += (pages.empty() ? "" : ",") + std::to_string(page);
    }
    if (pages.empty()) return TRUE;
    char text[512];
    std::snprintf(text, sizeof text, kRecipeOutside, pages.c_str());
    Show(text);
    return FALSE;
}

void SwapInternalControllerProtocol(sPROJECT& project) {
    const WORD protocol = project.targetSetup.protocolNumber;
    if (protocol != 107 && protocol != 214) return;
    const auto setup = win32::resolve(project.setupBlock, kSetupBlockBytes);
    if (setup.empty()) return;
    VADDR record = 0;
    std::memcpy(&record, setup.data() + kSetupInternalController, sizeof record);
    const auto controller = win32::resolve(record, 4);
    if (controller.empty()) return;
    WORD driver = 0;
    std::memcpy(&driver, controller.data() + 2, sizeof driver);
    WORD swapped = protocol;
    if (driver == 89 && protocol == 214) swapped = 107;
    if (driver == 175 && protocol == 107) swapped = 214;
    project.targetSetup.protocolNumber = swapped;
    reinterpret_cast<BYTE*>(&project)[kProtocolByte] = static_cast<BYTE>(swapped);
}

VADDR AllocPageItemTable(const std::vector<PageItemCount>& pages, std::size_t itemSize) {
    std::vector<model::PageItemBlock> blocks;
    for (const PageItemCount& page : pages)
        if (page.items > 0) blocks.push_back({page.pageNumber, 0, std::vector<BYTE>(std::size_t(page.items) * itemSize)});
    if (blocks.empty() || blocks.size() > 0xFFFF) return 0;
    return model::BuildPageItemTable(blocks, 1);
}

void FreePageTables(sPROJECT& project) {
    project.charObjectTable = model::FreePageItemTable(project.charObjectTable);
    project.objectExtrasTable = model::FreePageItemTable(project.objectExtrasTable);
}

BOOL CheckTransferAddresses(const std::vector<TransferJobAddresses>& jobs) {
    const auto defined = [](const TransferAddress& address) {
        return std::any_of(address.begin(), address.end(), [](BYTE b) { return b != 0; });
    };
    for (const TransferJobAddresses& job : jobs) {
        if (defined(job.address) && std::all_of(job.items.begin(), job.items.end(), defined)) continue;
        Show(kNoTransferAddress);
        return FALSE;
    }
    return TRUE;
}
