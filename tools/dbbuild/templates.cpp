/*
 * Fingerprints a set of shipped report workbooks and their bindings, and brings an installation's
 * folder and its bb table up to that set while keeping what was changed there. readShipped loads
 * the set; printShipped lists it, and updateTemplates compares it with the target. A workbook or
 * an editor's bindings count as unchanged when their line, built by fileLine or bindLine, is in
 * the manifest or the installation's record. Lines are compared whole, so changing how a
 * fingerprint or line is formed makes earlier entries stop matching. The record is written last,
 * after the bindings are committed.
 */
#include "templates.h"

#include "sha256.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace {

// The installation's record of the versions shipped to it, inside its template folder.
const char *const kRecordName = ".shipped";
// The part of a workbook that says when it was written, different in every build.
const char *const kTimestampPart = "docProps/core.xml";

// One row of bb without its keys: lt1, lt2 and lt3, in that order.
struct Binding {
    std::string control, cell, detail;
};
using Bindings = std::map<std::string, std::vector<Binding>>; // editor -> rows, in stored order

// Bindings are keyed by template and then editor, the reverse of the CSV's first two columns. A
// template without bindings has no entry in the second map.
struct ShippedSet {
    std::map<std::string, std::string> files; // template -> fingerprint
    std::map<std::string, Bindings> bindings; // template -> its pairs
};

std::string bytesFingerprint(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Sha256 hash;
    // The six bytes are the word and its terminating zero; they keep the result apart from a plain
    // hash of the same content.
    hash.add("bytes", 6);
    hash.add(bytes.str());
    return hash.hex();
}

// The fingerprint of a workbook's parts; a file that is no readable workbook gets that of its
// bytes, which no shipped version has.
std::string fileFingerprint(const fs::path &path)
{
    int error = 0;
    // The archive is only read, so it is released with zip_discard, which writes nothing back.
    // Each part opened below is closed before it.
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(path.string().c_str(), ZIP_RDONLY, &error),
                                                          zip_discard);
    if (!archive)
        return bytesFingerprint(path);
    std::vector<std::pair<std::string, zip_uint64_t>> parts;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(archive.get(), zip_uint64_t(i), 0);
        if (!name)
            return bytesFingerprint(path);
        // Without this skip, two builds of the same workbook would get different fingerprints, and
        // an untouched copy would look changed.
        if (std::strcmp(name, kTimestampPart) != 0)
            parts.emplace_back(name, zip_uint64_t(i));
    }
    // Parts are hashed by name order and by their unpacked content, so neither the order of the
    // entries in the archive nor their compression affects the result.
    std::sort(parts.begin(), parts.end());
    Sha256 hash;
    for (const auto &[name, index] : parts) {
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> part(zip_fopen_index(archive.get(), index, 0), zip_fclose);
        if (!part)
            return bytesFingerprint(path);
        std::string content;
        char buffer[65536];
        zip_int64_t read = 0;
        while ((read = zip_fread(part.get(), buffer, sizeof buffer)) > 0)
            content.append(buffer, size_t(read));
        // zip_fread gives 0 at the end of a part and a negative value on an error; a half-read
        // part must not go into the hash.
        if (read < 0)
            return bytesFingerprint(path);
        const std::string size = std::to_string(content.size());
        // Name and size each go in with their terminating zero, then the content: a part a.xml
        // holding abc adds a.xml, 0, the digit 3, 0, abc. The size fixes where the content ends,
        // so bytes cannot move between neighbouring parts unnoticed.
        hash.add(name.c_str(), name.size() + 1);
        hash.add(size.c_str(), size.size() + 1);
        hash.add(content);
    }
    return hash.hex();
}

std::string bindingFingerprint(const std::vector<Binding> &rows)
{
    std::vector<std::string> lines;
    // The separators keep the columns apart, so control ab with cell c differs from control a with
    // cell bc. An empty detail and a NULL one give the same line, since columnText reads NULL as
    // empty text.
    for (const Binding &row : rows)
        lines.push_back(row.control + '\x1f' + row.cell + '\x1f' + row.detail + '\x1e');
    // Sorting makes the stored order of the rows irrelevant; a repeated row still counts.
    std::sort(lines.begin(), lines.end());
    Sha256 hash;
    for (const std::string &line : lines)
        hash.add(line);
    return hash.hex();
}

// The tab-separated form is what the manifest and the record hold. Any change here must be made to
// the existing manifest lines too, or they no longer match.
std::string fileLine(const std::string &name, const std::string &fingerprint)
{
    return "file\t" + name + '\t' + fingerprint;
}

std::string bindLine(const std::string &name, const std::string &editor, const std::string &fingerprint)
{
    return "bind\t" + name + '\t' + editor + '\t' + fingerprint;
}

