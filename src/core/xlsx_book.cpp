/*
 * Writes a table to a new workbook and reads one sheet of a workbook back as rows of text. Writing
 * goes through libxlsxwriter into a partial file that takes the final name only on success.
 * Reading opens the file as a zip archive, finds the sheet's part through the workbook and its
 * relationships, loads the shared strings, then places each cell by its name. CellName() and
 * ParseCellName() convert between zero-based positions and names such as "A1".
 */
#include "xlsx_book.h"

#include "numtext.h"
#include "xlsx_parts.h"

#include <QFile>
#include <QVariant>

#include <pugixml.hpp>
#include <xlsxwriter.h>
#include <zip.h>

#include <cstdio>
#include <memory>

namespace {

// A cell text of blanks only is a text like any other.
constexpr unsigned kTextFlags = pugi::parse_default | pugi::parse_ws_pcdata;

// Returns false throughout, so a failing routine can report and leave in one statement; `error`
// may be null.
bool setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

QString CellName(int column, int row)
{
    QString letters;
    // Column letters have no zero digit, hence the c - 1 in each step. Column 27 starts as c = 28:
    // 27 % 26 = 1 gives B, then c = 1 gives A, so the name reads "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

bool ParseCellName(const QString &name, int *column, int *row)
{
    // A workbook holds at most 16384 columns (A to XFD) and 1048576 rows; a longer name is
    // refused before its number can overflow.
    constexpr int kMaxColumns = 16384, kMaxRows = 1048576;
    // Reads letters in either case, then takes the whole rest as the row number. "ab12" gives 1,
    // then 1 * 26 + 2 = 28, so column 27 and row 11. The limit is checked after each letter.
    int i = 0, col = 0;
    for (; i < name.size(); ++i) {
        const char16_t c = QChar::toUpper(name[i].unicode());
        if (c < u'A' || c > u'Z')
            break;
        col = col * 26 + (c - u'A' + 1);
        if (col > kMaxColumns)
            return false;
    }
    bool ok = false;
    const int r = name.mid(i).toInt(&ok);
    // Refuses a name without letters, without a number, or with anything after the number such as
    // "A1B". The outputs are set only past this point, so a failed call leaves them untouched.
    if (i == 0 || !ok || r < 1 || r > kMaxRows)
        return false;
    *column = col - 1;
    *row = r - 1;
    return true;
}

bool WriteXlsxTable(const QString &path, const QStringList &titles, const QVector<int> &widthsPx,
                    const QVector<QVector<QVariant>> &rows, QString *error)
{
    // Written under a name of its own and renamed when complete, so a failed export leaves
    // neither half a workbook nor a damaged earlier file of that name.
    const QString partial = path + QStringLiteral(".partial");
    const QByteArray file = QFile::encodeName(partial);
    lxw_workbook *workbook = workbook_new(file.constData());
    if (!workbook)
        return setError(error, QStringLiteral("cannot create workbook"));
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format *font = workbook_add_format(workbook);
    format_set_font_name(font, "宋体");
    format_set_font_size(font, 9);
    // A cell the sheet cannot hold (a text over 32767 characters, a row beyond the sheet's
    // last) is refused by the library; the export then fails rather than leave it out.
    lxw_error refused = LXW_NO_ERROR;
    // Keeps the first refusal, as later ones must not hide the cause; the row loop below stops on
    // it.
    auto keep = [&refused](lxw_error result) {
        if (refused == LXW_NO_ERROR)
            refused = result;
    };
    for (int c = 0; c < titles.size(); ++c) {
        const QByteArray title = titles[c].toUtf8();
        keep(worksheet_write_string(sheet, 0, lxw_col_t(c), title.constData(), font));
        // Pixels become the library's character units: 70 gives a width of 10. A missing, zero or
        // negative width leaves the column at its default.
        if (c < widthsPx.size() && widthsPx[c] > 0)
            keep(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widthsPx[c] / 7.0, nullptr));
    }
    for (int r = 0; r < rows.size() && refused == LXW_NO_ERROR; ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant &v = rows[r][c];
            const lxw_row_t row = lxw_row_t(r + 1);
            // A null value writes no cell, but the later values of the row keep their columns.
            if (v.isNull())
                continue;
            const int type = v.typeId();
            // These types become numeric cells by way of double, so integers beyond 2^53 may lose
            // their last digits. Other types, bool among them, are stored as text.
            if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double
                || type == QMetaType::UInt || type == QMetaType::ULongLong) {
                keep(worksheet_write_number(sheet, row, lxw_col_t(c), v.toDouble(), font));
            } else {
                const QByteArray text = v.toString().toUtf8();
                keep(worksheet_write_string(sheet, row, lxw_col_t(c), text.constData(), font));
            }
        }
    }
    // Needed even after a refusal: closing is what frees the workbook as well as what writes the
    // file.
    const lxw_error result = workbook_close(workbook);
    if (refused != LXW_NO_ERROR || result != LXW_NO_ERROR) {
        QFile::remove(partial);
        return setError(error, QString::fromUtf8(lxw_strerror(refused != LXW_NO_ERROR ? refused : result)));
    }
    // The partial name lies in the same directory, so the rename stays within one file system.
    if (std::rename(file.constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(partial);
        return setError(error, QStringLiteral("cannot name the workbook ") + path);
    }
    return true;
}

