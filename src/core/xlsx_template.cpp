/*
 * Opens one sheet of an .xlsx package as XML, edits it in memory and writes the package back with
 * the changed parts replaced. open() reads the package into Data, the editing methods change its
 * XML documents and raise a flag for each part they touch, and saveAs() copies the original bytes
 * to the target and swaps in the flagged parts. Cells are found through rowIndex, so positions are
 * first made explicit (normalizePositions) and then indexed (indexRows); an edit that adds or
 * moves rows has to keep that index in step. New text is stored inline in its cell, which leaves
 * the shared strings untouched. insertRows() works out the moved formulas and ranges before it
 * changes anything, so a refusal leaves the sheet as it was.
 */
#include "xlsx_template.h"

#include "numtext.h"
#include "xlsx_book.h"
#include "xlsx_parts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

// Whitespace-only texts (" " in a cell) and everything else of a part must survive a
// read and write unchanged.
constexpr unsigned kParseFlags = pugi::parse_full | pugi::parse_ws_pcdata;
// Columns A to XFD. Columns are 0-based in this code, so the last one is 16383, the value
// setRowBreaks writes as the end of a break.
constexpr int kMaxColumns = 16384;
// Bounds both ways of counting: a 0-based row must stay below it, while a row number as written in
// the sheet may equal it.
constexpr int kMaxRows = XlsxTemplate::kSheetRows;

// False for empty data as well as for malformed XML, so a part that is missing, unreadable or
// refused for its size ends the same way. open() asks the part reader afterwards which of these it
// was.
bool load(pugi::xml_document &doc, const QByteArray &data)
{
    return !data.isEmpty() && doc.load_buffer(data.constData(), size_t(data.size()), kParseFlags, pugi::encoding_utf8);
}

// Raw format adds no indentation or line breaks. The parse flags keep whitespace as text nodes, so
// pretty printing would mix new whitespace into texts that must stay as they were read.
QByteArray serialize(const pugi::xml_document &doc)
{
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    const std::string s = out.str();
    return QByteArray(s.data(), qsizetype(s.size()));
}

// The markup of one node and what is below it, for a plain text search; a null node gives an empty
// string, in which nothing is found.
std::string serializeNode(const pugi::xml_node &node)
{
    std::ostringstream out;
    if (node)
        node.print(out, "", pugi::format_raw);
    return out.str();
}

// The 0-based column from the cell's own name, so "C7" gives 2. A missing or unreadable name gives
// -1, which matches no real column; callers that list cells skip it.
int cellColumn(const pugi::xml_node &cell)
{
    int column = -1, row = -1;
    return ParseCellName(QString::fromLatin1(cell.attribute("r").value()), &column, &row) ? column : -1;
}

// A text as the sheet stores it: line ends as LF (a cell's line break), characters XML
// cannot carry as _xHHHH_, and a literal "_xHHHH_" escaped so it reads back as typed.
QString encodeCellText(QString text)
{
    // This has to run before control characters are encoded, or the escapes made below would be
    // escaped again. The opening underscore is what gets replaced: a typed "_x0041_" is stored as
    // "_x005F_x0041_", and decoding turns "_x005F_" back into "_" and leaves "x0041_" alone.
    static const QRegularExpression literal(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    text.replace(literal, QStringLiteral("_x005F_\\1"));
    // The pair goes first so that a CRLF becomes one line break; replacing the single CR first
    // would leave two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        // The loop works on UTF-16 units. A surrogate pair passes through as its two halves, and
        // U+0007 becomes "_x0007_", padded to the four digits that decoding expects. Tab and LF
        // stay because XML can carry them, and no CR is left at this point.
        const char16_t u = ch.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF)
            out += QStringLiteral("_x%1_").arg(QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        else
            out += ch;
    }
    return out;
}

// Turns each "_xHHHH_" into the single UTF-16 unit it names. Matches do not overlap: in
// "_x005F_x0041_" the first match uses up the second underscore, so the rest is plain text and the
// result is "_x0041_". Shared strings and inline texts both pass through here.
QString decodeCellText(const QString &text)
{
    // Without "_x" there can be no escape, so such a text is returned as it is and the expression
    // is not run.
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    auto it = escaped.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// An invalid QColor means that no colour is known: the node is missing, names a theme colour, or
// uses a palette entry past those listed here. An eight-digit rgb value is alpha first, and the
// alpha is skipped, so "FFFFCC00" gives "#FFCC00". Callers test isValid() rather than compare with
// a default.
QColor colorOf(const pugi::xml_node &color)
{
    if (!color)
        return {};
    if (const char *rgb = color.attribute("rgb").value(); std::strlen(rgb) == 8)
        return QColor(QStringLiteral("#") + QString::fromLatin1(rgb + 2));
    // The first sixteen entries of the legacy palette cover the colours templates use.
    static const char *const palette[] = {"#000000", "#FFFFFF", "#FF0000", "#00FF00", "#0000FF", "#FFFF00",
                                          "#FF00FF", "#00FFFF", "#000000", "#FFFFFF", "#FF0000", "#00FF00",
                                          "#0000FF", "#FFFF00", "#FF00FF", "#00FFFF"};
    const int indexed = color.attribute("indexed").as_int(-1);
    if (indexed >= 0 && indexed < 16)
        return QColor(QString::fromLatin1(palette[indexed]));
    return {};
}


// Rows inserted before the 0-based row `at`: a reference at or below it moves down, and a
// range reaching from above into the moved rows grows with them, as a spreadsheet program
// does when rows are inserted.
struct RowShift {
    int at = 0;
    int count = 0;
    // False when a moved row would pass the sheet's last row.
    bool apply(int *top, int *bottom) const
    {
        // The two ends move independently. With at = 5 and count = 3, rows 2 to 7 become 2 to 10,
        // rows 5 to 6 become 8 to 9, and rows 0 to 4 stay, since a range that ends right above the
        // insertion does not grow. On a false result the values have already been changed, so
        // callers must drop them.
        if (*top >= at)
            *top += count;
        if (*bottom >= at)
            *bottom += count;
        return *top < kMaxRows && *bottom < kMaxRows;
    }
};

// A cell reference of a formula or a range ("$B$12", "c3"); the row is 0-based.
struct CellRef {
    // For "$B$12" both flags are set, column is "B" and row is 11. The letters are kept as typed,
    // so text() gives "c3" back in lower case when its row did not move.
    bool columnFixed = false, rowFixed = false;
    QString column;
    int row = 0;
    QString text() const
    {
        return (columnFixed ? QStringLiteral("$") : QString()) + column + (rowFixed ? QStringLiteral("$") : QString())
               + QString::number(row + 1);
    }
};

// Accepts one to three ASCII letters and one to seven ASCII digits, each with an optional "$"
// before it, and nothing after them. The column is not checked against the sheet's last one. When
// the result is false, ref may be partly filled and must not be used.
bool parseCellRef(QStringView word, CellRef *ref)
{
    qsizetype i = 0;
    ref->columnFixed = i < word.size() && word[i] == u'$';
    i += ref->columnFixed;
    const qsizetype letters = i;
    while (i < word.size() && i - letters < 4 && word[i].isLetter() && word[i].unicode() < 0x80)
        ++i;
    // Longer names are no cell references: "Sheet12" has more than three letters before its
    // digits, and is left to the caller as a plain word.
    if (i == letters || i - letters > 3)
        return false;
    ref->column = word.mid(letters, i - letters).toString();
    ref->rowFixed = i < word.size() && word[i] == u'$';
    i += ref->rowFixed;
    const QStringView digits = word.mid(i);
    // Seven digits always fit an int, so the conversion below cannot overflow; the range check
    // then turns away row 0 and rows past the end of the sheet.
    bool ok = digits.size() > 0 && digits.size() <= 7;
    for (const QChar ch : digits)
        ok = ok && ch.isDigit() && ch.unicode() < 0x80;
    const int row = ok ? digits.toInt(&ok) : 0;
    if (!ok || row < 1 || row > kMaxRows)
        return false;
    ref->row = row - 1;
    return true;
}

// A whole-row reference ("$5", "12"); the row is 0-based.
bool parseRowRef(QStringView word, bool *fixed, int *row)
{
    *fixed = word.startsWith(u'$');
    const QStringView digits = word.mid(*fixed ? 1 : 0);
    bool ok = !digits.isEmpty() && digits.size() <= 7;
    for (const QChar ch : digits)
        ok = ok && ch.isDigit() && ch.unicode() < 0x80;
    // A word that is no number gives 0 here, so the row handed back is -1 together with a false
    // result.
    const int number = ok ? digits.toInt(&ok) : 0;
    *row = number - 1;
    return ok && number >= 1 && number <= kMaxRows;
}

// The characters that keep a formula's word in one piece. "$" belongs to it so that "$B$12"
// arrives whole, and the brackets keep "Table1[Col]" together, which then fails to parse as a cell
// and is copied unchanged. ":" is left out on purpose of the range handling: the two ends of a
// range are read as separate words.
bool isWordChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == u'$' || ch == u'_' || ch == u'.' || ch == u'\\' || ch == u'['
           || ch == u']';
}