// The workbooks of a folder, by file name.
std::vector<std::string> workbooksIn(const fs::path &folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error code a folder that cannot be opened gives an empty list instead of an
    // exception; readShipped turns that into a failure. The extension is compared exactly, so
    // .XLSX is passed over.
    for (const auto &entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".xlsx")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

ShippedSet readShipped(const fs::path &folder)
{
    ShippedSet set;
    for (const std::string &name : workbooksIn(folder))
        set.files[name] = fileFingerprint(folder / name);
    if (set.files.empty())
        fail("no shipped templates in " + folder.string());
    const fs::path csv = folder / "bb.csv";
    const auto rows = parseCsv(readFile(csv), csv.string());
    // Only the first two column names are checked; the other three are taken by position as
    // control, cell and detail.
    if (rows.empty() || rows.front().size() != 5 || rows.front()[0].text != "fname" || rows.front()[1].text != "bbname")
        fail(csv.string() + ": not the shipped bindings (fname,bbname,lt1,lt2,lt3)");
    for (size_t r = 1; r < rows.size(); ++r) {
        const auto &row = rows[r];
        // The number reported counts the header as row 1, so rows[1] is row 2. Blank lines were
        // dropped by parseCsv and are not counted.
        if (row.size() != 5)
            fail(csv.string() + ": row " + std::to_string(r + 1) + " has " + std::to_string(row.size()) + " fields");
        set.bindings[row[1].text][row[0].text].push_back({row[2].text, row[3].text, row[4].text});
    }
    return set;
}

std::vector<std::string> shippedLines(const ShippedSet &set)
{
    // Both maps iterate in key order, so the same set gives the same lines in the same order.
    std::vector<std::string> lines;
    for (const auto &[name, fingerprint] : set.files)
        lines.push_back(fileLine(name, fingerprint));
    for (const auto &[name, pairs] : set.bindings)
        for (const auto &[editor, rows] : pairs)
            lines.push_back(bindLine(name, editor, bindingFingerprint(rows)));
    return lines;
}

// The lines of a manifest or record, without comments and blank lines.
std::set<std::string> readLines(const fs::path &path)
{
    std::set<std::string> lines;
    std::istringstream text(readFile(path));
    std::string line;
    while (std::getline(text, line)) {
        // A manifest saved with CRLF line ends would otherwise keep a carriage return on each line
        // and match nothing.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() != '#')
            lines.insert(line);
    }
    return lines;
}

// Turns a NULL column into empty text, which a std::string could not be built from directly.
std::string columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? text : "";
}

// The template's bindings in the database, by editor.
Bindings storedBindings(sqlite3 *db, const std::string &name)
{
    Bindings pairs;
    sqlite3_stmt *query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fname, lt1, lt2, lt3 FROM bb WHERE bbname = ? ORDER BY id", -1, &query, nullptr)
        != SQLITE_OK)
        fail(std::string("cannot read the bindings: ") + sqlite3_errmsg(db));
    sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(query)) == SQLITE_ROW)
        pairs[columnText(query, 0)].push_back({columnText(query, 1), columnText(query, 2), columnText(query, 3)});
    sqlite3_finalize(query);
    // The loop ends on an error as well as at the last row. Taking a partial read for the whole
    // would give a wrong fingerprint, and the pair would be judged by it.
    if (step != SQLITE_DONE)
        fail(std::string("cannot read the bindings: ") + sqlite3_errmsg(db));
    return pairs;
}

// Replaces the pair's rows by the given ones (none: the pair is dropped).
void writeBindings(sqlite3 *db, const std::string &name, const std::string &editor, const std::vector<Binding> &rows)
{
    // Runs inside the caller's transaction, so the deletion and the new rows take effect together
    // at its commit. Deleting a pair that has no rows also succeeds, which lets the same call add
    // a new pair.
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM bb WHERE bbname = ? AND fname = ?", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, editor.c_str(), -1, SQLITE_TRANSIENT);
    const int deleted = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (deleted != SQLITE_DONE)
        fail("cannot replace the bindings of " + name + ": " + sqlite3_errmsg(db));
    sqlite3_prepare_v2(db, "INSERT INTO bb (fname, bbname, lt1, lt2, lt3) VALUES (?, ?, ?, ?, ?)", -1, &statement, nullptr);
    for (const Binding &row : rows) {
        // SQLite refuses new values on a statement that has been stepped until it is reset. Values
        // survive a reset, so all five are bound again for each row, the NULL included.
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, editor.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 3, row.control.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 4, row.cell.c_str(), -1, SQLITE_TRANSIENT);
        // An empty detail is stored as the database build stores it, as NULL.
        if (row.detail.empty())
            sqlite3_bind_null(statement, 5);
        else
            sqlite3_bind_text(statement, 5, row.detail.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) != SQLITE_DONE)
            fail("cannot replace the bindings of " + name + ": " + sqlite3_errmsg(db));
    }
    sqlite3_finalize(statement);
}

