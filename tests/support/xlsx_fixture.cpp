#include "xlsx_fixture.h"

#include <QFile>

#include <xlsxwriter.h>

bool MakeFixtureWorkbook(const QString &path, const FixtureBook &book)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *workbook = workbook_new(file.constData());
    if (!workbook)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Sheet1");
    auto formatOf = [workbook](const FixtureCell &cell) -> lxw_format * {
        if (!cell.bold && !cell.fill.isValid())
            return nullptr;
        lxw_format *format = workbook_add_format(workbook);
        if (cell.bold)
            format_set_bold(format);
        if (cell.fill.isValid()) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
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
        worksheet_write_formula_num(summary, 0, 0, "=Sheet1!A1", nullptr, 0);
        workbook_define_name(workbook, "标题", "=Sheet1!$A$1");
    }
    return workbook_close(workbook) == LXW_NO_ERROR;
}