// A formula with its references to `sheet` moved by shift: references qualified with the
// sheet's name always, unqualified ones when they belong to the sheet (cell formulas, not
// workbook names). Strings and references to other sheets are kept. False when a reference
// would pass the sheet's last row.
bool shiftFormula(const QString &formula, const RowShift &shift, const QString &sheet, bool unqualifiedIsSheet,
                  QString *out)
{
    // Copies the formula to out piece by piece and rewrites just the words that are references to
    // this sheet. With at = 5 and count = 2, the cell formula SUM(B3:B7)+Other!B7+"B7" becomes
    // SUM(B3:B9)+Other!B7+"B7": the range reaches into the moved rows and grows, the other sheet's
    // cell and the string stay. On a false result out holds an unfinished formula.
    out->clear();
    const qsizetype n = formula.size();
    QString qualifier;
    bool qualified = false;
    qsizetype i = 0;
    auto word = [&](qsizetype from) {
        qsizetype end = from;
        while (end < n && isWordChar(formula[end]))
            ++end;
        return end;
    };
    while (i < n) {
        const QChar ch = formula[i];
        if (ch == u'"') { // a string, "" inside it
            // A doubled quote is stepped over as a pair, so "a""b" is copied as one string. If the
            // closing quote is missing, end stops at the length of the formula, mid() cuts at the
            // end of the text and the loop finishes.
            qsizetype end = i + 1;
            while (end < n && !(formula[end] == u'"' && (end + 1 >= n || formula[end + 1] != u'"')))
                end += formula[end] == u'"' ? 2 : 1;
            *out += formula.mid(i, end + 1 - i);
            i = end + 1;
            continue;
        }
        if (ch == u'\'') { // a quoted sheet name, '' inside it
            // The name is collected with its doubled quotes reduced to one, so 'It''s' is compared
            // as It's, the way the workbook stores the sheet's name, while out receives the
            // original spelling. Quoted text without a "!" after it is just copied.
            qsizetype end = i + 1;
            QString name;
            while (end < n && !(formula[end] == u'\'' && (end + 1 >= n || formula[end + 1] != u'\''))) {
                name += formula[end];
                end += formula[end] == u'\'' ? 2 : 1;
            }
            *out += formula.mid(i, end + 1 - i);
            i = end + 1;
            if (i < n && formula[i] == u'!') {
                qualified = true;
                qualifier = name;
                *out += u'!';
                ++i;
            }
            continue;
        }
        if (!isWordChar(ch)) {
            *out += ch;
            ++i;
            qualified = false;
            continue;
        }
        const qsizetype end = word(i);
        const QStringView first = QStringView(formula).mid(i, end - i);
        if (end < n && formula[end] == u'!') {
            qualified = true;
            qualifier = first.toString();
            *out += first;
            *out += u'!';
            i = end + 1;
            continue;
        }
        // Sheet names are compared without regard to case, since a workbook cannot hold two sheets
        // that differ in case alone.
        const bool ours = qualified ? qualifier.compare(sheet, Qt::CaseInsensitive) == 0 : unqualifiedIsSheet;
        qualified = false;
        // A word right after another word's character or before "(" is a name or function.
        const bool standalone = (i == 0 || !isWordChar(formula[i - 1])) && !(end < n && formula[end] == u'(');
        // The forms are tried from the longest to the shortest: a range of cells, a range of whole
        // rows, then one cell. Whole columns such as "A:B" match none of them and are copied,
        // because inserted rows do not change them. The standalone test matters for functions like
        // LOG10(, whose name would otherwise parse as column LOG, row 10.
        CellRef a, b;
        bool fixedA = false, fixedB = false;
        int rowA = 0, rowB = 0;
        const bool range = end + 1 < n && formula[end] == u':' && isWordChar(formula[end + 1]);
        const qsizetype secondEnd = range ? word(end + 1) : end;
        const QStringView second = QStringView(formula).mid(end + 1, secondEnd - end - 1);
        if (ours && standalone && range && parseCellRef(first, &a) && parseCellRef(second, &b)) {
            if (!shift.apply(&a.row, &b.row))
                return false;
            *out += a.text() + u':' + b.text();
            i = secondEnd;
        } else if (ours && standalone && range && parseRowRef(first, &fixedA, &rowA)
                   && parseRowRef(second, &fixedB, &rowB)) {
            if (!shift.apply(&rowA, &rowB))
                return false;
            *out += (fixedA ? QStringLiteral("$") : QString()) + QString::number(rowA + 1) + u':'
                    + (fixedB ? QStringLiteral("$") : QString()) + QString::number(rowB + 1);
            i = secondEnd;
        } else if (ours && standalone && parseCellRef(first, &a)) {
            // A single cell is moved as a range whose two ends are the same row; the second end is
            // thrown away.
            int bottom = a.row;
            if (!shift.apply(&a.row, &bottom))
                return false;
            *out += a.text();
            i = end;
        } else {
            *out += first;
            i = end;
        }
    }
    return true;
}

// A list of ranges as a sheet stores them ("A1:B2 D4"), moved by shift; false when one
// would pass the last row or cannot be read.
bool shiftRanges(const char *text, const RowShift &shift, std::string *out)
{
    // With at = 1 and count = 2, "A1:B2 D4" becomes "A1:B4 D6": the first range grows because its
    // second row moves, the single cell moves down whole. A piece without a colon is its own first
    // and last end and is written back as one name.
    QStringList moved;
    for (const QString &piece : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList ends = piece.split(QLatin1Char(':'));
        int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
        if (ends.size() > 2 || !ParseCellName(ends.first(), &c0, &r0) || !ParseCellName(ends.last(), &c1, &r1)
            || !shift.apply(&r0, &r1))
            return false;
        moved << (ends.size() == 1 ? CellName(c0, r0) : CellName(c0, r0) + QLatin1Char(':') + CellName(c1, r1));
    }
    *out = moved.join(QLatin1Char(' ')).toStdString();
    return true;
}

} // namespace

// Everything known of one opened package: its bytes, the XML documents that can be edited, the
// lookups made from them, and notes on what has to be written. open() starts with a new Data, so
// nothing of a file opened before stays behind.
struct XlsxTemplate::Data {
    // The package's bytes as read from disk. saveAs() writes them out first and then replaces
    // parts, so parts without edits keep their content. Empty means that there is nothing to save.
    QByteArray source;
    std::string sheetPart;
    std::string relsPart = "xl/_rels/workbook.xml.rels";
    pugi::xml_document workbook, rels, sheet, contentTypes, styles;
    // The shared strings, already decoded; a cell of type "s" holds its position in this list.
    QStringList shared;
    // The positions in these three lists are the fontId and fillId of a cell format. Each font
    // adds an entry to both font lists, even without a size of its own, or the positions would
    // slip.
    std::vector<bool> boldFonts;
    std::vector<double> fontSizes; // points
    std::vector<QColor> fillColors;
    // What each cell format says of its font, fill and how its text meets the cell's edges.
    struct Format {
        // -1 stands for a format that names no font or fill. open() fills this struct by position
        // and lookOf() unpacks it by position, so the order of the members must match both.
        int font = -1, fill = -1;
        bool wrap = false, shrink = false;
    };
    std::vector<Format> cellFormats;
    // True when the opened sheet or another one has a formula; without formulas, resetFormulas()
    // has nothing to do. The other flag makes that work happen once per opened package.
    bool formulasInBook = false;
    bool formulasReset = false;
    std::string calcChainPart; // set while the workbook has a calculation chain
    // Each flag stands for one part that saveAs() writes anew. A change made to a document without
    // raising its flag never reaches the saved file.
    bool sheetChanged = false, workbookChanged = false, relsChanged = false, typesChanged = false;
    bool dropCalcChain = false;
    // Cell formats added for bordered cells: the thin border, and each format's bordered copy.
    bool stylesChanged = false;
    // Position of the added border among the borders of the styles part, -1 until the first cell
    // needs it. The map leads from a format's number to the number of its bordered copy, so cells
    // that share a format also share the copy.
    int thinBorder = -1;
    std::map<int, int> borderedFormats;
    QString sheetName;
    int sheetIndex = 0; // position of the sheet in the workbook
    // Row nodes by 0-based row, kept in step with sheetData so that a cell is found without
    // walking every row before it.
    std::map<int, pugi::xml_node> rowIndex;
    // What a growing sheet cannot carry along: formulas of other sheets that may read this
    // one, comments, and the last row a picture is anchored to (-1 without pictures).
    bool otherSheetsReferToSheets = false;
    bool hasComments = false;
    int lastAnchorRow = -1;

    pugi::xml_node worksheet() const { return sheet.child("worksheet"); }
    pugi::xml_node findCell(int column, int row) const;
    // The row's node, inserted in order when create is set and the sheet has none.
    pugi::xml_node rowNode(int row, bool create);
    // A child of the worksheet, inserted at its place in the part's order when missing.
    pugi::xml_node sheetChild(const char *name);
    // The rows of one of the sheet's own print names (_xlnm.Print_Titles, _xlnm.Print_Area).
    std::pair<int, int> namedRows(const char *name) const;
    bool indexRows();
    QString textOf(const pugi::xml_node &cell) const;
    CellLook lookOf(const pugi::xml_node &cell) const;
    void normalizePositions();
    void resetFormulas();
    void dropCalculationChain();
    void growDimension(int column, int row);
};

