#pragma once
// The drawing kit of the shipped report templates: a sheet that writes bordered cells and
// records each bound cell (editor, template, control, column|row, detail) for table bb, the
// parts several templates share, and the list of drawings that main() runs. Each module's
// templates live in a file of their own and add themselves with one DrawingRegistration.
#include <xlsxwriter.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace templates {

inline const char *const kEditor = "fmszwdbj";
inline const char *const kAnalogEditor = "fmmnwdbj";
inline const char *const kDisplayEditor = "fmwdszbj";
inline const char *const kAnalogDisplayEditor = "fmwdmnbj";
inline const char *const kPressureEditor = "Tfmyljdbj";
inline const char *const kDistributorEditor = "fmpdqbj";

class Sheet {
public:
    Sheet(const std::string &folder, const std::string &name, std::vector<std::string> &bindings,
          const char *editor = kEditor)
        : name_(name), editor_(editor), bindings_(bindings)
    {
        book_ = workbook_new((folder + "/" + name).c_str());
        sheet_ = workbook_add_worksheet(book_, "Sheet1");
        worksheet_set_paper(sheet_, 9); // A4
        worksheet_set_portrait(sheet_);
        worksheet_set_margins(sheet_, 0.5, 0.5, 0.6, 0.6);
        worksheet_fit_to_pages(sheet_, 1, 0);
        worksheet_center_horizontally(sheet_);
        label_ = format(false, 10, LXW_ALIGN_CENTER);
        value_ = format(false, 10, LXW_ALIGN_LEFT);
        head_ = format(true, 10, LXW_ALIGN_CENTER);
        format_set_bg_color(head_, 0xDDEBF7);
        format_set_pattern(head_, LXW_PATTERN_SOLID);
        // A grid's value stays on its line: a long one is drawn smaller rather than wrapped over
        // the row below.
        grid_ = format(false, 10, LXW_ALIGN_CENTER, false);
        format_set_shrink(grid_);
        memo_ = format(false, 10, LXW_ALIGN_LEFT);
        format_set_align(memo_, LXW_ALIGN_VERTICAL_TOP);
        plain_ = workbook_add_format(book_);
        format_set_font_name(plain_, "宋体");
        format_set_font_size(plain_, 10);
        sizes_[plain_] = 10;
    }

    lxw_format *format(bool bold, double size, uint8_t align, bool wrap = true)
    {
        lxw_format *f = workbook_add_format(book_);
        format_set_font_name(f, "宋体");
        format_set_font_size(f, size);
        if (bold)
            format_set_bold(f);
        format_set_align(f, align);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (wrap)
            format_set_text_wrap(f);
        format_set_border(f, LXW_BORDER_THIN);
        sizes_[f] = size;
        return f;
    }

    void widths(const std::vector<double> &w)
    {
        widths_ = w;
        for (size_t c = 0; c < w.size(); ++c)
            worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), w[c], nullptr);
    }
    // The sheet's last column, as its widths give it.
    int lastColumn() const { return int(widths_.size()) - 1; }
    double width(int column) const;
    // At least this height for the row; close() makes every row tall enough for its texts.
    void height(int row, double points);
    void landscape() { worksheet_set_landscape(sheet_); }
    // Rows printed again at the top of every page.
    void repeatRows(int first, int last) { worksheet_repeat_rows(sheet_, lxw_row_t(first), lxw_row_t(last)); }
    // A record's title (row 0) and its number (row 1) printed again at the top of every page.
    // A grid's own titles are not: a sheet of several grids would print a later grid's rows
    // under the first one's captions; the export keeps each grid's titles with its first rows.
    void repeatTitleRows() { repeatRows(0, 1); }
    // Rows that hold nothing and are neither shown nor printed.
    void hideRows(int first, int last);

    // A text over columns c0..c1 of one row (or rows r0..r1).
    void text(int r0, int c0, int r1, int c1, const char *text, lxw_format *f);
    void label(int r, int c0, int c1, const char *t) { text(r, c0, r, c1, t, label_); }
    void heading(int r, int c0, int c1, const char *t) { text(r, c0, r, c1, t, head_); }
    void free(int r, int c0, int c1, const char *t) { text(r, c0, r, c1, t, plain_); }
    // A caption over columns l0..l1 and its bound field over c0..c1 of one row.
    void pair(int r, int l0, int l1, int c0, int c1, const char *caption, const char *control)
    {
        label(r, l0, l1, caption);
        field(r, c0, c1, control);
    }
    void blank(int r, int c0, int c1) { text(r, c0, r, c1, "", value_); }
    // An empty bordered field over columns c0..c1 bound to an editor control. A memo's row is
    // tall enough for the lines its text usually has (the failed items list one a line), and
    // its text starts at the top.
    void field(int r, int c0, int c1, const char *control, const char *detail = "");
    // A check-box cell: "( )" + caption, the box turns it into "(√)".
    void box(int r, int c0, int c1, const char *control, const char *caption)
    {
        text(r, c0, r, c1, (std::string("( )") + caption).c_str(), label_);
        bind(control, c0, r, caption);
    }
    void bind(const char *control, int column, int row, const char *detail)
    {
        bindings_.push_back(std::string(editor_) + "," + name_ + "," + control + "," + std::to_string(column) + "|"
                            + std::to_string(row) + "," + detail);
    }
    lxw_format *gridFormat() const { return grid_; }
    lxw_format *headFormat() const { return head_; }
    lxw_format *plainFormat() const { return plain_; }
    // Sets the rows' heights, then writes the workbook.
    bool close();

