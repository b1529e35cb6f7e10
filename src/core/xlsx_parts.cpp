/*
 * Inflates parts of an .xlsx zip archive under a size limit, and picks texts and sheet part names
 * out of parsed XML. Successive reads through one reader draw on the same budget, so a large part
 * leaves less for those after it. XlsxSheetPart turns a sheet's position into a name without a
 * leading slash, the form in which the archive lists its parts.
 */
#include "xlsx_parts.h"

#include <algorithm>
#include <memory>
#include <string_view>

// An empty result can mean a part that is absent, empty, unreadable or too large; only the last
// sets tooLarge_.
QByteArray XlsxPartReader::read(const char *name)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive_, name, 0, &st) != 0)
        return {};
    const qint64 limit = std::min(kMaxXlsxPartBytes, budget_);
    // A claim beyond the bounds is refused at once; a claim within them is not trusted either.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(limit)) {
        tooLarge_ = true;
        return {};
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(archive_, name, 0), zip_fclose);
    if (!file)
        return {};
    // Read in pieces until the part ends, so that memory follows what is really inflated.
    constexpr qint64 kPiece = 64 * 1024;
    QByteArray data;
    for (;;) {
        const qint64 used = data.size();
        // Checked before each piece, so the buffer outgrows the limit by at most one piece.
        if (used > limit) {
            tooLarge_ = true;
            return {};
        }
        data.resize(used + kPiece);
        const zip_int64_t got = zip_fread(file.get(), data.data() + used, zip_uint64_t(kPiece));
        if (got < 0)
            return {};
        data.resize(used + got);
        if (got == 0)
            break;
    }
    if (data.size() > limit) {
        tooLarge_ = true;
        return {};
    }
    // Only a part read to its end is charged.
    budget_ -= data.size();
    return data;
}

QString XlsxPartReader::tooLargeMessage(const QString &path)
{
    return QStringLiteral("文件过大，不是可以使用的报表模板（单个部件不能超过%1MB，合计不能超过%2MB）：")
               .arg(kMaxXlsxPartBytes >> 20)
               .arg(kMaxXlsxTotalBytes >> 20)
           + path;
}

// Joins plain text and the runs of rich text in document order; other children, such as phonetic
// hints, are skipped.
QString XlsxNodeText(const pugi::xml_node &node)
{
    QString out;
    for (pugi::xml_node child : node.children()) {
        if (std::string_view(child.name()) == "t")
            out += QString::fromUtf8(child.text().get());
        else if (std::string_view(child.name()) == "r")
            out += QString::fromUtf8(child.child("t").text().get());
    }
    return out;
}

std::string XlsxSheetPart(const pugi::xml_document &workbook, const pugi::xml_document &rels, int sheetIndex)
{
    pugi::xml_node sheetNode = workbook.child("workbook").child("sheets").child("sheet");
    for (int i = 0; i < sheetIndex && sheetNode; ++i)
        sheetNode = sheetNode.next_sibling("sheet");
    if (!sheetNode)
        return {};
    const std::string rid = sheetNode.attribute("r:id").value();
    std::string target;
    for (pugi::xml_node rel : rels.child("Relationships").children("Relationship"))
        if (rid == rel.attribute("Id").value())
            target = rel.attribute("Target").value();
    if (target.empty())
        return {};
    // "/xl/worksheets/sheet1.xml" only loses its slash; "worksheets/sheet1.xml" is relative to the
    // workbook's folder and gains "xl/".
    if (target.front() == '/')
        target.erase(0, 1);
    else
        target = "xl/" + target;
    return target;
}
