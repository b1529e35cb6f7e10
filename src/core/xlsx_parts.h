#pragma once
// Reading pieces of an .xlsx package, shared by the workbook reader and the template filler.
#include <QByteArray>
#include <QString>

#include <pugixml.hpp>
#include <zip.h>

#include <string>

// Sizes fit for a workbook template or a small exported table. A package beyond them is
// refused rather than inflated: a zip states the sizes of its parts itself, and a damaged or
// hostile one can claim (or hold) far more than the memory of the machine.
inline constexpr qint64 kMaxXlsxFileBytes = 64LL << 20;  // the package file as it lies on disk
inline constexpr qint64 kMaxXlsxPartBytes = 16LL << 20;  // one part, inflated
inline constexpr qint64 kMaxXlsxTotalBytes = 48LL << 20; // all parts read from one package, inflated

// Reads whole parts of one package within the bounds above, counting what is actually
// inflated, never what the package claims.
class XlsxPartReader {
public:
    explicit XlsxPartReader(zip_t *archive) : archive_(archive) {}
    // The whole part; empty when it is missing or unreadable, or when it (or all parts read
    // so far) would pass the bounds, in which case tooLarge() turns true.
    QByteArray read(const char *name);
    bool tooLarge() const { return tooLarge_; }
    // The user's message for a package refused by the bounds.
    static QString tooLargeMessage(const QString &path);

private:
    zip_t *archive_;
    qint64 budget_ = kMaxXlsxTotalBytes;
    bool tooLarge_ = false;
};

// Text of an <si> or <is> node: a plain <t>, or the <t> of each rich run <r>.
QString XlsxNodeText(const pugi::xml_node &node);
// Part name of the sheet at a 0-based position of the workbook, from xl/workbook.xml and
// its relationships ("xl/worksheets/sheet1.xml"); empty when there is none.
std::string XlsxSheetPart(const pugi::xml_document &workbook, const pugi::xml_document &rels, int sheetIndex);