private:
    // A text written, kept to size its rows when the sheet is closed.
    struct Placed {
        int r0, c0, r1, c1;
        std::string text;
        double size;
    };
    void fitRows();

    std::string name_;
    const char *editor_;
    std::vector<std::string> &bindings_;
    lxw_workbook *book_;
    lxw_worksheet *sheet_;
    lxw_format *label_, *value_, *head_, *grid_, *plain_, *memo_;
    std::vector<double> widths_;
    std::map<const lxw_format *, double> sizes_;
    std::map<int, double> heights_;
    std::vector<Placed> placed_;
};

// The standards used: a title row and three rows of the standards grid.
void standards(Sheet &s, int top, const char *title = "检定所用标准器");
// A sheet's column widths and its bold, centred title over all its columns in row 0.
void sheetTitle(Sheet &s, const std::vector<double> &widths, const char *title);
// Rows 1 to 4 of an eight-column record: its numbers and task kind, the customer and the
// instrument's name, model, serial number and maker.
void recordIdentity(Sheet &s);
// Rows 1 to 13 of a temperature record: the record's and the instrument's fields, the
// standards used and the checks before the readings.
void recordHead(Sheet &s, const char *eCaption);
// The conclusion, the persons and dates and the remark, from row `top` on; a calibration
// record names them as such. The memo holds the failed items, or the repeatability of a
// calibration record unless its caption is given.
void recordFoot(Sheet &s, int top, bool calibration = false, const char *memoCaption = nullptr);

// What differs between the modules' certificates: the file, the editor and the result lines
// (caption and control, two to a row).
struct CertificateKind {
    const char *file;
    const char *editor;
    std::vector<std::pair<const char *, const char *>> results;
};
// A certificate's result lines from row `row`, two to a row (caption and field over columns
// A-B and C-D, then E-F and G-H); returns the row after them.
using ResultLines = std::vector<std::pair<const char *, const char *>>;
int resultLines(Sheet &s, int row, const ResultLines &results);
// The first page of a certificate, its organisation, title and number printed again at the top
// of every page; returns the row of the results heading.
int certificateHead(Sheet &s);
// A temperature certificate: the head, the results of `kind` and the standards.
bool certificate(const std::string &folder, std::vector<std::string> &bindings, const CertificateKind &kind);

// Rows 0 to 13 of a pressure-family record: the record's and the gauge's fields, the
// standards and the checks before the readings.
void pressureRecordHead(Sheet &s, const char *title);
// The indication results, then from the next row on the conclusion, persons, dates and remark.
void pressureRecordFoot(Sheet &s, int r);
// The heading of a record's main grid in row `row`, with the record's number at its right end.
// The record's title and number rows are printed again at the top of every page the record runs
// onto, so each page says whose record it is.
void gridHeading(Sheet &s, int row, const char *title, const char *recordNumber);
// The results part of a pressure-family certificate from row `top`: the standards used, the
// results heading and, unless left out, its environment line (temperature, humidity,
// appearance). Returns the row of its first result line.
int pressureCertificateResults(Sheet &s, int top, bool environment = true);
// The failed items, the last of a certificate's results, from row `row` on: the caption in
// column A with room beside it in column B, the memo from column C below it, and after
// `clearRows` rows the printed "以下空白" in column B. An empty memo puts its own mark beside
// the caption (one row above and one column left of the memo's cell) and clears the printed one
// (clearRows below the mark), so the mark always follows the last content. Nothing else may
// follow on the sheet.
void failedItems(Sheet &s, int row, int clearRows = 10);
// Empty grid cells over rows top.. and columns 0..lastColumn, each grid column bound from the
// first row (the columns listed in `skip` stay unbound).
void gridCells(Sheet &s, const char *grid, int top, int rows, int lastColumn, std::vector<int> skip = {});

// One drawing: writes its workbooks into `folder` and appends their bindings.
using Drawing = bool (*)(const std::string &folder, std::vector<std::string> &bindings);
// Adds a drawing under a name unique among them; main() runs them in name order.
struct DrawingRegistration {
    DrawingRegistration(const char *name, Drawing drawing);
};
const std::vector<std::pair<std::string, Drawing>> &Drawings();

} // namespace templates
