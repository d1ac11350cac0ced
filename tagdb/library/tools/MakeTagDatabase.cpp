// Makes an empty tag database file from the schema script, at build time: the
// editors copy it when the user asks for a new tag database.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s schema.sql target.mdb\n", argv[0]);
        return 2;
    }
    std::ifstream script(argv[1]);
    if (!script) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << script.rdbuf();
    // Written beside the target and renamed, so an interrupted build never
    // leaves a half-made template for the next one to take as done.
    const std::filesystem::path target(argv[2]);
    const std::filesystem::path scratch = target.string() + ".part";
    std::filesystem::remove(scratch);
    sqlite3* db = nullptr;
    if (sqlite3_open(scratch.string().c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", scratch.string().c_str(), sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    char* message = nullptr;
    const int code = sqlite3_exec(db, text.str().c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) std::fprintf(stderr, "%s: %s\n", argv[1], message != nullptr ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    if (code != SQLITE_OK) {
        std::filesystem::remove(scratch);
        return 1;
    }
    std::error_code error;
    std::filesystem::rename(scratch, target, error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", target.string().c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}