pugi::xml_node XlsxTemplate::Data::findCell(int column, int row) const
{
    // The row comes from the index, its cells are walked. The result is a null node when the row
    // or the cell is missing; reading attributes or children of a null node gives empty values, so
    // callers may chain on it without a test.
    const auto it = rowIndex.find(row);
    if (it == rowIndex.end())
        return {};
    for (pugi::xml_node c : it->second.children("c"))
        if (cellColumn(c) == column)
            return c;
    return {};
}

// False when a row lies outside the sheet or out of order: a damaged sheet, whose row
// numbers would otherwise size views and loops.
bool XlsxTemplate::Data::indexRows()
{
    // Row numbers must rise strictly. Since previous starts at 0, a zero or negative number fails
    // along with a repeated or falling one: rows 1, 3, 3 are refused at the third. The index is
    // keyed by the 0-based row, so number 1 is stored as 0. normalizePositions() must have run
    // first, because a row without a number reads as 0 here.
    rowIndex.clear();
    int previous = 0;
    for (pugi::xml_node r : worksheet().child("sheetData").children("row")) {
        const long long number = r.attribute("r").as_llong();
        if (number <= previous || number > kMaxRows)
            return false;
        previous = int(number);
        rowIndex.emplace_hint(rowIndex.end(), previous - 1, r);
    }
    return true;
}

// Rows and cells may leave out their position (it is then the one after the previous);
// naming every position lets cells be found and inserted in order.
void XlsxTemplate::Data::normalizePositions()
{
    // Rows without a number, then "5", then without one again, become 1, 5 and 6. A stated number
    // is clamped to just outside the sheet, which keeps the arithmetic within an int and still
    // leaves a bad row for indexRows() to refuse; the attribute itself is not corrected.
    int rowNumber = 0;
    for (pugi::xml_node r : worksheet().child("sheetData").children("row")) {
        if (pugi::xml_attribute a = r.attribute("r"))
            rowNumber = int(std::clamp(a.as_llong(), -1LL, static_cast<long long>(kMaxRows) + 1));
        else
            r.prepend_attribute("r") = rowNumber = std::min(rowNumber, kMaxRows) + 1;
        // Starting at -1 makes the first unnamed cell column A; an unnamed cell after "C5" becomes
        // "D5".
        int column = -1;
        for (pugi::xml_node c : r.children("c")) {
            if (c.attribute("r"))
                column = cellColumn(c);
            else
                c.prepend_attribute("r") = CellName(++column, rowNumber - 1).toLatin1().constData();
        }
    }
}

// Cached results of formulas would show old values next to the filled cells: they are
// dropped and the workbook asks for a full recalculation when it is opened.
void XlsxTemplate::Data::resetFormulas()
{
    if (formulasReset || !formulasInBook)
        return;
    formulasReset = true;
    // The type attribute goes with the value because it describes the value: a cell still marked
    // as text or error without one would be misread. Results cached in other sheets stay in place
    // and are left to the full recalculation requested below.
    for (pugi::xml_node r : worksheet().child("sheetData").children("row"))
        for (pugi::xml_node c : r.children("c"))
            if (c.child("f")) {
                c.remove_child("v");
                c.remove_attribute("t");
            }
    pugi::xml_node book = workbook.child("workbook");
    pugi::xml_node calc = book.child("calcPr");
    if (!calc) {
        // calcPr has a fixed place in the workbook part. The names are in the order of the format,
        // so the last one found is the closest element it may follow.
        pugi::xml_node after;
        for (const char *name : {"sheets", "functionGroups", "externalReferences", "definedNames"})
            if (pugi::xml_node n = book.child(name))
                after = n;
        calc = after ? book.insert_child_after("calcPr", after) : book.append_child("calcPr");
    }
    if (!calc.attribute("fullCalcOnLoad"))
        calc.append_attribute("fullCalcOnLoad");
    calc.attribute("fullCalcOnLoad") = "1";
    workbookChanged = true;
}

// The calculation chain lists formula cells; one that is now text would make a
// spreadsheet program repair the file, so the chain goes and is rebuilt when opened.
void XlsxTemplate::Data::dropCalculationChain()
{
    // A part of a package is known in three places: its relationship, its content type and the zip
    // entry. The first two are removed here, the entry by saveAs() when it sees dropCalcChain.
    // Leaving one of them behind would point to a part that is gone. Later calls return at once.
    if (calcChainPart.empty() || dropCalcChain)
        return;
    dropCalcChain = true;
    pugi::xml_node relations = rels.child("Relationships");
    for (pugi::xml_node rel = relations.child("Relationship"); rel;) {
        // The sibling is taken before the removal, since a removed node can no longer lead to the
        // next one.
        pugi::xml_node next = rel.next_sibling("Relationship");
        if (std::string_view(rel.attribute("Type").value()).ends_with("/calcChain"))
            relations.remove_child(rel);
        rel = next;
    }
    relsChanged = true;
    pugi::xml_node types = contentTypes.child("Types");
    // Content types name parts from the root with a leading slash, while calcChainPart is kept as
    // the zip names it, without one.
    const std::string partName = "/" + calcChainPart;
    for (pugi::xml_node o = types.child("Override"); o;) {
        pugi::xml_node next = o.next_sibling("Override");
        if (partName == o.attribute("PartName").value())
            types.remove_child(o);
        o = next;
    }
    typesChanged = true;
}

// Widens the sheet's stated used range so that it covers the given 0-based cell; it never shrinks.
// "B2:D5" with a new cell F3 becomes "B2:F5", and a lone "A1" counts as a range of one cell. A
// sheet that states no range, or one that cannot be read, is left alone.
void XlsxTemplate::Data::growDimension(int column, int row)
{
    pugi::xml_attribute ref = worksheet().child("dimension").attribute("ref");
    if (!ref)
        return;
    const QStringList ends = QString::fromLatin1(ref.value()).split(QLatin1Char(':'));
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    if (!ParseCellName(ends.first(), &c0, &r0))
        return;
    if (ends.size() < 2 || !ParseCellName(ends.last(), &c1, &r1))
        c1 = c0, r1 = r0;
    const QString grown = CellName(std::min(c0, column), std::min(r0, row)) + QLatin1Char(':')
                          + CellName(std::max(c1, column), std::max(r1, row));
    ref = grown.toLatin1().constData();
}

// lower_bound answers both questions at once: whether the row exists, and if not, which row must
// follow the new one. The node goes into the XML and the index at the same place, so both stay in
// ascending order, which indexRows() and the search by row depend on. Without create, a missing
// row gives a null node.
pugi::xml_node XlsxTemplate::Data::rowNode(int row, bool create)
{
    const auto at = rowIndex.lower_bound(row);
    if (at != rowIndex.end() && at->first == row)
        return at->second;
    if (!create)
        return {};
    pugi::xml_node data = worksheet().child("sheetData");
    pugi::xml_node node = at != rowIndex.end() ? data.insert_child_before("row", at->second) : data.append_child("row");
    node.append_attribute("r") = row + 1;
    rowIndex.emplace_hint(at, row, node);
    return node;
}

pugi::xml_node XlsxTemplate::Data::sheetChild(const char *name)
{
    // The order of a worksheet's parts.
    static const char *const order[] = {
        "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr",
        "sheetProtection", "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate",
        "customSheetViews", "mergeCells", "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks",
        "printOptions", "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties",
        "cellWatches", "ignoredErrors", "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF",
        "picture", "oleObjects", "controls", "webPublishItems", "tableParts", "extLst"};
    pugi::xml_node ws = worksheet();
    if (pugi::xml_node existing = ws.child(name))
        return existing;
    // name has to be one of the names listed above, because the search below starts at the entry
    // after it.
    const auto self = std::find_if(std::begin(order), std::end(order),
                                   [name](const char *n) { return std::strcmp(n, name) == 0; });
    // The new element goes before the first later part that the sheet really has. With pageMargins
    // and drawing present, rowBreaks lands before drawing; with no later part it goes last. A
    // spreadsheet program treats elements in the wrong order as damage.
    for (auto later = self + 1; later < std::end(order); ++later)
        if (pugi::xml_node next = ws.child(*later))
            return ws.insert_child_before(name, next);
    return ws.append_child(name);
}

// Returns the 0-based first and last row of the first area that names rows, or {-1, -1}. An area
// of whole columns parses as neither form and is passed over, so "Sheet1!$A:$B,Sheet1!$1:$2" gives
// {0, 1}. Names without a localSheetId, or with another sheet's, do not count.
std::pair<int, int> XlsxTemplate::Data::namedRows(const char *name) const
{
    for (pugi::xml_node n : workbook.child("workbook").child("definedNames").children("definedName")) {
        if (std::strcmp(n.attribute("name").value(), name) != 0 || !n.attribute("localSheetId")
            || n.attribute("localSheetId").as_int() != sheetIndex)
            continue;
        // "Sheet1!$13:$16", or areas joined by commas ("Sheet1!$A:$B,Sheet1!$1:$2"; "Sheet1!$A$1:$H$40").
        for (const QString &area : QString::fromUtf8(n.text().get()).split(QLatin1Char(','))) {
            // Taking what follows the last "!" also copes with a comma inside a quoted sheet name:
            // 'a,b'!$1:$2 is split into two pieces, the first has no range and is skipped, and the
            // second still ends in $1:$2.
            const QString range = area.section(QLatin1Char('!'), -1);
            const QStringList ends = range.split(QLatin1Char(':'));
            bool fixed = false;
            int first = 0, last = 0;
            CellRef a, b;
            if (ends.size() == 2 && parseRowRef(ends[0], &fixed, &first) && parseRowRef(ends[1], &fixed, &last))
                return {first, last};
            if (ends.size() == 2 && parseCellRef(ends[0], &a) && parseCellRef(ends[1], &b))
                return {a.row, b.row};
        }
    }
    return {-1, -1};
}

