#pragma once
// Reading pieces of an .xlsx package, shared by the workbook reader and the template filler.
#include <QByteArray>
#include <QString>

#include <pugixml.hpp>
#include <zip.h>

#include <string>

// The whole of one archive entry; empty when it is missing or unreadable.
QByteArray ReadZipEntry(zip_t *archive, const char *name);
// Stores `text` in `*error` when the caller asked for it; false, for `return XlsxFail(...)`.
bool XlsxFail(QString *error, const QString &text);
// Text of an <si> or <is> node: a plain <t>, or the <t> of each rich run <r>.
QString XlsxNodeText(const pugi::xml_node &node);
// Part name of the sheet at a 0-based position of the workbook, from xl/workbook.xml and
// its relationships ("xl/worksheets/sheet1.xml"); empty when there is none.
std::string XlsxSheetPart(const pugi::xml_document &workbook, const pugi::xml_document &rels, int sheetIndex);