bool ReadXlsxSheet(const QString &path, int sheetIndex, QVector<QStringList> *rows, QString *error)
{
    // Cleared before anything can fail, and rows are appended only after the last error return, so
    // a failed read leaves the list empty.
    rows->clear();
    int zipError = 0;
    const QByteArray file = QFile::encodeName(path);
    // The archive is only read, so discarding it is the right way to close it, and the smart
    // pointer does so on each return path.
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(file.constData(), ZIP_RDONLY, &zipError),
                                                           zip_discard);
    if (!archive)
        return setError(error, QStringLiteral("not a workbook: ") + path);

    // Workbook order of sheets -> relationship ids -> part names.
    pugi::xml_document workbook, rels, shared, sheet;
    XlsxPartReader parts(archive.get());
    const QByteArray wbXml = parts.read("xl/workbook.xml");
    const QByteArray relXml = parts.read("xl/_rels/workbook.xml.rels");
    if (parts.tooLarge())
        return setError(error, XlsxPartReader::tooLargeMessage(path));
    if (!workbook.load_buffer(wbXml.constData(), size_t(wbXml.size())) || !rels.load_buffer(relXml.constData(), size_t(relXml.size())))
        return setError(error, QStringLiteral("workbook parts missing"));
    const std::string target = XlsxSheetPart(workbook, rels, sheetIndex);
    if (target.empty())
        return setError(error, QStringLiteral("no sheet %1").arg(sheetIndex));

    // Loaded before the sheet because cells of type "s" hold only an index into this list. A
    // workbook without the part leaves the list empty.
    QStringList strings;
    const QByteArray sharedXml = parts.read("xl/sharedStrings.xml");
    if (!sharedXml.isEmpty() && shared.load_buffer(sharedXml.constData(), size_t(sharedXml.size()), kTextFlags))
        for (pugi::xml_node si : shared.child("sst").children("si"))
            strings << XlsxNodeText(si);

    const QByteArray sheetXml = parts.read(target.c_str());
    if (parts.tooLarge())
        return setError(error, XlsxPartReader::tooLargeMessage(path));
    if (!sheet.load_buffer(sheetXml.constData(), size_t(sheetXml.size()), kTextFlags))
        return setError(error, QStringLiteral("sheet unreadable"));
    for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
        for (pugi::xml_node cell : row.children("c")) {
            int col = 0, r = 0;
            // Position comes from the cell's own name, not its order in the file, as empty cells
            // may be left out there. A cell without a valid name is skipped.
            if (!ParseCellName(QString::fromUtf8(cell.attribute("r").value()), &col, &r))
                continue;
            const std::string type = cell.attribute("t").value();
            QString text;
            if (type == "s") {
                const int index = cell.child("v").text().as_int(-1);
                // A missing index reads as -1; that or one past the end gives an empty text
                // instead of reading outside the list.
                text = index >= 0 && index < strings.size() ? strings[index] : QString();
            } else if (type == "inlineStr") {
                text = XlsxNodeText(cell.child("is"));
            } else {
                text = QString::fromUtf8(cell.child("v").text().get());
                bool numeric = false;
                const double v = text.toDouble(&numeric);
                // Only a cell without a type attribute is reformatted as a number. A typed one
                // keeps its stored text, so a formula's text result "007" stays as it is.
                if (type.empty() && numeric)
                    text = GeneralNumberText(v);
            }
            // Fills the gaps up to this cell: if C5 comes first, four empty rows are added, then a
            // fifth with two empty texts before it. Rows end at their last cell, so their lengths
            // can differ, and a repeated name overwrites the earlier text.
            while (rows->size() <= r)
                rows->append(QStringList());
            QStringList &cells = (*rows)[r];
            while (cells.size() <= col)
                cells.append(QString());
            cells[col] = text;
        }
    }
    return true;
}