namespace {
// A height or width the sheet gives: none when it is absent or no finite, non-negative number
// ("nan", "inf", "-3"), so that a hostile template's number never reaches the page layout.
std::optional<double> givenSize(const pugi::xml_attribute &attribute)
{
    if (!attribute)
        return std::nullopt;
    const double value = attribute.as_double(-1);
    return std::isfinite(value) && value >= 0 ? std::optional<double>(value) : std::nullopt;
}
} // namespace

// Height in points, from the most specific source to the least: 0 for a hidden row, the row's own
// height, the sheet's default, then 15. A row the sheet does not name yields a null node and so
// falls through to the default.
double XlsxTemplate::rowHeight(int row) const
{
    const pugi::xml_node node = d->rowNode(row, false);
    if (node.attribute("hidden").as_bool())
        return 0;
    if (const std::optional<double> own = givenSize(node.attribute("ht")))
        return *own;
    return givenSize(d->worksheet().child("sheetFormatPr").attribute("defaultRowHeight")).value_or(15);
}

// Tells a height stated for this row from one that rowHeight() took from a default. A hidden row
// counts as given, and so does a stated height of 0, because the test is whether a value exists
// and not whether it is nonzero.
bool XlsxTemplate::rowHeightGiven(int row) const
{
    const pugi::xml_node node = d->rowNode(row, false);
    return node.attribute("hidden").as_bool() || givenSize(node.attribute("ht"));
}

bool XlsxTemplate::setRowHeight(int row, double points)
{
    // Checked before the row is looked up, so a refused call does not leave an empty row behind.
    if (!inSheet(0, row) || !std::isfinite(points) || points < 0)
        return false;
    pugi::xml_node node = d->rowNode(row, true);
    // Attributes in the order the format gives them: after r, spans and s.
    for (const char *name : {"ht", "customHeight"})
        node.remove_attribute(name);
    // Ends at the last of the attributes that may stand before ht. The r attribute is there on
    // every row, either from normalizePositions() or from rowNode(), so there is always something
    // to insert after.
    pugi::xml_attribute after = node.attribute("r");
    for (const char *name : {"spans", "s", "customFormat"})
        if (node.attribute(name))
            after = node.attribute(name);
    pugi::xml_attribute ht = node.insert_attribute_after("ht", after);
    // Larger heights are cut to the limit rather than refused, and two decimals are kept, so
    // 18.456 is written as "18.46". customHeight marks the height as set by hand; without it a
    // spreadsheet program may fit the row to its text again.
    ht = QString::number(std::min(points, kMaxRowHeight), 'f', 2).toLatin1().constData();
    node.insert_attribute_after("customHeight", ht) = 1;
    d->sheetChanged = true;
    return true;
}

XlsxTemplate::PageSetup XlsxTemplate::pageSetup() const
{
    PageSetup page;
    const pugi::xml_node ws = d->worksheet();
    const pugi::xml_node setup = ws.child("pageSetup");
    // Paper sizes in points by their number in the format; A4 stands in for the others.
    switch (setup.attribute("paperSize").as_int(9)) {
    // The sizes are for upright paper; turning it is left to the orientation below.
    case 1: page.paperWidth = 612, page.paperHeight = 792; break;        // Letter
    case 5: page.paperWidth = 612, page.paperHeight = 1008; break;       // Legal
    case 8: page.paperWidth = 841.9, page.paperHeight = 1190.6; break;   // A3
    case 11: page.paperWidth = 419.5, page.paperHeight = 595.3; break;   // A5
    case 13: page.paperWidth = 515.9, page.paperHeight = 728.5; break;   // B5 (JIS)
    default: break;
    }
    // The swap comes before the margins are read, because their sums are compared with the paper
    // as it will lie.
    if (std::string_view(setup.attribute("orientation").value()) == "landscape")
        std::swap(page.paperWidth, page.paperHeight);
    // A margin that is no number, negative or wider than the paper is read as the default: the
    // page's room is computed from them.
    const pugi::xml_node margins = ws.child("pageMargins");
    // Margins are stored in inches while the paper is in points, hence the factor 72 below. A
    // value that fails the test gives way to the default of that one side.
    const auto margin = [&margins](const char *name, double fallback) {
        const double value = margins.attribute(name).as_double(fallback);
        return std::isfinite(value) && value >= 0 && value < 20 ? value : fallback;
    };
    page.top = margin("top", page.top);
    page.bottom = margin("bottom", page.bottom);
    page.left = margin("left", page.left);
    page.right = margin("right", page.right);
    // Margins that pass one by one can still leave no room together: 6 and 6 inches take 864
    // points, more than the 792 of an upright Letter page. Both sides then go back to the default.
    if ((page.top + page.bottom) * 72 >= page.paperHeight)
        page.top = page.bottom = PageSetup().top;
    if ((page.left + page.right) * 72 >= page.paperWidth)
        page.left = page.right = PageSetup().left;
    page.scale = setup.attribute("scale").as_int(100);
    page.fitToPage = ws.child("sheetPr").child("pageSetUpPr").attribute("fitToPage").as_bool();
    page.fitWidth = setup.attribute("fitToWidth").as_int(1);
    page.fitHeight = setup.attribute("fitToHeight").as_int(1);
    return page;
}

std::pair<int, int> XlsxTemplate::printTitleRows() const
{
    return d->namedRows("_xlnm.Print_Titles");
}

// Where the print area consists of several pieces, this gives the rows of the first readable
// piece, not of the whole area.
std::pair<int, int> XlsxTemplate::printAreaRows() const
{
    return d->namedRows("_xlnm.Print_Area");
}

