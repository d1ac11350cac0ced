// Writes the fuzz corpus: tag database files made with the library's script,
// empty and filled, and ones whose query order or objects are wrong.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the schema and the extra statements as one script on a new database. True means that each
// statement succeeded; an SQL error goes to stderr and gives false.
bool make(const std::filesystem::path& file, const std::string& schema, const std::string& extra) {
    // SQLite opens an existing file with its contents, so a file from an earlier run has to go
    // first or the script would meet the old tables and rows.
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) return false;
    char* message = nullptr;
    const int code = sqlite3_exec(db, (schema + extra).c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) std::fprintf(stderr, "%s: %s\n", file.string().c_str(), message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    return code == SQLITE_OK;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    std::ifstream script(MDB_SCHEMA_SCRIPT);
    std::stringstream text;
    text << script.rdbuf();
    const std::string schema = text.str();
    // Group 65536 is 0x10000, whose low 16 bits are all zero, so its tag is found only where the
    // full 32-bit id is kept.
    const std::string filled = R"sql(
INSERT INTO DictionaryTable VALUES ('Line "A"', 'Modbus RTU', 'P32MPLC030.dll', 'Generic', 3),
                                   ('Soft', 'Internal controller', 'P32MPLC089.dll', 'Soft', 1);
INSERT INTO GroupTable (GroupId, Dictionary, "Group") VALUES (1, 'Line "A"', 'Motors'), (65536, 'Line "A"', 'Wide'),
                                                             (3, 'Soft', 'Pumps');
INSERT INTO TagTable VALUES (1, 'Speed', 'D100', 'WORD', 'rpm'), (65536, 'Open', 'M1', 'BIT', ''),
                            (3, 'Flow', 'D7', 'WORD', '');
)sql";
    bool written = make(folder / "empty.mdb", schema, "");
    // Unlike &&, &= still calls make after an earlier failure, so the remaining files are
    // attempted.
    written &= make(folder / "filled.mdb", schema, filled);
    // SQL counts an UPDATE that matches no row as success, so a name that differs from the
    // script's would leave this file equal to filled.mdb without an error.
    written &= make(folder / "moved-query.mdb", schema, filled + "UPDATE QueryDefs SET Position = 9 WHERE Name = 'TagQuery';");
    written &= make(folder / "no-groups-view.mdb", schema, filled + "DROP VIEW GroupsOfDictQuery;");
    written &= make(folder / "bad-parameter.mdb", schema,
                    filled + "UPDATE QueryParameters SET FilterColumn = 'Nowhere' WHERE Query = 'TagsofGroupQuery';");
    return written ? 0 : 1;
}
