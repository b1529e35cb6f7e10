#include "xlsx_template.h"

#include "numtext.h"
#include "xlsx_book.h"
#include "xlsx_parts.h"

#include <QFile>
#include <QRegularExpression>

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

// Whitespace-only texts (" " in a cell) and everything else of a part must survive a
// read and write unchanged.
constexpr unsigned kParseFlags = pugi::parse_full | pugi::parse_ws_pcdata;
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

bool load(pugi::xml_document &doc, const QByteArray &data)
{
    return !data.isEmpty() && doc.load_buffer(data.constData(), size_t(data.size()), kParseFlags, pugi::encoding_utf8);
}

QByteArray serialize(const pugi::xml_document &doc)
{
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    const std::string s = out.str();
    return QByteArray(s.data(), qsizetype(s.size()));
}

int cellColumn(const pugi::xml_node &cell)
{
    int column = -1, row = -1;
    return ParseCellName(QString::fromLatin1(cell.attribute("r").value()), &column, &row) ? column : -1;
}

// A text as the sheet stores it: line ends as LF (a cell's line break), characters XML
// cannot carry as _xHHHH_, and a literal "_xHHHH_" escaped so it reads back as typed.
QString encodeCellText(QString text)
{
    static const QRegularExpression literal(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    text.replace(literal, QStringLiteral("_x005F_\\1"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF)
            out += QStringLiteral("_x%1_").arg(QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        else
            out += ch;
    }
    return out;
}

QString decodeCellText(const QString &text)
{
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

} // namespace

struct XlsxTemplate::Data {
    QByteArray source;
    std::string sheetPart;
    std::string relsPart = "xl/_rels/workbook.xml.rels";
    pugi::xml_document workbook, rels, sheet, contentTypes;
    QStringList shared;
    std::vector<bool> boldFonts;
    std::vector<QColor> fillColors;
    std::vector<std::pair<int, int>> cellFormats; // font and fill of each cell format
    bool formulasInBook = false;
    bool formulasReset = false;
    std::string calcChainPart; // set while the workbook has a calculation chain
    bool sheetChanged = false, workbookChanged = false, relsChanged = false, typesChanged = false;
    bool dropCalcChain = false;

    pugi::xml_node worksheet() const { return sheet.child("worksheet"); }
    pugi::xml_node findCell(int column, int row) const;
    void normalizePositions();
    void resetFormulas();
    void dropCalculationChain();
    void growDimension(int column, int row);
};

pugi::xml_node XlsxTemplate::Data::findCell(int column, int row) const
{
    for (pugi::xml_node r : worksheet().child("sheetData").children("row")) {
        const int number = r.attribute("r").as_int();
        if (number == row + 1) {
            for (pugi::xml_node c : r.children("c"))
                if (cellColumn(c) == column)
                    return c;
            return {};
        }
        if (number > row + 1)
            break;
    }
    return {};
}

// Rows and cells may leave out their position (it is then the one after the previous);
// naming every position lets cells be found and inserted in order.
void XlsxTemplate::Data::normalizePositions()
{
    int rowNumber = 0;
    for (pugi::xml_node r : worksheet().child("sheetData").children("row")) {
        if (pugi::xml_attribute a = r.attribute("r"))
            rowNumber = a.as_int();
        else
            r.prepend_attribute("r") = ++rowNumber;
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
    for (pugi::xml_node r : worksheet().child("sheetData").children("row"))
        for (pugi::xml_node c : r.children("c"))
            if (c.child("f")) {
                c.remove_child("v");
                c.remove_attribute("t");
            }
    pugi::xml_node book = workbook.child("workbook");
    pugi::xml_node calc = book.child("calcPr");
    if (!calc) {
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
    if (calcChainPart.empty() || dropCalcChain)
        return;
    dropCalcChain = true;
    pugi::xml_node relations = rels.child("Relationships");
    for (pugi::xml_node rel = relations.child("Relationship"); rel;) {
        pugi::xml_node next = rel.next_sibling("Relationship");
        if (std::string_view(rel.attribute("Type").value()).ends_with("/calcChain"))
            relations.remove_child(rel);
        rel = next;
    }
    relsChanged = true;
    pugi::xml_node types = contentTypes.child("Types");
    const std::string partName = "/" + calcChainPart;
    for (pugi::xml_node o = types.child("Override"); o;) {
        pugi::xml_node next = o.next_sibling("Override");
        if (partName == o.attribute("PartName").value())
            types.remove_child(o);
        o = next;
    }
    typesChanged = true;
}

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

XlsxTemplate::XlsxTemplate() : d(std::make_unique<Data>()) {}
XlsxTemplate::~XlsxTemplate() = default;

bool XlsxTemplate::inSheet(int column, int row)
{
    return column >= 0 && column < kMaxColumns && row >= 0 && row < kMaxRows;
}

bool XlsxTemplate::open(const QString &path, QString *error)
{
    d = std::make_unique<Data>();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return XlsxFail(error, QStringLiteral("无法读取文件：") + path);
    d->source = file.readAll();
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t *src = zip_source_buffer_create(d->source.constData(), zip_uint64_t(d->source.size()), 0, &zipError);
    zip_t *raw = src ? zip_open_from_source(src, ZIP_RDONLY, &zipError) : nullptr;
    zip_error_fini(&zipError);
    if (!raw) {
        if (src)
            zip_source_free(src);
        return XlsxFail(error, QStringLiteral("不是有效的.xlsx文件：") + path);
    }
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(raw, zip_discard);

    const QString damaged = QStringLiteral("文件已损坏，无法读取：") + path;
    if (!load(d->workbook, ReadZipEntry(archive.get(), "xl/workbook.xml"))
        || !load(d->rels, ReadZipEntry(archive.get(), d->relsPart.c_str()))
        || !load(d->contentTypes, ReadZipEntry(archive.get(), "[Content_Types].xml")))
        return XlsxFail(error, damaged);
    // The sheet a spreadsheet program shows first: the active one.
    const int active = d->workbook.child("workbook").child("bookViews").child("workbookView")
                           .attribute("activeTab").as_int(0);
    d->sheetPart = XlsxSheetPart(d->workbook, d->rels, active);
    if (d->sheetPart.empty())
        d->sheetPart = XlsxSheetPart(d->workbook, d->rels, 0);
    if (d->sheetPart.empty() || !load(d->sheet, ReadZipEntry(archive.get(), d->sheetPart.c_str()))
        || !d->worksheet().child("sheetData"))
        return XlsxFail(error, damaged);
    d->normalizePositions();

    pugi::xml_document shared, styles;
    if (load(shared, ReadZipEntry(archive.get(), "xl/sharedStrings.xml")))
        for (pugi::xml_node si : shared.child("sst").children("si"))
            d->shared << decodeCellText(XlsxNodeText(si));
    if (load(styles, ReadZipEntry(archive.get(), "xl/styles.xml"))) {
        pugi::xml_node sheetStyles = styles.child("styleSheet");
        for (pugi::xml_node font : sheetStyles.child("fonts").children("font")) {
            pugi::xml_node b = font.child("b");
            const std::string_view val = b.attribute("val").value();
            d->boldFonts.push_back(b && val != "0" && val != "false");
        }
        for (pugi::xml_node fill : sheetStyles.child("fills").children("fill")) {
            pugi::xml_node pattern = fill.child("patternFill");
            d->fillColors.push_back(std::string_view(pattern.attribute("patternType").value()) == "solid"
                                        ? colorOf(pattern.child("fgColor"))
                                        : QColor());
        }
        for (pugi::xml_node xf : sheetStyles.child("cellXfs").children("xf"))
            d->cellFormats.emplace_back(xf.attribute("fontId").as_int(-1), xf.attribute("fillId").as_int(-1));
    }

    for (pugi::xml_node rel : d->rels.child("Relationships").children("Relationship"))
        if (std::string_view(rel.attribute("Type").value()).ends_with("/calcChain")) {
            const std::string target = rel.attribute("Target").value();
            d->calcChainPart = target.starts_with('/') ? target.substr(1) : "xl/" + target;
        }
    // Any formula in any sheet may depend on the cells that will be filled.
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < entries && !d->formulasInBook; ++i) {
        const std::string_view name = zip_get_name(archive.get(), zip_uint64_t(i), 0);
        if (name.starts_with("xl/worksheets/") && name.ends_with(".xml")) {
            const QByteArray part = ReadZipEntry(archive.get(), std::string(name).c_str());
            d->formulasInBook = part.contains("<f>") || part.contains("<f ");
        }
    }
    return true;
}

QString XlsxTemplate::cellText(int column, int row) const
{
    const pugi::xml_node cell = d->findCell(column, row);
    if (!cell)
        return {};
    const std::string_view type = cell.attribute("t").value();
    if (type == "s") {
        const int index = cell.child("v").text().as_int(-1);
        return index >= 0 && index < d->shared.size() ? d->shared[index] : QString();
    }
    if (type == "inlineStr")
        return decodeCellText(XlsxNodeText(cell.child("is")));
    QString text = QString::fromUtf8(cell.child("v").text().get());
    bool numeric = false;
    const double value = text.toDouble(&numeric);
    if ((type.empty() || type == "n") && numeric)
        text = GeneralNumberText(value);
    return text;
}

bool XlsxTemplate::setCellText(int column, int row, const QString &text)
{
    if (!inSheet(column, row))
        return false;
    if (pugi::xml_node f = d->findCell(column, row).child("f");
        std::string_view(f.attribute("t").value()) == "shared" && f.attribute("ref"))
        return false;
    d->resetFormulas();
    pugi::xml_node data = d->worksheet().child("sheetData");
    pugi::xml_node rowNode, rowAfter;
    for (pugi::xml_node r : data.children("row")) {
        const int number = r.attribute("r").as_int();
        if (number == row + 1)
            rowNode = r;
        if (number >= row + 1) {
            rowAfter = r;
            break;
        }
    }
    if (!rowNode) {
        rowNode = rowAfter ? data.insert_child_before("row", rowAfter) : data.append_child("row");
        rowNode.append_attribute("r") = row + 1;
    }
    pugi::xml_node cell, cellAfter;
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
        if (cell.child("f"))
            d->dropCalculationChain();
        while (pugi::xml_node child = cell.first_child())
            cell.remove_child(child);
        cell.remove_attribute("t");
        cell.remove_attribute("vm");
        cell.remove_attribute("cm");
    }
    cell.append_attribute("t") = "inlineStr";
    pugi::xml_node t = cell.append_child("is").append_child("t");
    t.append_attribute("xml:space") = "preserve";
    t.text().set(encodeCellText(text).toUtf8().constData());
    d->sheetChanged = true;
    return true;
}

bool XlsxTemplate::saveAs(const QString &path, QString *error) const
{
    if (d->source.isEmpty())
        return XlsxFail(error, QStringLiteral("没有打开的模板"));
    {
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
    parts.reserve(4);
    if (d->sheetChanged)
        replace(d->sheetPart, d->sheet);
    if (d->workbookChanged)
        replace("xl/workbook.xml", d->workbook);
    if (d->relsChanged)
        replace(d->relsPart, d->rels);
    if (d->typesChanged)
        replace("[Content_Types].xml", d->contentTypes);
    if (d->dropCalcChain) {
        const zip_int64_t index = zip_name_locate(archive, d->calcChainPart.c_str(), 0);
        if (index >= 0 && zip_delete(archive, zip_uint64_t(index)) != 0)
            ok = false;
    }
    if (!ok) {
        zip_discard(archive);
        return XlsxFail(error, QStringLiteral("无法写入文件：") + path);
    }
    if (zip_close(archive) != 0) {
        const QString reason = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        return XlsxFail(error, QStringLiteral("无法写入文件：") + path + QLatin1Char(' ') + reason);
    }
    return true;
}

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

double XlsxTemplate::columnWidth(int column) const
{
    for (pugi::xml_node col : d->worksheet().child("cols").children("col"))
        if (col.attribute("min").as_int() <= column + 1 && column + 1 <= col.attribute("max").as_int()
            && col.attribute("width"))
            return col.attribute("width").as_double();
    return -1;
}

XlsxTemplate::CellLook XlsxTemplate::cellLook(int column, int row) const
{
    CellLook look;
    const int format = d->findCell(column, row).attribute("s").as_int(0);
    if (format < 0 || size_t(format) >= d->cellFormats.size())
        return look;
    const auto [font, fill] = d->cellFormats[size_t(format)];
    look.bold = font >= 0 && size_t(font) < d->boldFonts.size() && d->boldFonts[size_t(font)];
    if (fill >= 0 && size_t(fill) < d->fillColors.size())
        look.fill = d->fillColors[size_t(fill)];
    return look;
}
