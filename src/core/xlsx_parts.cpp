#include "xlsx_parts.h"

#include <memory>
#include <string_view>

QByteArray ReadZipEntry(zip_t *archive, const char *name)
{
    zip_stat_t st;
    if (zip_stat(archive, name, 0, &st) != 0)
        return {};
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(archive, name, 0), zip_fclose);
    if (!file)
        return {};
    QByteArray data;
    data.resize(qsizetype(st.size));
    const zip_int64_t got = zip_fread(file.get(), data.data(), st.size);
    if (got < 0 || zip_uint64_t(got) != st.size)
        return {};
    return data;
}

bool XlsxFail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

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
    if (target.front() == '/')
        target.erase(0, 1);
    else
        target = "xl/" + target;
    return target;
}
