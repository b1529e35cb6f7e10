/*
 * Draws test workbooks through libxlsxwriter, and takes zip packages apart and puts them together
 * again. Reading goes through libzip, which hands back each part inflated; writing lays out the
 * bytes itself and so can state a size the part does not have. A part that was read carries
 * neither the deflate wish nor a claimed size, so writing it back unchanged stores it uncompressed
 * with its true size.
 */
#include "xlsx_fixture.h"

#include <QFile>

#include <xlsxwriter.h>
#include <zip.h>

#include <array>

bool MakeFixtureWorkbook(const QString &path, const FixtureBook &book)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *workbook = workbook_new(file.constData());
    if (!workbook)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Sheet1");
    // A cell without any style gets no format and so no border; a single style is enough to bring
    // the thin border along. The workbook owns the formats.
    auto formatOf = [workbook](const FixtureCell &cell) -> lxw_format * {
        if (!cell.bold && !cell.fill.isValid() && !cell.wrap)
            return nullptr;
        lxw_format *format = workbook_add_format(workbook);
        if (cell.bold)
            format_set_bold(format);
        if (cell.wrap)
            format_set_text_wrap(format);
        if (cell.fill.isValid()) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            // rgb() carries the alpha in its top byte, which the mask takes off: opaque red
            // 0xFFFF0000 becomes 0xFF0000.
            format_set_bg_color(format, lxw_color_t(cell.fill.rgb() & 0xFFFFFF));
        }
        format_set_border(format, LXW_BORDER_THIN);
        return format;
    };
    for (const auto &[column, width] : book.widths)
        worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
    for (const FixtureCell &cell : book.cells) {
        const QByteArray text = cell.text.toUtf8();
        const QRect *merge = nullptr;
        // A merge is drawn by the cell at its top left corner; without such a cell it is left out.
        // right() and bottom() are the last cells inside: QRect(1, 2, 3, 1) spans columns 1 to 3
        // of row 2.
        for (const QRect &m : book.merges)
            if (m.left() == cell.column && m.top() == cell.row)
                merge = &m;
        if (merge)
            worksheet_merge_range(sheet, lxw_row_t(merge->top()), lxw_col_t(merge->left()),
                                  lxw_row_t(merge->bottom()), lxw_col_t(merge->right()), text.constData(),
                                  formatOf(cell));
        else
            worksheet_write_string(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), text.constData(),
                                   formatOf(cell));
    }
    if (book.formulaSheet) {
        lxw_worksheet *summary = workbook_add_worksheet(workbook, "汇总");
        // libxlsxwriter computes nothing: the 0 is the result stored beside the formula.
        worksheet_write_formula_num(summary, 0, 0, "=Sheet1!A1", nullptr, 0);
        workbook_define_name(workbook, "标题", "=Sheet1!$A$1");
    }
    // Closing writes the file and frees the workbook with its sheets and formats, so none of them
    // may be used afterwards.
    return workbook_close(workbook) == LXW_NO_ERROR;
}

QList<FixtureZipEntry> ReadFixtureZip(const QString &path)
{
    QList<FixtureZipEntry> entries;
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, zip_uint64_t(i), 0, &st);
        FixtureZipEntry e;
        e.name = st.name;
        e.data.resize(qsizetype(st.size));
        zip_file_t *f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(f, e.data.data(), st.size);
        zip_fclose(f);
        entries << e;
    }
    zip_discard(archive);
    return entries;
}

namespace {

quint32 crc32Of(const QByteArray &data)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : data)
        c = table[(c ^ quint8(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Zip numbers are little-endian: 0x0021 goes out as 21 00.
void put16(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

void put32(QByteArray &out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void put64(QByteArray &out, quint64 v)
{
    put32(out, quint32(v & 0xFFFFFFFFu));
    put32(out, quint32(v >> 32));
}

} // namespace

bool WriteFixtureZip(const QString &path, const QList<FixtureZipEntry> &entries)
{
    QByteArray out, central;
    for (const FixtureZipEntry &e : entries) {
        // qCompress gives a 4-byte length, a 2-byte zlib header, the raw deflate data and a
        // 4-byte checksum; a zip part holds the raw data only.
        const QByteArray stored = e.deflated ? qCompress(e.data).mid(6).chopped(4) : e.data;
        const quint64 size = e.claimedSize >= 0 ? quint64(e.claimedSize) : quint64(e.data.size());
        const bool zip64 = size >= 0xFFFFFFFFu;
        QByteArray extra;
        // A size that does not fit in 32 bits goes into a zip64 extra field (id 1, 8 bytes long),
        // while the ordinary size field holds 0xFFFFFFFF to point there.
        if (zip64) {
            put16(extra, 0x0001);
            put16(extra, 8);
            put64(extra, size);
        }
        // Taken before the local header is appended: the central directory must point at the
        // header's first byte.
        const quint32 offset = quint32(out.size());
        // The run of fields both headers share, in the same order. Checksum and stored size come
        // from the real data, whatever size is claimed.
        auto common = [&](QByteArray &to) {
            put16(to, e.deflated ? 8 : 0);
            put16(to, 0);      // time
            put16(to, 0x0021); // 1980-01-01
            put32(to, crc32Of(e.data));
            put32(to, quint32(stored.size()));
            put32(to, zip64 ? 0xFFFFFFFFu : quint32(size));
            put16(to, quint32(e.name.size()));
            put16(to, quint32(extra.size()));
        };
        put32(out, 0x04034b50);
        put16(out, 45);
        put16(out, 0);
        common(out);
        out += e.name + extra + stored;

        put32(central, 0x02014b50);
        put16(central, 45);
        put16(central, 45);
        put16(central, 0);
        common(central);
        put16(central, 0); // comment
        put16(central, 0); // disk
        put16(central, 0); // internal attributes
        put32(central, 0); // external attributes
        put32(central, offset);
        central += e.name + extra;
    }
    // Taken before the directory is appended, since the end record states where it begins.
    const quint32 centralOffset = quint32(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}