// A break's id is the number of the row above it counted from 1, which equals the 0-based row
// below it. So id 16 means that 0-based row 16 starts a new page, and the values returned are the
// first rows of pages. They are sorted here because the order in the file is not relied on.
QVector<int> XlsxTemplate::rowBreaks() const
{
    QVector<int> rows;
    for (pugi::xml_node brk : d->worksheet().child("rowBreaks").children("brk"))
        if (const long long row = brk.attribute("id").as_llong(); row > 0 && row < kMaxRows)
            rows << int(row);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces all breaks of the sheet with the given ones, each the 0-based first row of a new page;
// an empty list removes them. Sorting comes first because unique() drops only neighbouring
// repeats. Row 0 is dropped since nothing lies above it to break from.
void XlsxTemplate::setRowBreaks(QVector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([](int row) { return row <= 0 || row >= kMaxRows; });
    pugi::xml_node ws = d->worksheet();
    ws.remove_child("rowBreaks");
    d->sheetChanged = true;
    if (rows.isEmpty())
        return;
    pugi::xml_node breaks = d->sheetChild("rowBreaks");
    // Both counts are the same because each break written here is marked as manual.
    breaks.append_attribute("count") = int(rows.size());
    breaks.append_attribute("manualBreakCount") = int(rows.size());
    for (int row : rows) {
        pugi::xml_node brk = breaks.append_child("brk");
        brk.append_attribute("id") = row;
        brk.append_attribute("max") = kMaxColumns - 1;
        brk.append_attribute("man") = 1;
    }
}

XlsxTemplate::XlsxTemplate() : d(std::make_unique<Data>()) {}
// Defined here and not in the header, because destroying the unique_ptr needs the complete Data
// type.
XlsxTemplate::~XlsxTemplate() = default;

bool XlsxTemplate::inSheet(int column, int row)
{
    return column >= 0 && column < kMaxColumns && row >= 0 && row < kMaxRows;
}

// Loads the package in dependency order: the workbook and its relationships lead to the sheet, and
// the sheet to its pictures and comments. The workbook, its relationships, the content types and
// the sheet are required. Strings, styles and the sheet's own relationships may be missing. A
// false result comes with a message in error.
bool XlsxTemplate::open(const QString &path, QString *error)
{
    d = std::make_unique<Data>();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return XlsxFail(error, QStringLiteral("无法读取文件：") + path);
    // The size is asked before the file is read, so an oversized file never gets into memory.
    if (file.size() > kMaxXlsxFileBytes)
        return XlsxFail(error, XlsxPartReader::tooLargeMessage(path));
    d->source = file.readAll();
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 tells libzip not to free the buffer. It reads straight from d->source, so those bytes
    // must stay in place while parts are being read.
    zip_source_t *src = zip_source_buffer_create(d->source.constData(), zip_uint64_t(d->source.size()), 0, &zipError);
    zip_t *raw = src ? zip_open_from_source(src, ZIP_RDONLY, &zipError) : nullptr;
    zip_error_fini(&zipError);
    if (!raw) {
        // The source passes to the archive only when opening succeeds; after a failure it still
        // belongs to this method and has to be freed here.
        if (src)
            zip_source_free(src);
        return XlsxFail(error, QStringLiteral("不是有效的.xlsx文件：") + path);
    }
    // Discarding closes the archive without writing, which is all that reading needs, and it
    // happens on each way out from here on.
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(raw, zip_discard);
    XlsxPartReader parts(archive.get());
    // A part refused for its size reads as empty and so looks damaged. The size message therefore
    // takes precedence over the one passed in. Data is replaced so that a half-read package cannot
    // be edited or saved.
    auto refuse = [&](const QString &message) {
        const QString text = parts.tooLarge() ? XlsxPartReader::tooLargeMessage(path) : message;
        d = std::make_unique<Data>();
        return XlsxFail(error, text);
    };

    const QString damaged = QStringLiteral("文件已损坏，无法读取：") + path;
    if (!load(d->workbook, parts.read("xl/workbook.xml")) || !load(d->rels, parts.read(d->relsPart.c_str()))
        || !load(d->contentTypes, parts.read("[Content_Types].xml")))
        return refuse(damaged);
    // The sheet a spreadsheet program shows first: the active one.
    int active = d->workbook.child("workbook").child("bookViews").child("workbookView")
                     .attribute("activeTab").as_int(0);
    d->sheetPart = XlsxSheetPart(d->workbook, d->rels, active);
    if (d->sheetPart.empty())
        d->sheetPart = XlsxSheetPart(d->workbook, d->rels, active = 0);
    // Walks to the entry of the sheet that was chosen, since its name is needed to recognise
    // references to it and its position to recognise its print names. active was set to 0 above if
    // the first choice led nowhere.
    pugi::xml_node sheetEntry = d->workbook.child("workbook").child("sheets").child("sheet");
    for (int i = 0; i < active && sheetEntry; ++i)
        sheetEntry = sheetEntry.next_sibling("sheet");
    d->sheetName = QString::fromUtf8(sheetEntry.attribute("name").value());
    d->sheetIndex = active;
    if (d->sheetPart.empty() || !load(d->sheet, parts.read(d->sheetPart.c_str()))
        || !d->worksheet().child("sheetData"))
        return refuse(damaged);
    // Unnamed rows must get their numbers before the index is built, or it would refuse them as
    // out of order.
    d->normalizePositions();
    if (!d->indexRows())
        return refuse(damaged);

    pugi::xml_document shared;
    pugi::xml_document &styles = d->styles;
    if (load(shared, parts.read("xl/sharedStrings.xml")))
        for (pugi::xml_node si : shared.child("sst").children("si"))
            d->shared << decodeCellText(XlsxNodeText(si));
    if (load(styles, parts.read("xl/styles.xml"))) {
        pugi::xml_node sheetStyles = styles.child("styleSheet");
        // A bare <b/> means bold; only an explicit "0" or "false" turns it off. A font without a
        // usable size counts as 11 points.
        for (pugi::xml_node font : sheetStyles.child("fonts").children("font")) {
            pugi::xml_node b = font.child("b");
            const std::string_view val = b.attribute("val").value();
            d->boldFonts.push_back(b && val != "0" && val != "false");
            d->fontSizes.push_back(givenSize(font.child("sz").attribute("val")).value_or(11));
        }
        // Just solid fills give a colour, and for those the foreground colour is the one that
        // shows. Other patterns push an invalid colour so that the positions still match the
        // fillId.
        for (pugi::xml_node fill : sheetStyles.child("fills").children("fill")) {
            pugi::xml_node pattern = fill.child("patternFill");
            d->fillColors.push_back(std::string_view(pattern.attribute("patternType").value()) == "solid"
                                        ? colorOf(pattern.child("fgColor"))
                                        : QColor());
        }
        for (pugi::xml_node xf : sheetStyles.child("cellXfs").children("xf"))
            d->cellFormats.push_back({xf.attribute("fontId").as_int(-1), xf.attribute("fillId").as_int(-1),
                                      xf.child("alignment").attribute("wrapText").as_bool(),
                                      xf.child("alignment").attribute("shrinkToFit").as_bool()});
    }

    for (pugi::xml_node rel : d->rels.child("Relationships").children("Relationship"))
        if (std::string_view(rel.attribute("Type").value()).ends_with("/calcChain")) {
            // A target that starts with a slash counts from the package's root, others from the
            // workbook's folder: "/xl/calcChain.xml" and "calcChain.xml" both give
            // "xl/calcChain.xml", the form of a zip entry name.
            const std::string target = rel.attribute("Target").value();
            d->calcChainPart = target.starts_with('/') ? target.substr(1) : "xl/" + target;
        }
    // Pictures and comments of the sheet: rows inserted above them would leave them behind.
    const size_t slash = d->sheetPart.rfind('/');
    // The relationships of a part lie in a _rels folder beside it: for "xl/worksheets/sheet1.xml"
    // the folder is "xl/worksheets/" and the part read below is
    // "xl/worksheets/_rels/sheet1.xml.rels".
    const std::string sheetFolder = d->sheetPart.substr(0, slash + 1);
    pugi::xml_document sheetRels;
    bool drawingFound = false;
    if (load(sheetRels, parts.read((sheetFolder + "_rels/" + d->sheetPart.substr(slash + 1) + ".rels").c_str()))) {
        const std::string drawingId = d->worksheet().child("drawing").attribute("r:id").value();
        for (pugi::xml_node rel : sheetRels.child("Relationships").children("Relationship")) {
            const std::string_view type = rel.attribute("Type").value();
            if (type.ends_with("/comments"))
                d->hasComments = true;
            if (drawingId.empty() || drawingId != rel.attribute("Id").value())
                continue;
            drawingFound = true;
            pugi::xml_document drawing;
            // Relative targets often climb out of the folder. "../drawings/drawing1.xml" becomes
            // "xl/worksheets/../drawings/drawing1.xml", and cleanPath() reduces it to
            // "xl/drawings/drawing1.xml", since zip entries are looked up by their exact name.
            std::string target = rel.attribute("Target").value();
            target = target.starts_with('/') ? target.substr(1) : sheetFolder + target;
            if (!load(drawing, parts.read(QDir::cleanPath(QString::fromStdString(target)).toStdString().c_str()))) {
                d->lastAnchorRow = kMaxRows; // unreadable: taken as reaching every row
                continue;
            }
            // Matching on the local name works whatever namespace prefix the drawing uses. Anchor
            // rows are 0-based like the rows here, so the largest can be compared directly with
            // the insertion row.
            for (pugi::xpath_node n : drawing.select_nodes("//*[local-name()='row']"))
                d->lastAnchorRow = std::max(d->lastAnchorRow, n.node().text().as_int());
        }
    }
    if (d->worksheet().child("legacyDrawing"))
        d->hasComments = true;
    if (d->worksheet().child("drawing") && !drawingFound)
        d->lastAnchorRow = kMaxRows; // pictures that cannot be found are taken as reaching every row
    // Any formula in any sheet may depend on the cells that will be filled.
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    // The opened sheet is already parsed and can be queried; the others are searched as bytes,
    // which spares parsing them. The search is deliberately coarse: a "!" anywhere in a sheet with
    // formulas counts as a reference to another sheet, so it can cause a needless refusal in
    // insertRows(). Each part read here also draws on the reader's total.
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char *entryName = zip_get_name(archive.get(), zip_uint64_t(i), 0);
        const std::string_view name = entryName ? entryName : "";
        if (name == d->sheetPart) {
            d->formulasInBook = d->formulasInBook || d->sheet.select_node("//sheetData/row/c/f");
        } else if (name.starts_with("xl/worksheets/") && name.ends_with(".xml")) {
            const QByteArray part = parts.read(std::string(name).c_str());
            const bool formulas = part.contains("<f>") || part.contains("<f ");
            d->formulasInBook = d->formulasInBook || formulas;
            if (formulas && part.contains('!'))
                d->otherSheetsReferToSheets = true;
            if (d->formulasInBook && d->otherSheetsReferToSheets)
                break; // nothing more to learn from the other sheets
        }
    }
    // Strings, styles and other sheets are optional above, so a refusal for size would pass as a
    // missing part. This last test catches it; otherwise the sheet would show without its texts or
    // looks.
    if (parts.tooLarge())
        return refuse(damaged);
    return true;
}

QString XlsxTemplate::cellText(int column, int row) const
{
    return d->textOf(d->findCell(column, row));
}

QString XlsxTemplate::Data::textOf(const pugi::xml_node &cell) const
{
    if (!cell)
        return {};
    const std::string_view type = cell.attribute("t").value();
    if (type == "s") {
        // A missing index reads as -1, and that or an index past the list gives an empty text.
        const int index = cell.child("v").text().as_int(-1);
        return index >= 0 && index < shared.size() ? shared[index] : QString();
    }
    if (type == "inlineStr")
        return decodeCellText(XlsxNodeText(cell.child("is")));
    // What remains are numbers, formula results, booleans and errors, whose stored text is used.
    // Only untyped and "n" cells are formatted as numbers: a formula result of type "str" such as
    // "007" keeps its zeros.
    QString text = QString::fromUtf8(cell.child("v").text().get());
    bool numeric = false;
    const double value = text.toDouble(&numeric);
    if ((type.empty() || type == "n") && numeric)
        text = GeneralNumberText(value);
    return text;
}

