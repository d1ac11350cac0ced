// Feeds hostile project blocks to the readers of the multi-page recipe
// block, the project tag block and the panel-side driver images. None may
// crash, read outside its blocks or leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ModelTestSupport.h"
#include "ProjectBlockInputs.h"
#include "model/panel/SecProtocolData.h"
#include "model/fields/MultiPageRecipeData.h"
#include "model/network/NetNodeImp.h"
#include "modelservices/ProtocolHost.h"
#include "modelservices/TagServices.h"

namespace {

class ImageDriver : public model::ProtocolDriver {
public:
    explicit ImageDriver(std::vector<BYTE> image) : image_(std::move(image)) {}
    std::vector<BYTE> GetPanelDriverImage(sSPROTINFO&) override { return image_; }
    BYTE GetPlcType() override { return 1; }
    std::string GetFileName() override { return {}; }
    void InitPlcDefaults(uPLCSETUP&, tagFIELDREC&) override {}

private:
    std::vector<BYTE> image_;
};

class OpenDatabase : public model::TagDatabase {
public:
    // The database counts as valid and has each dictionary asked for, yet GetDicItem finds no
    // item, so callers have to cope with a known dictionary and a missing entry.
    bool IsValidDatabase() const override { return true; }
    bool Init(const std::string&) override { return true; }
    void RefreshDatabase() override {}
    bool IsDictionaryExists(const std::string&) const override { return true; }
    std::optional<model::TagDictionaryItem> GetDicItem(const std::string&) const override { return std::nullopt; }
};

class ListTags : public CTagVector {
public:
    // Nothing is looked up: the same name asked for twice gets two numbers. AddTag counts before
    // it returns, so the first tag is 1, not 0.
    int FindOrAddTag(const std::string& name, WORD, WORD, const uPLCADR& a, BYTE f) override { return AddTag(name, a, 0, f); }
    std::string GetItemName(int) const override { return {}; }
    void DeleteAll() override { count_ = 0; }
    int AddTag(const std::string&, const uPLCADR&, WORD, BYTE) override { return ++count_; }
    int GetCount() const override { return count_; }
    std::optional<Tag> GetTag(int) const override { return std::nullopt; }

private:
    int count_ = 0;
};

// Connects to any path the block names.
class ConnectingHost : public model::TagHost {
public:
    model::TagDatabase* GetTagDatabase() override { return &database; }
    std::optional<model::TagDbConnection> RunConnectDialog(const std::string& path, bool, int) override {
        return model::TagDbConnection{path.empty() ? "x.mdb" : path, false};
    }
    OpenDatabase database;
};

void ReadRecipeBlock(VADDR block) {
    CMultiPageRecipeData list;
    list.LoadFromProject(block);
    list.PageDeleted(1);
    sPROJECT project{};
    // StoreToProject replaces what recipeList names. The block stored in its place is not in the
    // caller's list of blocks, so it has to be freed here.
    project.recipeList = block;
    list.StoreToProject(project);  // frees what the block names, stores the list
    model::FreeRecipePageBlock(project.recipeList);
}

void ReadTagBlock(VADDR block) {
    ModelEnvironment env;
    auto project = std::make_unique<sPROJECT>();
    project->networkTable = block;
    env.document.project = project.get();
    ListTags tags;
    env.document.tags = &tags;
    ConnectingHost host;
    model::SetCurrentTagHost(&host);
    CNetNodeImp list;
    // Both lookups come before LoadFromProject, so they ask a list into which nothing has been
    // loaded.
    list.GetImageNodeName(0, 0);
    list.GetImageNodeIndex(1, 1);
    list.LoadFromProject(*project);
    list.StoreIntoImage(*project);  // the database is inactive: the block is released
    model::SetCurrentTagHost(nullptr);
    // The project is destroyed before env, which was declared first, so the document must let go
    // of its pointer here.
    env.document.project = nullptr;
}

void CheckDriverPair(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    model::MergeDriverImages(a, b);
    ImageDriver first(a), second(b);
    std::string message;
    // The first byte of image a also serves as an argument: 5 gives 5 % 3 = 2, and an empty image
    // gives 1.
    CSecProtocolData().CheckProtocolPair(&first, &second, a.empty() ? 1 : a[0] % 3, 1, false, message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::vector<std::vector<BYTE>> raw = SplitInputBlocks(data + 1, size - 1);
    const std::vector<VADDR> blocks = LayOutInputBlocks(raw, win32::heapCalloc);
    switch (data[0] % kProjectBlockInputKinds) {
        case kRecipeListInput:
            if (!blocks.empty()) ReadRecipeBlock(blocks[0]);
            break;
        case kProjectTagInput:
            if (!blocks.empty()) ReadTagBlock(blocks[0]);
            break;
        default:
            // This path takes the raw bytes, so block references stay unreplaced. A missing block
            // counts as an empty image.
            CheckDriverPair(raw.size() > 0 ? raw[0] : std::vector<BYTE>{}, raw.size() > 1 ? raw[1] : std::vector<BYTE>{});
    }
    // Blocks the readers freed are no longer live: heapFree refuses them.
    for (VADDR block : blocks) win32::heapFree(block);
    return 0;
}
