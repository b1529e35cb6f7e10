// dbbuild: makes the program's SQLite databases from text kept in the repository.
//
//   dbbuild build   OUT.db  FILE...       schema (.sql) and rows (.csv, one table per file,
//                                         named by the file name before its first '.')
//   dbbuild install TEMPLATE.db TARGET.db  put a freshly built database beside the program:
//                                         a missing target is copied; an existing one keeps
//                                         every row and gains the tables it lacks and the
//                                         shipped report bindings of every (editor, template)
//                                         pair it has no binding for
//   dbbuild templates SHIPPED_DIR MANIFEST TARGET_DIR TARGET.db
//                                         put the shipped report templates (SHIPPED_DIR, with
//                                         its bb.csv) into the folder beside the program: a
//                                         missing one is copied, an unchanged copy of an
//                                         earlier shipped version is replaced with its
//                                         bindings, a changed or user-made one is kept, and
//                                         what was kept is said (see templates.h)
//   dbbuild shipped SHIPPED_DIR           the fingerprints of a shipped set, as the manifest
//                                         and an installation's record list them
//
// The build never touches what a user drew: a template the user has bound keeps the user's
// bindings, whatever the shipped ones are; only bindings as an earlier version shipped them
// are replaced, with their unchanged template.
#include "common.h"
#include "templates.h"

#include <cstring>
#include <iostream>
#include <tuple>