// Gives the cell a thin border on four sides while keeping the rest of its look. Formats are
// shared between cells, so the cell is pointed to a bordered copy and the original stays
// unchanged. Needs a styles part with formats and borders; without them the result is false.
bool XlsxTemplate::setCellBorders(int column, int row)
{
    pugi::xml_node sheetStyles = d->styles.child("styleSheet");
    pugi::xml_node formats = sheetStyles.child("cellXfs");
    pugi::xml_node borders = sheetStyles.child("borders");
    if (!inSheet(column, row) || !formats || !borders)
        return false;
    // A format needs a cell to hang on, so a missing one is created with an empty text. An
    // existing cell keeps its content.
    if (!d->findCell(column, row) && !setCellText(column, row, QString()))
        return false;
    pugi::xml_node cell = d->findCell(column, row);
    const int style = cell.attribute("s").as_int();
    auto bordered = d->borderedFormats.find(style);
    if (bordered == d->borderedFormats.end()) {
        if (d->thinBorder < 0) {
            pugi::xml_node border = borders.append_child("border");
            for (const char *side : {"left", "right", "top", "bottom"}) {
                pugi::xml_node edge = border.append_child(side);
                edge.append_attribute("style") = "thin";
                edge.append_child("color").append_attribute("indexed") = 64;
            }
            border.append_child("diagonal");
            // The position comes from counting the elements, not from the count attribute, which a
            // file may leave out or state wrongly. With two borders already there the new one is
            // the third and its position is 2.
            d->thinBorder = int(std::distance(borders.children("border").begin(), borders.children("border").end())) - 1;
            borders.attribute("count") ? borders.attribute("count") = d->thinBorder + 1
                                       : borders.append_attribute("count") = d->thinBorder + 1;
        }
        pugi::xml_node source;
        int index = 0;
        // A cell's style number is the position of its format among the xf elements, so the
        // original is found by counting up to it.
        for (pugi::xml_node xf : formats.children("xf"))
            if (index++ == style) {
                source = xf;
                break;
            }
        if (!source)
            return false;
        pugi::xml_node copy = formats.append_copy(source);
        (copy.attribute("borderId") ? copy.attribute("borderId") : copy.append_attribute("borderId")) = d->thinBorder;
        (copy.attribute("applyBorder") ? copy.attribute("applyBorder") : copy.append_attribute("applyBorder")) = 1;
        const int added = int(std::distance(formats.children("xf").begin(), formats.children("xf").end())) - 1;
        formats.attribute("count") ? formats.attribute("count") = added + 1 : formats.append_attribute("count") = added + 1;
        // Keeps the list in step with the xf elements, so that lookOf() finds the font and fill of
        // the copy under its new number.
        d->cellFormats.push_back(style < int(d->cellFormats.size()) ? d->cellFormats[size_t(style)] : Data::Format{});
        bordered = d->borderedFormats.emplace(style, added).first;
        d->stylesChanged = true;
    }
    (cell.attribute("s") ? cell.attribute("s") : cell.append_attribute("s")) = bordered->second;
    d->sheetChanged = true;
    return true;
}

// Merges a block given by 0-based columns and rows, both corners included. A block that leaves the
// sheet or touches an existing merge is refused, because merged blocks must not overlap. The texts
// of the covered cells are not changed.
bool XlsxTemplate::mergeCells(const QRect &block)
{
    if (!inSheet(block.left(), block.top()) || !inSheet(block.right(), block.bottom()) || block.isEmpty())
        return false;
    for (const QRect &m : mergedBlocks())
        if (m.intersects(block))
            return false;
    pugi::xml_node ws = d->worksheet();
    pugi::xml_node merges = ws.child("mergeCells");
    if (!merges) {
        // Its place among the worksheet's parts: after the sheet's data and what may follow it.
        pugi::xml_node after;
        // The names are in the order of the format, so the last one present is the right
        // neighbour. sheetData is there in any opened sheet, since open() refuses one without it.
        for (const char *name : {"sheetData", "sheetCalcPr", "sheetProtection", "protectedRanges", "scenarios",
                                 "autoFilter", "sortState", "dataConsolidate", "customSheetViews"})
            if (pugi::xml_node n = ws.child(name))
                after = n;
        merges = ws.insert_child_after("mergeCells", after);
        merges.append_attribute("count") = 0;
    }
    const QString ref = CellName(block.left(), block.top()) + QLatin1Char(':') + CellName(block.right(), block.bottom());
    merges.append_child("mergeCell").append_attribute("ref") = ref.toLatin1().constData();
    merges.attribute("count") = int(std::distance(merges.children("mergeCell").begin(), merges.children("mergeCell").end()));
    d->sheetChanged = true;
    return true;
}

// Puts a text into a cell and creates the row and the cell when they are missing. An existing cell
// keeps its format and loses its value or formula. Refused are positions outside the sheet, texts
// over the limit and the cell that carries a shared formula.
bool XlsxTemplate::setCellText(int column, int row, const QString &text)
{
    if (!inSheet(column, row) || text.size() > kMaxCellText)
        return false;
    // The cell with the ref attribute holds the formula text for the whole group, and the others
    // only point to it. Overwriting it would leave them without a formula.
    if (pugi::xml_node f = d->findCell(column, row).child("f");
        std::string_view(f.attribute("t").value()) == "shared" && f.attribute("ref"))
        return false;
    d->resetFormulas();
    pugi::xml_node rowNode = d->rowNode(row, true);
    pugi::xml_node cell, cellAfter;
    // The search stops at the first cell at or past the column. A cell past it marks where the new
    // one must go, so the cells of a row stay in ascending order.
    for (pugi::xml_node c : rowNode.children("c")) {
        const int col = cellColumn(c);
        if (col == column)
            cell = c;
        if (col >= column) {
            cellAfter = c;
            break;
        }
    }
    if (!cell) {
        cell = cellAfter ? rowNode.insert_child_before("c", cellAfter) : rowNode.append_child("c");
        cell.append_attribute("r") = CellName(column, row).toLatin1().constData();
        // A new cell looks like its row or, failing that, its column.
        int style = 0;
        // In the column branch a definition matches when the 1-based column lies between min and
        // max, both included: column 2 here is number 3 and is covered by min 3, max 5.
        if (rowNode.attribute("customFormat").as_bool())
            style = rowNode.attribute("s").as_int();
        else
            for (pugi::xml_node col : d->worksheet().child("cols").children("col"))
                if (col.attribute("min").as_int() <= column + 1 && column + 1 <= col.attribute("max").as_int())
                    style = col.attribute("style").as_int();
        if (style > 0)
            cell.append_attribute("s") = style;
        // The row's span hint no longer covers the new cell.
        rowNode.remove_attribute("spans");
        d->growDimension(column, row);
    } else {
        // Only a cell that held a formula can be listed in the calculation chain, so plain cells
        // leave it alone.
        if (cell.child("f"))
            d->dropCalculationChain();
        // Value, formula and inline text all go. The attributes below describe the old content,
        // its type and its metadata, and would contradict the new text; s is kept, so the cell
        // keeps its look.
        while (pugi::xml_node child = cell.first_child())
            cell.remove_child(child);
        cell.remove_attribute("t");
        cell.remove_attribute("vm");
        cell.remove_attribute("cm");
    }
    // An inline string keeps the text in the cell itself, so neither the shared string part nor
    // the indexes of other cells need to change. Without xml:space a reader may trim leading and
    // trailing spaces.
    cell.append_attribute("t") = "inlineStr";
    pugi::xml_node t = cell.append_child("is").append_child("t");
    t.append_attribute("xml:space") = "preserve";
    t.text().set(encodeCellText(text).toUtf8().constData());
    d->sheetChanged = true;
    return true;
}

// Writes the original package to path and then replaces the changed parts inside that copy. Data
// itself is not altered, so the same template can be edited further and saved again. After a
// failure there may still be a file at path.
bool XlsxTemplate::saveAs(const QString &path, QString *error) const
{
    if (d->source.isEmpty())
        return XlsxFail(error, QStringLiteral("没有打开的模板"));
    {
        // The inner block closes the file before libzip opens it under the same path.
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(d->source) != d->source.size()
            || !out.flush())
            return XlsxFail(error, QStringLiteral("无法写入文件：") + path);
    }
    int zipError = 0;
    const QByteArray file = QFile::encodeName(path);
    zip_t *archive = zip_open(file.constData(), 0, &zipError);
    if (!archive)
        return XlsxFail(error, QStringLiteral("无法写入文件：") + path);

    // Buffers handed to libzip must live until the archive is closed.
    std::vector<QByteArray> parts;
    bool ok = true;
    // A failure is only noted in ok, so that the one exit below discards the archive. The source
    // is freed here just when the replacement did not take place, since a successful one hands it
    // to the archive.
    auto replace = [&](const std::string &name, const pugi::xml_document &doc) {
        parts.push_back(serialize(doc));
        const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
        zip_source_t *src = zip_source_buffer(archive, parts.back().constData(), zip_uint64_t(parts.back().size()), 0);
        if (index < 0 || !src || zip_file_replace(archive, zip_uint64_t(index), src, 0) != 0) {
            if (src)
                zip_source_free(src);
            ok = false;
        }
    };
    // Reserving merely spares moves. If the vector grows, the QByteArray objects move but their
    // bytes stay where they are, so the pointers given to libzip remain valid.
    parts.reserve(4);
    if (d->sheetChanged)
        replace(d->sheetPart, d->sheet);
    if (d->workbookChanged)
        replace("xl/workbook.xml", d->workbook);
    if (d->relsChanged)
        replace(d->relsPart, d->rels);
    if (d->typesChanged)
        replace("[Content_Types].xml", d->contentTypes);
    if (d->stylesChanged)
        replace("xl/styles.xml", d->styles);
    if (d->dropCalcChain) {
        // The chain's relationship and content type are already gone from the parts written above;
        // this removes the entry itself. A package that has no such entry is no error.
        const zip_int64_t index = zip_name_locate(archive, d->calcChainPart.c_str(), 0);
        if (index >= 0 && zip_delete(archive, zip_uint64_t(index)) != 0)
            ok = false;
    }
    if (!ok) {
        zip_discard(archive);
        return XlsxFail(error, QStringLiteral("无法写入文件：") + path);
    }
    // libzip does the real writing here, reading from the buffers in parts. When closing fails the
    // archive still exists: its message is fetched first, as it belongs to the archive, and then
    // the archive is discarded.
    if (zip_close(archive) != 0) {
        const QString reason = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        return XlsxFail(error, QStringLiteral("无法写入文件：") + path + QLatin1Char(' ') + reason);
    }
    return true;
}

