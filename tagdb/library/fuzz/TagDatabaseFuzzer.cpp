// Fuzz entry for tag database files: any bytes are written to a file that the
// database manager opens; when it accepts the file, every dictionary is read
// with its groups and tags.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mdb/MDCDbMgr.h"
#include "mdb/MDCTagMgr.h"
#include "win32/messagebox.h"

namespace {

std::filesystem::path scratchFile() {
    return std::filesystem::temp_directory_path() / ("mdb-fuzz-" + std::to_string(getpid()) + ".mdb");
}

// A file left behind by an earlier input must not take part in this one.
void removeWithCompanions(const std::filesystem::path& file) {
    std::error_code ignored;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix, ignored);
}

void readEverything(MDCDbMgr& database) {
    std::vector<CString> names;
    for (const MDCDicItem* item : database.GetDictionaryVector()) names.push_back(item->m_strDictionary);
    for (const CString& name : names) {
        MDCTagMgr tags(name);
        if (!tags.InitDictionary(&database, name)) continue;
        for (const MDCGroupItem* group : tags.GetGroupVector()) tags.GetTagVector(group->m_lGroupId);
        tags.GetModelId();
    }
    database.GetDefaultDictionaryName();
    database.IsModified();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Boxes answer at once: nobody is there to press a button.
    static const bool quiet = [] {
        win32::setMessageBoxPresenter(
            [](const win32::MessageBoxRequest& request) { return win32::defaultMessageBoxAnswer(request.type); });
        return true;
    }();
    (void)quiet;
    const std::filesystem::path file = scratchFile();
    removeWithCompanions(file);
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        MDCDbMgr database;
        if (database.Init(file.string().c_str())) readEverything(database);
    }
    removeWithCompanions(file);
    return 0;
}
