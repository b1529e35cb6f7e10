/*
 * Gives the commands file reading, CSV parsing and thin wrappers over SQLite. readFile, exec,
 * parseCsv and openDb hand a message to fail, which ends the process with status 1, so callers go
 * on without checking a result. A transaction open at that moment is never committed.
 */
#include "common.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

[[noreturn]] void fail(const std::string &what)
{
    std::cerr << "dbbuild: " << what << '\n';
    std::exit(1);
}

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    if (s.rfind("\xEF\xBB\xBF", 0) == 0)
        s.erase(0, 3);
    return s;
}

void exec(sqlite3 *db, const std::string &sql, const std::string &context)
{
    char *err = nullptr;
    // One call runs all the statements in sql, so a whole schema script can be passed; it stops at
    // the first error.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string message = err ? err : "unknown error";
        sqlite3_free(err);
        fail(context + ": " + message);
    }
}

std::string quoteIdent(const std::string &name)
{
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::vector<std::vector<CsvField>> parseCsv(const std::string &text, const std::string &name)
{
    std::vector<std::vector<CsvField>> rows;
    std::vector<CsvField> row;
    CsvField field;
    bool quoted = false, inQuotes = false, fieldStarted = false;
    auto endField = [&] {
        // Read before the flags are reset: a,,"" gives the text a, a NULL and an empty string.
        field.null = !quoted && field.text.empty();
        row.push_back(field);
        field = {};
        quoted = inQuotes = fieldStarted = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field.text += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field.text += c;
            }
            continue;
        }
        // A quote opens quoting only at the start of a field; in 5"x it is kept as text.
        if (c == '"' && !fieldStarted) {
            quoted = inQuotes = fieldStarted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endField();
            // A blank line parses as one NULL field and is dropped; a line holding just "" is
            // kept.
            if (!(row.size() == 1 && row[0].null))
                rows.push_back(row);
            row.clear();
        } else {
            field.text += c;
            fieldStarted = true;
        }
    }
    if (inQuotes)
        fail(name + ": unterminated quoted field");
    // The last record may lack a line break: a, at the end of the text still gives a and a NULL.
    if (fieldStarted || !row.empty()) {
        endField();
        rows.push_back(row);
    }
    return rows;
}

sqlite3 *openDb(const fs::path &path, int flags)
{
    sqlite3 *db = nullptr;
    // A failed open can still yield a handle, which holds the message. On success the caller must
    // close it.
    if (sqlite3_open_v2(path.string().c_str(), &db, flags, nullptr) != SQLITE_OK)
        fail("cannot open " + path.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
    return db;
}

bool hasTable(sqlite3 *db, const char *schema, const char *table)
{
    return sqlite3_table_column_metadata(db, schema, table, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
           == SQLITE_OK;
}