// Inserts count empty rows before the 0-based row at, styled after the patternRows rows from
// patternTop on, repeated as often as needed. It first refuses what cannot be carried along, then
// collects the new formulas and ranges, copies the pattern, and only then moves rows and adds the
// new ones. Up to the end of the collecting a refusal leaves the sheet untouched.
bool XlsxTemplate::insertRows(int at, int count, int patternTop, int patternRows, QString *error)
{
    if (count <= 0 || patternRows <= 0 || at < 0 || patternTop < 0 || patternTop + patternRows > kMaxRows)
        return XlsxFail(error, QStringLiteral("位置无效"));
    const int lastRow = d->rowIndex.empty() ? -1 : d->rowIndex.rbegin()->first;
    // Uses the larger of the last row and the insertion row, so an insertion below the data is
    // held to the sheet's end as well.
    if (std::max(lastRow, at) + count >= kMaxRows)
        return XlsxFail(error, QStringLiteral("超出工作表的最大行数"));
    pugi::xml_node ws = d->worksheet();
    if (ws.child("tableParts").child("tablePart"))
        return XlsxFail(error, QStringLiteral("工作表中有表格（列表）"));
    if (d->hasComments)
        return XlsxFail(error, QStringLiteral("工作表中有批注"));
    // A picture that ends above the insertion stays where it is and does no harm; one that reaches
    // the row or lies below would have to move.
    if (d->lastAnchorRow >= at)
        return XlsxFail(error, QStringLiteral("插入位置下方有图片或图形"));
    if (d->otherSheetsReferToSheets)
        return XlsxFail(error, QStringLiteral("其他工作表的公式可能引用本表"));
    if (serializeNode(ws.child("extLst")).find("sqref") != std::string::npos)
        return XlsxFail(error, QStringLiteral("工作表中有无法移动的扩展格式"));
    const RowShift shift{at, count};
    const QString formulaRefused = QStringLiteral("公式引用无法随插入的行移动");

    // Everything that moves is worked out first; nothing changes until all of it can.
    std::vector<std::pair<pugi::xml_node, QString>> texts;       // formulas and names
    std::vector<std::pair<pugi::xml_attribute, std::string>> refs; // range attributes
    // Collects a formula only if moving changed its text; the return value says whether it could
    // be moved at all, not whether it changed.
    auto formula = [&](pugi::xml_node node, bool unqualifiedIsSheet) {
        QString moved;
        const QString text = QString::fromUtf8(node.text().get());
        if (!shiftFormula(text, shift, d->sheetName, unqualifiedIsSheet, &moved))
            return false;
        if (moved != text)
            texts.emplace_back(node, moved);
        return true;
    };
    // A missing attribute is a success, so optional parts of the sheet can be passed in without a
    // test. Null nodes chain down to a null attribute.
    auto ranges = [&](pugi::xml_attribute attribute) {
        std::string moved;
        if (!attribute)
            return true;
        if (!shiftRanges(attribute.value(), shift, &moved))
            return false;
        refs.emplace_back(attribute, moved);
        return true;
    };
    for (const auto &[row, node] : d->rowIndex)
        for (pugi::xml_node c : node.children("c"))
            if (pugi::xml_node f = c.child("f")) {
                // A formula shared by cells on both sides of `at` would be read differently
                // by the cells that moved.
                const std::string_view kind = f.attribute("t").value();
                // With at = 5, a shared formula over C3:C10 is refused, as its rows 2 to 9 lie on
                // both sides; one over C7:C10 moves as a whole. Cells that only point to a shared
                // formula have no ref and pass this test.
                if (kind == "shared" || kind == "array") {
                    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
                    const QStringList ends = QString::fromLatin1(f.attribute("ref").value()).split(QLatin1Char(':'));
                    if (f.attribute("ref")
                        && (!ParseCellName(ends.first(), &c0, &r0) || !ParseCellName(ends.last(), &c1, &r1)
                            || (r0 < at && r1 >= at)))
                        return XlsxFail(error, QStringLiteral("共享公式跨越插入位置"));
                    if (!ranges(f.attribute("ref")))
                        return XlsxFail(error, formulaRefused);
                }
                if (!formula(f, true))
                    return XlsxFail(error, formulaRefused);
            }
    for (pugi::xml_node m : ws.child("mergeCells").children("mergeCell"))
        if (!ranges(m.attribute("ref")))
            return XlsxFail(error, QStringLiteral("合并单元格无法随插入的行移动"));
    for (pugi::xml_node cf : ws.children("conditionalFormatting")) {
        if (!ranges(cf.attribute("sqref")))
            return XlsxFail(error, QStringLiteral("条件格式无法随插入的行移动"));
        for (pugi::xml_node rule : cf.children("cfRule"))
            for (pugi::xml_node f : rule.children("formula"))
                if (!formula(f, true))
                    return XlsxFail(error, formulaRefused);
    }
    for (pugi::xml_node dv : ws.child("dataValidations").children("dataValidation")) {
        if (!ranges(dv.attribute("sqref")))
            return XlsxFail(error, QStringLiteral("数据有效性无法随插入的行移动"));
        for (const char *name : {"formula1", "formula2"})
            if (pugi::xml_node f = dv.child(name); f && !formula(f, true))
                return XlsxFail(error, formulaRefused);
    }
    const bool others = ranges(ws.child("autoFilter").attribute("ref"))
                        && ranges(ws.child("dimension").attribute("ref"));
    // The chain of conditions stops calling ranges() after the first failure. What was collected
    // until then is dropped with the return, since it has not been applied.
    bool listed = others;
    for (pugi::xml_node h : ws.child("hyperlinks").children("hyperlink"))
        listed = listed && ranges(h.attribute("ref"));
    for (pugi::xml_node p : ws.child("protectedRanges").children("protectedRange"))
        listed = listed && ranges(p.attribute("sqref"));
    for (pugi::xml_node e : ws.child("ignoredErrors").children("ignoredError"))
        listed = listed && ranges(e.attribute("sqref"));
    if (!listed)
        return XlsxFail(error, QStringLiteral("区域引用无法随插入的行移动"));
    bool namesChanged = false;
    // Names belong to the workbook, so a reference without a sheet is not taken as one to this
    // sheet; hence the false. A grown list shows that a name changed, and only then does the
    // workbook part have to be written.
    for (pugi::xml_node name : d->workbook.child("workbook").child("definedNames").children("definedName")) {
        const size_t before = texts.size();
        if (!formula(name, false))
            return XlsxFail(error, formulaRefused);
        namesChanged = namesChanged || texts.size() != before;
    }

    // The look of the pattern rows, and their merged blocks, before anything moves.
    pugi::xml_document pattern;
    // The pattern is copied into a document of its own because its rows may themselves lie at or
    // below the insertion and be moved. The copies keep their old cell names, from which the
    // columns are read later.
    std::vector<pugi::xml_node> patternRowNodes; // null for a row the sheet does not name
    for (int i = 0; i < patternRows; ++i) {
        const auto it = d->rowIndex.find(patternTop + i);
        patternRowNodes.push_back(it != d->rowIndex.end() ? pattern.append_copy(it->second) : pugi::xml_node());
    }
    QVector<QRect> patternMerges;
    // Just blocks that lie wholly inside the pattern can be repeated. They are read here because
    // the references of the merged blocks are rewritten further down.
    for (const QRect &m : mergedBlocks())
        if (m.top() >= patternTop && m.bottom() < patternTop + patternRows)
            patternMerges << m;

    // Rows at or below `at` move down, last first, so row numbers stay unique.
    for (auto it = d->rowIndex.rbegin(); it != d->rowIndex.rend() && it->first >= at; ++it) {
        const int row = it->first + count;
        // The row and its cells each state their position and must agree, so both are rewritten;
        // the columns stay.
        it->second.attribute("r") = row + 1;
        for (pugi::xml_node c : it->second.children("c"))
            c.attribute("r") = CellName(cellColumn(c), row).toLatin1().constData();
    }
    for (auto &[node, text] : texts)
        node.text().set(text.toUtf8().constData());
    // The nodes and attributes collected above are still valid, since nothing has been removed
    // from the documents in between.
    for (auto &[attribute, text] : refs)
        attribute = text.c_str();

    // The new rows, empty cells in the pattern's looks.
    pugi::xml_node data = ws.child("sheetData");
    // The index still has the old row keys at this point, so searching for at finds the first
    // moved row. Each new row goes before that node, which puts them in order; with nothing below
    // they are appended. The index is rebuilt at the end.
    const auto below = d->rowIndex.lower_bound(at);
    pugi::xml_node next = below != d->rowIndex.end() ? below->second : pugi::xml_node();
    for (int i = 0; i < count; ++i) {
        // The pattern wraps around: with 2 pattern rows and count = 5, the new rows take looks 0,
        // 1, 0, 1, 0.
        const pugi::xml_node source = patternRowNodes[size_t(i % patternRows)];
        if (!source)
            continue; // a row the sheet does not name keeps the default look
        pugi::xml_node row = next ? data.insert_copy_before(source, next) : data.append_copy(source);
        row.attribute("r") = at + i + 1;
        for (pugi::xml_node c : row.children("c")) {
            const int column = cellColumn(c);
            // Content, formulas and the attributes describing them are removed, while the format
            // stays on the cell, and the height on the copied row.
            while (pugi::xml_node child = c.first_child())
                c.remove_child(child);
            for (const char *name : {"t", "vm", "cm"})
                c.remove_attribute(name);
            c.attribute("r") = CellName(column, at + i).toLatin1().constData();
            d->growDimension(column, at + i);
        }
    }
    pugi::xml_node merges = ws.child("mergeCells");
    // Merges are repeated only for complete copies of the pattern. With 2 pattern rows and count =
    // 5 the copies start at 0 and 2, and the fifth row gets none, as a block could reach past the
    // new rows.
    for (int start = 0; start + patternRows <= count; start += patternRows)
        for (const QRect &m : patternMerges) {
            // For a pattern from row 3, a block starting at row 4, at = 10 and start = 2, the new
            // block starts at 10 + 2 + 1 = 13.
            const int top = at + start + (m.top() - patternTop);
            const QString ref = CellName(m.left(), top) + QLatin1Char(':') + CellName(m.right(), top + m.height() - 1);
            merges.append_child("mergeCell").append_attribute("ref") = ref.toLatin1().constData();
        }
    if (merges)
        merges.attribute("count") = int(std::distance(merges.children("mergeCell").begin(),
                                                      merges.children("mergeCell").end()));
    // Breaks below `at` move with their rows. A break outside the sheet breaks nothing and is
    // left as it stands; one that the move would take past the sheet's last row is dropped.
    if (pugi::xml_node breaks = ws.child("rowBreaks")) {
        bool dropped = false;
        for (pugi::xml_node brk = breaks.child("brk"), next; brk; brk = next) {
            // Taken before the break may be removed, as a removed node has no sibling.
            next = brk.next_sibling("brk");
            const long long id = brk.attribute("id").as_llong();
            // A break's id equals the 0-based row below it. With at = 10 a break of id 10 moves
            // together with that row, so the new rows stay on the page before it, and one of id 9
            // stays.
            if (id < at || id <= 0 || id >= kMaxRows)
                continue;
            if (id + count >= kMaxRows) {
                breaks.remove_child(brk);
                dropped = true;
            } else {
                brk.attribute("id") = int(id) + count;
            }
        }
        if (dropped) {
            // The counts are only corrected where the sheet states them, and need it only after a
            // break was dropped; moving breaks leaves them right.
            const auto all = breaks.children("brk");
            if (pugi::xml_attribute n = breaks.attribute("count"))
                n = int(std::distance(all.begin(), all.end()));
            if (pugi::xml_attribute n = breaks.attribute("manualBreakCount"))
                n = int(std::count_if(all.begin(), all.end(),
                                      [](const pugi::xml_node &b) { return b.attribute("man").as_bool(); }));
        }
    }
    (void)d->indexRows();
    d->sheetChanged = true;
    if (namesChanged)
        d->workbookChanged = true;
    return true;
}