namespace {

void loadCsv(sqlite3 *db, const fs::path &path)
{
    const std::string table = path.filename().string().substr(0, path.filename().string().find('.'));
    auto rows = parseCsv(readFile(path), path.string());
    if (rows.empty())
        return;
    const auto &header = rows.front();
    std::string sql = "INSERT INTO " + quoteIdent(table) + " (";
    std::string marks;
    for (size_t i = 0; i < header.size(); ++i) {
        sql += (i ? "," : "") + quoteIdent(header[i].text);
        marks += i ? ",?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        fail(path.string() + ": " + sqlite3_errmsg(db));
    for (size_t r = 1; r < rows.size(); ++r) {
        const auto &row = rows[r];
        if (row.size() != header.size())
            fail(path.string() + ": row " + std::to_string(r + 1) + " has " + std::to_string(row.size())
                 + " fields, the header " + std::to_string(header.size()));
        sqlite3_reset(stmt);
        for (size_t i = 0; i < row.size(); ++i) {
            if (row[i].null)
                sqlite3_bind_null(stmt, int(i + 1));
            else
                sqlite3_bind_text(stmt, int(i + 1), row[i].text.c_str(), int(row[i].text.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(stmt) != SQLITE_DONE)
            fail(path.string() + ": row " + std::to_string(r + 1) + ": " + sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
}

int build(const fs::path &out, const std::vector<fs::path> &inputs)
{
    fs::path tmp = out;
    tmp += ".tmp";
    fs::remove(tmp);
    sqlite3 *db = openDb(tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", "start");
    for (const auto &input : inputs) {
        const std::string ext = input.extension().string();
        if (ext == ".sql")
            exec(db, readFile(input), input.string());
        else if (ext == ".csv")
            loadCsv(db, input);
        else
            fail("unknown input " + input.string());
    }
    exec(db, "COMMIT", "commit");
    exec(db, "PRAGMA journal_mode=DELETE", "journal");
    exec(db, "VACUUM", "vacuum");
    sqlite3_close(db);
    fs::rename(tmp, out);
    return 0;
}

// The number of rows the statement changed.
int changes(sqlite3 *db, const std::string &sql, const std::string &context)
{
    exec(db, sql, context);
    return sqlite3_changes(db);
}

// Copies the template to a missing target, or adds to an existing target the tables
// (with their rows) and indexes it lacks, and the shipped bindings of the templates it has
// none for. Existing tables and rows are left alone.
int install(const fs::path &templ, const fs::path &target)
{
    if (!fs::exists(target)) {
        fs::path tmp = target;
        tmp += ".tmp";
        fs::copy_file(templ, tmp, fs::copy_options::overwrite_existing);
        fs::rename(tmp, target);
        std::cout << "dbbuild: created " << target.string() << '\n';
        return 0;
    }
    sqlite3 *db = openDb(target, SQLITE_OPEN_READWRITE);
    sqlite3_busy_timeout(db, kBusyWaitMs);
    sqlite3_stmt *attach = nullptr;
    sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS tpl", -1, &attach, nullptr);
    const std::string templPath = templ.string();
    sqlite3_bind_text(attach, 1, templPath.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(attach) != SQLITE_DONE)
        fail("cannot attach " + templPath + ": " + sqlite3_errmsg(db));
    sqlite3_finalize(attach);

    // The write lock first (waiting out a program that is saving), then what is missing is
    // decided under it.
    exec(db, "BEGIN IMMEDIATE", "begin (the database stayed busy for " + std::to_string(kBusyWaitMs / 1000) + " s)");
    // A full-text table (with the tables it keeps its index in) and the triggers that keep it in
    // step are left to the program's start: its upgrade makes them and fills the index from the
    // rows the database holds, in one transaction, which copying the template's would not.
    sqlite3_stmt *missing = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT t.type, t.name, t.sql FROM tpl.sqlite_master t "
                       "WHERE t.sql IS NOT NULL AND t.name NOT LIKE 'sqlite_%' AND t.type <> 'trigger' "
                       "AND t.name NOT IN (SELECT name FROM pragma_table_list "
                       "WHERE schema = 'tpl' AND type IN ('virtual', 'shadow')) "
                       "AND t.name NOT IN (SELECT name FROM main.sqlite_master) "
                       "ORDER BY t.type = 'index', t.rowid",
                       -1, &missing, nullptr);
    std::vector<std::tuple<std::string, std::string, std::string>> todo;
    while (sqlite3_step(missing) == SQLITE_ROW)
        todo.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(missing, 0)),
                          reinterpret_cast<const char *>(sqlite3_column_text(missing, 1)),
                          reinterpret_cast<const char *>(sqlite3_column_text(missing, 2)));
    sqlite3_finalize(missing);
    for (const auto &[type, name, sql] : todo) {
        exec(db, sql, "create " + name);
        if (type == "table")
            exec(db, "INSERT INTO main." + quoteIdent(name) + " SELECT * FROM tpl." + quoteIdent(name), "fill " + name);
        std::cout << "dbbuild: added " << type << ' ' << name << " to " << target.string() << '\n';
    }
    // The bindings of templates shipped since the target was made (or never bound there): a
    // pair the user has bound, even to one cell, keeps exactly what the user drew. The second
    // database has no bindings.
    const int bindings = !hasTable(db, "main", "bb") || !hasTable(db, "tpl", "bb") ? 0 : changes(db,
                                 "INSERT INTO main.bb (fname, bbname, lt1, lt2, lt3) "
                                 "SELECT t.fname, t.bbname, t.lt1, t.lt2, t.lt3 FROM tpl.bb t "
                                 "WHERE NOT EXISTS (SELECT 1 FROM main.bb m WHERE m.fname = t.fname AND m.bbname = t.bbname) "
                                 "ORDER BY t.id",
                                 "add shipped bindings");
    if (bindings > 0)
        std::cout << "dbbuild: added " << bindings << " shipped report bindings to " << target.string() << '\n';
    exec(db, "COMMIT", "commit");
    sqlite3_close(db);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "build") == 0) {
        std::vector<fs::path> inputs(argv + 3, argv + argc);
        return build(argv[2], inputs);
    }
    if (argc == 4 && std::strcmp(argv[1], "install") == 0)
        return install(argv[2], argv[3]);
    if (argc == 6 && std::strcmp(argv[1], "templates") == 0)
        return updateTemplates(argv[2], argv[3], argv[4], argv[5]);
    if (argc == 3 && std::strcmp(argv[1], "shipped") == 0)
        return printShipped(argv[2]);
    std::cerr << "usage: dbbuild build OUT.db FILE... | dbbuild install TEMPLATE.db TARGET.db\n"
                 "       dbbuild templates SHIPPED_DIR MANIFEST TARGET_DIR TARGET.db | dbbuild shipped SHIPPED_DIR\n";
    return 2;
}