// Copies the file over the target in one step: the target is the old file or the new one.
void replaceFile(const fs::path &from, const fs::path &to)
{
    // The temporary file sits in the target's folder, so the rename stays on one file system. Its
    // name ends in .new, so workbooksIn does not list one left by a broken-off run, and the next
    // copy overwrites it.
    fs::path tmp = to;
    tmp += ".new";
    std::error_code error;
    fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(tmp, to, error);
    if (error) {
        fs::remove(tmp);
        fail("cannot write " + to.string() + ": " + error.message());
    }
}

std::string joined(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

int printShipped(const fs::path &folder)
{
    for (const std::string &line : shippedLines(readShipped(folder)))
        std::cout << line << '\n';
    return 0;
}

// Failures end the process through fail; a normal return is 0, also when templates were kept.
int updateTemplates(const fs::path &shippedDir, const fs::path &manifest, const fs::path &target, const fs::path &database)
{
    const ShippedSet shipped = readShipped(shippedDir);
    const fs::path recordPath = target / kRecordName;
    // Without a record every shipped file counts as new to this installation, so the messages
    // about kept files appear on the first run.
    const std::set<std::string> record = fs::exists(recordPath) ? readLines(recordPath) : std::set<std::string>{};
    std::set<std::string> known = readLines(manifest);
    // The two sets answer different questions: known tells whether a file or pair is an unchanged
    // shipped one, while record alone tells whether this installation has already had a version.
    known.insert(record.begin(), record.end());
    std::error_code error;
    fs::create_directories(target, error);
    if (error)
        fail("cannot make " + target.string() + ": " + error.message());
    // Taken before the loop copies anything, as the choice of message at the end depends on the
    // folder's earlier state.
    const bool folderHadTemplates = !workbooksIn(target).empty();

    // The bindings are read and decided on under the write lock (waiting out a program that is
    // saving), and written in one transaction with the files replaced before it commits: an
    // update cut off between the two leaves current files with earlier shipped bindings, which
    // the next update brings up to date.
    sqlite3 *db = nullptr;
    // With no database, or one without bb, db stays null. Stored bindings are then empty, so
    // earlier is empty too, no binding is written and only the files are updated.
    if (fs::exists(database)) {
        db = openDb(database, SQLITE_OPEN_READWRITE);
        sqlite3_busy_timeout(db, kBusyWaitMs);
        exec(db, "BEGIN IMMEDIATE", "begin (the database stayed busy for " + std::to_string(kBusyWaitMs / 1000) + " s)");
        if (!hasTable(db, "main", "bb")) {
            exec(db, "ROLLBACK", "rollback");
            sqlite3_close(db);
            db = nullptr;
        }
    }

    std::vector<std::string> installed, said;
    bool anyNewVersion = false;
    static const Bindings kNoBindings;
    for (const auto &[name, fingerprint] : shipped.files) {
        const fs::path file = target / name;
        const std::string shown = (target / name).string();
        // The first update that brings this version says what it kept; later builds are quiet.
        const bool newVersion = !record.count(fileLine(name, fingerprint));
        anyNewVersion = anyNewVersion || newVersion;
        const auto found = shipped.bindings.find(name);
        const Bindings &current = found == shipped.bindings.end() ? kNoBindings : found->second;
        const Bindings stored = db ? storedBindings(db, name) : Bindings{};
        // The pairs bound as an earlier version shipped them, and those the user drew.
        std::vector<std::string> earlier, drawn;
        // Each stored pair falls in one of three groups. If E1 equals the current shipped rows it
        // is skipped, if E2 matches a known line it goes to earlier, and if E3 matches neither it
        // goes to drawn. The current version is tested first, so up-to-date pairs are not
        // rewritten.
        for (const auto &[editor, rows] : stored) {
            const std::string print = bindingFingerprint(rows);
            const auto now = current.find(editor);
            if (now != current.end() && print == bindingFingerprint(now->second))
                continue;
            (known.count(bindLine(name, editor, print)) ? earlier : drawn).push_back(editor);
        }
        // Touches only the pairs in earlier, never those in drawn. A pair the current set no
        // longer has is written with no rows, which removes it.
        const auto bringUpToDate = [&, &name = name] {
            for (const std::string &editor : earlier) {
                const auto now = current.find(editor);
                writeBindings(db, name, editor, now == current.end() ? std::vector<Binding>{} : now->second);
            }
        };
        // A missing workbook is restored even when some of its pairs were drawn by the user; those
        // pairs stay as they are.
        if (!fs::exists(file)) {
            replaceFile(shippedDir / name, file);
            installed.push_back(name);
            bringUpToDate();
            continue;
        }
        const std::string print = fileFingerprint(file);
        // The file is already current, but its bindings may lag behind, for example after a run
        // that ended between replacing the file and the commit.
        if (print == fingerprint) {
            bringUpToDate();
            if (!earlier.empty())
                said.push_back(shown + ": its bindings for " + joined(earlier) + " brought up to the shipped version");
            continue;
        }
        const std::string newer = (shippedDir / name).string();
        // The file is not a known version under this name, so it stays, and so do its bindings,
        // including the pairs in earlier: they were made for a workbook that is not being
        // replaced.
        if (!known.count(fileLine(name, print))) {
            if (newVersion)
                said.push_back(shown + ": kept, it differs from every version shipped so far (changed by the user); "
                                       "the newly shipped one is " + newer);
            continue;
        }
        // One drawn pair is enough to hold back the whole template. The file and its earlier pairs
        // stay together, since new cells might not fit the old workbook.
        if (!drawn.empty()) {
            if (newVersion)
                said.push_back(shown + ": kept, an earlier shipped version whose bindings for " + joined(drawn)
                               + " were drawn again in the report designer; the newly shipped one is " + newer);
            continue;
        }
        // Reached only when the file is an unchanged earlier version and no pair was drawn, so
        // file and bindings can move on together.
        replaceFile(shippedDir / name, file);
        bringUpToDate();
        // Pairs the new version binds that the database lacks (the install adds them first).
        for (const auto &[editor, rows] : current)
            if (!stored.count(editor) && db) {
                writeBindings(db, name, editor, rows);
                // bringUpToDate has already run, so this entry only adds the editor to the message
                // below.
                earlier.push_back(editor);
            }
        said.push_back(shown + ": replaced by the newly shipped version (it was an unchanged copy of an earlier one)"
                       + (earlier.empty() ? "" : ", with its bindings for " + joined(earlier)));
    }
    if (db) {
        // One commit covers all templates. If the run fails before it, no binding change is kept,
        // though files already replaced stay replaced.
        exec(db, "COMMIT", "commit");
        sqlite3_close(db);
    }
    // Workbooks of the user's own: never touched, named when an update brings a new version.
    if (anyNewVersion) {
        for (const std::string &name : workbooksIn(target)) {
            if (shipped.files.count(name))
                continue;
            // The line includes the file name, so a shipped workbook copied under another name is
            // reported as the user's own.
            const bool shippedEarlier = known.count(fileLine(name, fileFingerprint(target / name))) > 0;
            said.push_back((target / name).string()
                           + (shippedEarlier ? ": kept, a template no longer shipped" : ": kept, not a shipped template (made by the user)"));
        }
    }
    if (!installed.empty()) {
        // A folder that held no workbooks gets one line with the count; otherwise each restored or
        // added file is named.
        if (folderHadTemplates)
            for (const std::string &name : installed)
                std::cout << "dbbuild: installed " << (target / name).string() << '\n';
        else
            std::cout << "dbbuild: installed " << installed.size() << " shipped report templates into " << target.string() << '\n';
    }
    for (const std::string &line : said)
        std::cout << "dbbuild: " << line << '\n';

    // The record keeps every version shipped to this installation.
    std::set<std::string> updated = record;
    // Lines are added and none removed, so a copy of a version shipped long ago is still
    // recognised once the manifest no longer lists it.
    for (const std::string &line : shippedLines(shipped))
        updated.insert(line);
    // When nothing was added the file is left alone. A run that failed earlier never gets here, so
    // the next one still treats the version as new and gives its messages.
    if (updated != record) {
        fs::path tmp = recordPath;
        tmp += ".new";
        {
            // The heading lines start with #, which readLines skips. Writing to a temporary file
            // and renaming it keeps the old record in place until the new one is written.
            std::ofstream out(tmp, std::ios::binary);
            out << "# The report templates and bindings shipped to this installation, written by each update\n"
                   "# (dbbuild templates): a template or binding equal to one of them is unchanged since it was\n"
                   "# shipped, and the next update may replace it by a newer shipped version.\n";
            for (const std::string &line : updated)
                out << line << '\n';
            if (!out)
                fail("cannot write " + tmp.string());
        }
        fs::rename(tmp, recordPath, error);
        if (error)
            fail("cannot write " + recordPath.string() + ": " + error.message());
    }
    return 0;
}