// The number of rows up to the last one that has a cell, even an empty one, or that a merged block
// covers. Rows that state only a height do not count. The r attribute is 1-based, so it is already
// a count.
int XlsxTemplate::rowCount() const
{
    int rows = 0;
    for (pugi::xml_node r : d->worksheet().child("sheetData").children("row"))
        if (r.child("c"))
            rows = std::max(rows, r.attribute("r").as_int());
    for (const QRect &block : mergedBlocks())
        rows = std::max(rows, block.bottom() + 1);
    return rows;
}

// The last 0-based row with visible text, or -1. Unlike rowCount(), it passes over cells that are
// empty or hold only whitespace, so styled but unfilled rows at the end are ignored.
int XlsxTemplate::lastTextRow() const
{
    for (auto it = d->rowIndex.rbegin(); it != d->rowIndex.rend(); ++it)
        for (pugi::xml_node c : it->second.children("c"))
            if (!d->textOf(c).trimmed().isEmpty())
                return it->first;
    return -1;
}

// A cell whose name cannot be read has column -1 and adds 0 here, so it does not affect the
// result.
int XlsxTemplate::columnCount() const
{
    int columns = 0;
    for (pugi::xml_node r : d->worksheet().child("sheetData").children("row"))
        for (pugi::xml_node c : r.children("c"))
            columns = std::max(columns, cellColumn(c) + 1);
    for (const QRect &block : mergedBlocks())
        columns = std::max(columns, block.right() + 1);
    return columns;
}

// The merged blocks as rectangles of 0-based columns (x) and rows (y), corners included: "A1:C2"
// has left 0, right 2 and width 3. References that are not a readable pair of cells are left out.
QVector<QRect> XlsxTemplate::mergedBlocks() const
{
    QVector<QRect> blocks;
    for (pugi::xml_node m : d->worksheet().child("mergeCells").children("mergeCell")) {
        const QStringList ends = QString::fromLatin1(m.attribute("ref").value()).split(QLatin1Char(':'));
        int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
        if (ends.size() == 2 && ParseCellName(ends[0], &c0, &r0) && ParseCellName(ends[1], &c1, &r1))
            blocks << QRect(QPoint(c0, r0), QPoint(c1, r1));
    }
    return blocks;
}

// The width in the format's own unit, which is based on characters and not points; -1 when no
// definition for the column gives a usable one. Definitions cover 1-based columns from min to max,
// and one without a width is passed over.
double XlsxTemplate::columnWidth(int column) const
{
    for (pugi::xml_node col : d->worksheet().child("cols").children("col"))
        if (col.attribute("min").as_int() <= column + 1 && column + 1 <= col.attribute("max").as_int()
            && col.attribute("width"))
            return givenSize(col.attribute("width")).value_or(-1);
    return -1;
}

XlsxTemplate::CellLook XlsxTemplate::cellLook(int column, int row) const
{
    return d->lookOf(d->findCell(column, row));
}

// Puts a look together from the lists that open() filled. A cell without a format, and also a null
// cell, uses format 0; a number past the list gives the default look. A font that cannot be found
// takes the size of the first font, or 11 when there is none.
XlsxTemplate::CellLook XlsxTemplate::Data::lookOf(const pugi::xml_node &cell) const
{
    CellLook look;
    const int format = cell.attribute("s").as_int(0);
    if (format < 0 || size_t(format) >= cellFormats.size())
        return look;
    const auto [font, fill, wrap, shrink] = cellFormats[size_t(format)];
    look.wrap = wrap;
    look.shrink = shrink;
    look.fontSize = font >= 0 && size_t(font) < fontSizes.size() ? fontSizes[size_t(font)]
                    : fontSizes.empty()                         ? 11
                                                                : fontSizes.front();
    look.bold = font >= 0 && size_t(font) < boldFonts.size() && boldFonts[size_t(font)];
    if (fill >= 0 && size_t(fill) < fillColors.size())
        look.fill = fillColors[size_t(fill)];
    return look;
}

// The cells with something to show in the first rows and columns: text, bold type or a fill. The
// index is in ascending order, so the walk can stop at the first row past the limit.
QVector<XlsxTemplate::ShownCell> XlsxTemplate::cellsWithin(int rows, int columns) const
{
    QVector<ShownCell> cells;
    for (const auto &[row, node] : d->rowIndex) {
        if (row >= rows)
            break;
        for (pugi::xml_node c : node.children("c")) {
            const int column = cellColumn(c);
            if (column < 0 || column >= columns)
                continue;
            ShownCell cell{column, row, d->textOf(c), d->lookOf(c)};
            if (!cell.text.isEmpty() || cell.look.bold || cell.look.fill.isValid())
                cells << cell;
        }
    }
    return cells;
}

// Unlike cellsWithin(), this also returns cells that are empty and plain, so a caller sees each
// cell of the row with a readable name. A row the sheet does not have gives an empty list.
QVector<XlsxTemplate::ShownCell> XlsxTemplate::rowCells(int row) const
{
    QVector<ShownCell> cells;
    for (pugi::xml_node c : d->rowNode(row, false).children("c"))
        if (const int column = cellColumn(c); column >= 0)
            cells << ShownCell{column, row, d->textOf(c), d->lookOf(c)};
    return cells;
}

// The first row from fromRow on, that row included, with visible text in one of the given 0-based
// columns; -1 when there is none. Whitespace does not count as text, and other columns are
// ignored.
int XlsxTemplate::firstTextRow(const QVector<int> &columns, int fromRow) const
{
    for (auto it = d->rowIndex.lower_bound(fromRow); it != d->rowIndex.end(); ++it)
        for (pugi::xml_node c : it->second.children("c"))
            if (columns.contains(cellColumn(c)) && !d->textOf(c).trimmed().isEmpty())
                return it->first;
    return -1;
}
