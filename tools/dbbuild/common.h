#pragma once
// What the commands of dbbuild share: failing with a message, reading a file, CSV records, and
// statements on a SQLite connection.
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// How long the install waits for a program that is writing the target database, as the program
// itself waits for another writer.
constexpr int kBusyWaitMs = 5000;

[[noreturn]] void fail(const std::string &what);
// The file's bytes, without a leading UTF-8 byte-order mark.
std::string readFile(const fs::path &path);
void exec(sqlite3 *db, const std::string &sql, const std::string &context);
std::string quoteIdent(const std::string &name);
sqlite3 *openDb(const fs::path &path, int flags);
// True when the database (schema "main" or an attached one) has the table.
bool hasTable(sqlite3 *db, const char *schema, const char *table);

// RFC 4180 records; a field that was empty and unquoted is a NULL.
struct CsvField {
    std::string text;
    bool null = false;
};
std::vector<std::vector<CsvField>> parseCsv(const std::string &text, const std::string &name);
