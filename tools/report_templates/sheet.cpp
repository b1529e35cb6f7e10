// The parts several templates share, and the list of drawings.
#include "sheet.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace templates {

namespace {

constexpr double kDefaultWidth = 8.43; // a column the sheet gives no width, in characters
constexpr double kDefaultHeight = 15;  // a row the sheet gives no height, in points
// The width a cell's margins take, and the height a line of text takes per point of font size
// plus the row's own margin: a wrapped text shows whole with these, as a spreadsheet program
// prints it.
constexpr double kCellPadding = 0.2;
constexpr double kLineHeight = 1.35;
constexpr double kRowMargin = 4;

// A line's width in column-width units (a digit's width) at its font size: a Chinese or
// full-width character (and the symbols such fonts draw full-width: ℃, Ⅰ, √) takes an em, 1.9
// digits at 10 pt, any other character about a digit.
double lineWidth(const std::string &line, double size)
{
    double units = 0;
    for (size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        units += length >= 3 ? 1.9 : 1.0;
        i += length;
    }
    return units * size / 10.0;
}

// How many lines a wrapped text takes in a cell `width` units wide.
int lineCount(const std::string &text, double size, double width)
{
    const double room = std::max(1.0, width - kCellPadding);
    int lines = 0;
    size_t from = 0;
    for (;;) {
        const size_t end = text.find('\n', from);
        const double w = lineWidth(text.substr(from, end == std::string::npos ? std::string::npos : end - from), size);
        lines += std::max(1, int(std::ceil(w / room - 1e-9)));
        if (end == std::string::npos)
            return lines;
        from = end + 1;
    }
}

} // namespace

double Sheet::width(int column) const
{
    return column >= 0 && column < int(widths_.size()) ? widths_[size_t(column)] : kDefaultWidth;
}

void Sheet::height(int row, double points)
{
    double &h = heights_[row];
    h = std::max(h, points);
}

void Sheet::field(int r, int c0, int c1, const char *control, const char *detail)
{
    const std::string name = control;
    const int memoLines = name == "RzDBMemo2" ? 4 : name.rfind("RzDBMemo", 0) == 0 ? 2 : 1;
    text(r, c0, r, c1, "", memoLines > 1 ? memo_ : value_);
    if (memoLines > 1)
        height(r, memoLines * 10 * kLineHeight + kRowMargin);
    // The basis document is the longest text of a record's head: its row is sized for the
    // longest one the modules propose.
    if (name == "RzDBEdit25")
        placed_.push_back({r, c0, r, c1, "《JJG 52-2013 弹性元件一般压力表、压力真空表和真空表检定规程》", 10});
    bind(control, c0, r, detail);
}

void Sheet::hideRows(int first, int last)
{
    lxw_row_col_options hidden = {};
    hidden.hidden = 1;
    for (int r = first; r <= last; ++r)
        worksheet_set_row_opt(sheet_, lxw_row_t(r), LXW_DEF_ROW_HEIGHT, nullptr, &hidden);
}

void Sheet::text(int r0, int c0, int r1, int c1, const char *text, lxw_format *f)
{
    if (r0 == r1 && c0 == c1)
        worksheet_write_string(sheet_, lxw_row_t(r0), lxw_col_t(c0), text, f);
    else
        worksheet_merge_range(sheet_, lxw_row_t(r0), lxw_col_t(c0), lxw_row_t(r1), lxw_col_t(c1), text, f);
    if (*text) {
        const auto size = sizes_.find(f);
        placed_.push_back({r0, c0, r1, c1, text, size == sizes_.end() ? 10.0 : size->second});
    }
}

// Rows that hold a wrapped text are made tall enough for all its lines; a text over several
// rows shares out what its rows lack.
void Sheet::fitRows()
{
    const auto rowHeight = [this](int row) {
        const auto it = heights_.find(row);
        return it == heights_.end() ? kDefaultHeight : it->second;
    };
    const auto needed = [this](const Placed &p) {
        double w = 0;
        for (int c = p.c0; c <= p.c1; ++c)
            w += width(c);
        const int lines = lineCount(p.text, p.size, w);
        // One line fits the row's own margin; each further one adds its own height.
        return lines * p.size * kLineHeight + (lines == 1 ? 1.5 : kRowMargin);
    };
    for (bool oneRow : {true, false}) {
        for (const Placed &p : placed_) {
            if ((p.r0 == p.r1) != oneRow)
                continue;
            double have = 0;
            for (int r = p.r0; r <= p.r1; ++r)
                have += rowHeight(r);
            const double need = needed(p);
            if (need <= have + 0.5)
                continue;
            const double extra = (need - have) / (p.r1 - p.r0 + 1);
            for (int r = p.r0; r <= p.r1; ++r)
                heights_[r] = rowHeight(r) + extra;
        }
    }
    for (const auto &[row, points] : heights_)
        worksheet_set_row(sheet_, lxw_row_t(row), std::ceil(points), nullptr);
}

bool Sheet::close()
{
    fitRows();
    return workbook_close(book_) == LXW_NO_ERROR;
}

void standards(Sheet &s, int top, const char *title)
{
    // Six columns over the sheet's width: of eight sheet columns the name and the uncertainty
    // take two each, and each further column of a wider sheet widens one of them in turn.
    const int last = std::max(7, s.lastColumn());
    int spans[6] = {2, 1, 1, 2, 1, 1};
    const int widened[6] = {4, 1, 0, 2, 5, 3};
    for (int extra = last - 7, i = 0; extra > 0; --extra, ++i)
        ++spans[widened[i % 6]];
    const char *const titles[6] = {"名称", "型号规格", "测量范围", "不确定度/准确度等级", "证书编号", "有效期至"};
    const char *const fields[6] = {"mc", "xh", "lc", "jddj", "zhbh", "zhyxq"};
    s.heading(top, 0, last, title);
    for (int i = 0, c = 0; i < 6; c += spans[i++]) {
        s.label(top + 1, c, c + spans[i] - 1, titles[i]);
        for (int r = top + 2; r < top + 5; ++r)
            s.text(r, c, r, c + spans[i] - 1, "", s.gridFormat());
        s.bind("DBGridEh2", c, top + 2, fields[i]);
    }
}

// A sheet's column widths and its bold, centred title over all its columns in row 0.
void sheetTitle(Sheet &s, const std::vector<double> &widths, const char *title)
{
    s.widths(widths);
    s.text(0, 0, 0, int(widths.size()) - 1, title, s.format(true, 16, LXW_ALIGN_CENTER));
    s.height(0, 30);
}

// Rows 1 to 4 of a record of eight columns or more: numbers, task kind, customer and
// instrument; the last field of a row reaches the sheet's edge.
void recordIdentity(Sheet &s)
{
    const int last = std::max(7, s.lastColumn());
    s.pair(1, 0, 0, 1, 2, "记录编号", "RzDBEdit51");
    s.box(1, 3, 3, "RzDBCheckBox1", "检定");
    s.box(1, 4, 4, "RzDBCheckBox2", "校准");
    s.pair(1, 5, 5, 6, last, "证书编号", "RzDBEdit3");
    s.pair(2, 0, 0, 1, 3, "委托单位", "RzDBEdit4");
    s.pair(2, 4, 4, 5, last, "单位地址", "RzDBEdit5");
    s.pair(3, 0, 0, 1, 3, "仪表名称", "RzDBButtonEdit2");
    s.pair(3, 4, 4, 5, last, "型号规格", "RzDBEdit7");
    s.pair(4, 0, 0, 1, 3, "出厂编号", "RzDBEdit6");
    s.pair(4, 4, 4, 5, last, "制造厂家", "RzDBEdit8");
}

// Rows 1 to 13 of a record: the record's and the instrument's fields, the standards used and
// the checks before the readings.
void recordHead(Sheet &s, const char *eCaption)
{
    const int last = std::max(7, s.lastColumn());
    recordIdentity(s);
    s.pair(5, 0, 0, 1, 3, "测量范围", "RzDBEdit43");
    s.pair(5, 4, 4, 5, 5, "分度号", "RzDBComboBox2");
    s.pair(5, 6, 6, 7, last, "精度等级", "RzDBEdit41");
    s.pair(6, 0, 0, 1, 1, "分辨力", "RzDBEdit10");
    s.pair(6, 2, 2, 3, 3, "检定方法", "RzDBComboBox4");
    s.pair(6, 4, 4, 5, last, "检定地点", "RzDBEdit40");
    s.pair(7, 0, 0, 1, 1, "环境温度", "RzDBEdit12");
    s.pair(7, 2, 2, 3, 3, "相对湿度", "RzDBEdit13");
    s.pair(7, 4, 4, 5, last, "依据文件", "RzDBEdit25");
    standards(s, 8);
    s.pair(13, 0, 0, 1, 1, "外观检查", "RzDBEdit26");
    s.pair(13, 2, 2, 3, 3, "绝缘电阻", "RzDBEdit38");
    s.pair(13, 4, 4, 5, 5, "绝缘强度", "RzDBEdit39");
    s.pair(13, 6, 6, 7, last, eCaption, "RzDBEdit49");
}

// The conclusion, the persons and dates and the remark, from row `top` on; a calibration
// record names them as such, and its memo holds the repeatability.
void recordFoot(Sheet &s, int top, bool calibration, const char *memoCaption)
{
    const int last = std::max(7, s.lastColumn());
    s.pair(top, 0, 0, 1, 3, calibration ? "校准结论" : "检定结论", "RzDBComboBox1");
    s.pair(top, 4, 4, 5, last, memoCaption ? memoCaption : calibration ? "重复性" : "不合格项", "RzDBMemo2");
    s.pair(top + 1, 0, 0, 1, 1, calibration ? "校准员" : "检定员", "RzDBButtonEdit3");
    s.pair(top + 1, 2, 2, 3, 3, "复核员", "RzDBButtonEdit4");
    s.pair(top + 1, 4, 4, 5, 5, calibration ? "校准日期" : "检定日期", "RzDBDateTimePicker1");
    s.pair(top + 1, 6, 6, 7, last, "有效期至", "RzDBDateTimePicker2");
    s.pair(top + 2, 0, 0, 1, last, "备注", "RzDBMemo1");
}

// The first page of a certificate: the verifying organisation, the title, the number, the
// instrument's lines, the persons and dates and the organisation's address. Returns the row
// of the results heading.
int certificateHead(Sheet &s)
{
    s.widths({12, 11, 10, 11, 11, 11, 11, 12});
    lxw_format *org = s.format(true, 14, LXW_ALIGN_CENTER);
    format_set_border(org, LXW_BORDER_NONE);
    s.text(0, 0, 0, 7, "", org);
    s.bind("RzDBButtonEdit5", 0, 0, "");
    lxw_format *title = s.format(true, 22, LXW_ALIGN_CENTER);
    format_set_border(title, LXW_BORDER_NONE);
    s.text(1, 0, 1, 7, "检 定 证 书", title);
    s.height(1, 40);
    s.free(2, 5, 5, "证书编号：");
    s.text(2, 6, 2, 7, "", s.format(false, 10, LXW_ALIGN_LEFT));
    s.bind("RzDBEdit3", 6, 2, "");
    // Each page a certificate runs onto says whose it is, as a record's pages do.
    s.repeatRows(0, 2);
    const std::pair<const char *, const char *> lines[] = {
        {"送检单位", "RzDBEdit4"},  {"计量器具名称", "RzDBButtonEdit2"}, {"型号/规格", "RzDBEdit7"},
        {"出厂编号", "RzDBEdit6"},  {"制造单位", "RzDBEdit8"},          {"检定依据", "RzDBEdit25"},
        {"检定结论", "RzDBComboBox1"}};
    int r = 4;
    for (const auto &[caption, control] : lines) {
        s.label(r, 0, 1, caption);
        s.field(r, 2, 7, control);
        s.height(r, 22);
        ++r;
    }
    s.label(r + 1, 0, 0, "批准人");
    s.blank(r + 1, 1, 1);
    s.pair(r + 1, 2, 2, 3, 3, "核验员", "RzDBButtonEdit4");
    s.pair(r + 1, 4, 4, 5, 7, "检定员", "RzDBButtonEdit3");
    s.pair(r + 2, 0, 0, 1, 3, "检定日期", "RzDBDateTimePicker1");
    s.pair(r + 2, 4, 4, 5, 7, "有效期至", "RzDBDateTimePicker2");
    s.pair(r + 4, 0, 1, 2, 7, "检定机构地址", "RzDBEdit44");
    s.pair(r + 5, 0, 1, 2, 3, "电话", "RzDBEdit45");
    s.pair(r + 5, 4, 4, 5, 7, "授权证书号", "RzDBEdit48");
    return r + 7;
}

int resultLines(Sheet &s, int row, const ResultLines &results)
{
    for (size_t i = 0; i < results.size(); ++i) {
        const int c = i % 2 == 0 ? 0 : 4;
        s.pair(row + int(i / 2), c, c + 1, c + 2, c + 3, results[i].first, results[i].second);
    }
    return row + int((results.size() + 1) / 2);
}

bool certificate(const std::string &folder, std::vector<std::string> &bindings, const CertificateKind &kind)
{
    Sheet s(folder, kind.file, bindings, kind.editor);
    const int results = certificateHead(s);
    s.heading(results, 0, 7, "检定结果");
    s.pair(results + 1, 0, 0, 1, 1, "环境温度", "RzDBEdit12");
    s.pair(results + 1, 2, 2, 3, 3, "相对湿度", "RzDBEdit13");
    s.pair(results + 1, 4, 4, 5, 5, "外观", "RzDBEdit26");
    s.pair(results + 1, 6, 6, 7, 7, "绝缘电阻", "RzDBEdit38");
    const int line = resultLines(s, results + 2, {{"测量范围", "RzDBEdit43"}, {"精度等级", "RzDBEdit41"}});
    const int after = resultLines(s, line, kind.results);
    standards(s, after + 1);
    return s.close();
}

// Rows 0 to 13 of a pressure gauge record: the record's and the gauge's fields, the standards
// and the checks before the readings.
void pressureRecordHead(Sheet &s, const char *title)
{
    sheetTitle(s, {11, 9, 11, 11, 11, 11, 12, 12, 11}, title);
    s.pair(1, 0, 0, 1, 2, "记录编号", "RzDBEdit14");
    s.box(1, 3, 3, "RzDBCheckBox1", "检定");
    s.box(1, 4, 4, "RzDBCheckBox2", "校准");
    s.pair(1, 5, 5, 6, 8, "证书编号", "RzDBEdit3");
    s.pair(2, 0, 0, 1, 4, "委托单位", "RzDBEdit4");
    s.pair(2, 5, 5, 6, 8, "设备类型", "RzDBComboBox4");
    s.pair(3, 0, 0, 1, 4, "仪表名称", "RzDBButtonEdit2");
    s.pair(3, 5, 5, 6, 8, "型号规格", "RzDBEdit7");
    s.pair(4, 0, 0, 1, 4, "出厂编号", "RzDBEdit6");
    s.pair(4, 5, 5, 6, 8, "制造厂家", "RzDBEdit8");
    s.pair(5, 0, 0, 1, 2, "测量范围", "RzDBEdit43");
    s.pair(5, 3, 3, 4, 4, "准确度等级", "RzDBComboBox6");
    s.pair(5, 5, 5, 6, 6, "分度值", "RzDBEdit10");
    s.pair(5, 7, 7, 8, 8, "最大允许误差", "RzDBEdit41");
    s.pair(6, 0, 0, 1, 2, "环境温度", "RzDBEdit12");
    s.pair(6, 3, 3, 4, 4, "相对湿度", "RzDBEdit13");
    s.pair(6, 5, 5, 6, 8, "检定介质", "RzDBComboBox8");
    s.pair(7, 0, 0, 1, 4, "依据文件", "RzDBEdit25");
    s.pair(7, 5, 5, 6, 8, "检定地点", "RzDBEdit40");
    standards(s, 8);
    s.pair(13, 0, 0, 1, 2, "外观", "RzDBEdit26");
    s.pair(13, 3, 3, 4, 4, "零位误差", "RzDBEdit9");
    s.pair(13, 5, 5, 6, 6, "指针偏转平稳性", "RzDBEdit11");
    s.pair(13, 7, 7, 8, 8, "止销", "RzDBComboBox2");
}

// The indication results, then from the next row on the conclusion, persons, dates and remark.
void pressureRecordFoot(Sheet &s, int r)
{
    s.pair(r, 0, 0, 1, 2, "示值误差", "RzDBEdit31");
    s.pair(r, 3, 3, 4, 4, "回程误差", "RzDBEdit33");
    s.pair(r, 5, 5, 6, 6, "轻敲位移", "RzDBEdit32");
    s.pair(r, 7, 7, 8, 8, "零位误差值", "RzDBEdit34");
    s.pair(r + 1, 0, 0, 1, 4, "检定结论", "RzDBComboBox1");
    s.pair(r + 1, 5, 5, 6, 8, "不合格项", "RzDBMemo2");
    s.pair(r + 2, 0, 0, 1, 2, "检定员", "RzDBButtonEdit3");
    s.pair(r + 2, 3, 3, 4, 4, "复核员", "RzDBButtonEdit4");
    s.pair(r + 2, 5, 5, 6, 6, "检定日期", "RzDBDateTimePicker1");
    s.pair(r + 2, 7, 7, 8, 8, "有效期至", "RzDBDateTimePicker2");
    s.pair(r + 3, 0, 0, 1, 8, "备注", "RzDBMemo1");
}

void gridHeading(Sheet &s, int row, const char *title, const char *recordNumber)
{
    // From the right: the number over at least 12 characters' width, its caption over at least 8.
    const int last = s.lastColumn();
    int field = last;
    for (double w = s.width(field); w < 12 && field > 2; w += s.width(--field)) {
    }
    int caption = field - 1;
    for (double w = s.width(caption); w < 8 && caption > 1; w += s.width(--caption)) {
    }
    s.heading(row, 0, caption - 1, title);
    s.label(row, caption, field - 1, "记录编号");
    s.field(row, field, last, recordNumber);
    s.repeatTitleRows();
}

int pressureCertificateResults(Sheet &s, int top, bool environment)
{
    standards(s, top);
    s.heading(top + 5, 0, 7, "检定结果");
    if (!environment)
        return top + 6;
    s.pair(top + 6, 0, 0, 1, 1, "环境温度", "RzDBEdit12");
    s.pair(top + 6, 2, 2, 3, 3, "相对湿度", "RzDBEdit13");
    s.pair(top + 6, 4, 5, 6, 7, "外观", "RzDBEdit26");
    return top + 7;
}

void failedItems(Sheet &s, int row, int clearRows)
{
    const int last = std::max(7, s.lastColumn());
    s.label(row, 0, 0, "不合格项");
    // Where an empty memo puts the mark, beside the caption: one row above, one column left of
    // the memo's cell.
    s.text(row, 1, row, last, "", s.plainFormat());
    lxw_format *memo = s.format(false, 10, LXW_ALIGN_LEFT);
    format_set_border(memo, LXW_BORDER_NONE);
    format_set_align(memo, LXW_ALIGN_VERTICAL_TOP);
    s.text(row + 1, 2, row + clearRows - 1, last, "", memo);
    s.bind("RzDBMemo2", 2, row + 1, "");
    // Ends the filled memo; an empty memo's mark above clears it.
    s.text(row + clearRows, 1, row + clearRows, last, "以下空白", s.plainFormat());
}

// Empty grid cells over rows top.. and columns 0..lastColumn, each grid column bound from the
// first row (the columns listed in `skip` stay unbound).
void gridCells(Sheet &s, const char *grid, int top, int rows, int lastColumn, std::vector<int> skip)
{
    for (int r = top; r < top + rows; ++r)
        for (int c = 0; c <= lastColumn; ++c)
            s.text(r, c, r, c, "", s.gridFormat());
    for (int c = 0; c <= lastColumn; ++c)
        if (std::find(skip.begin(), skip.end(), c) == skip.end())
            s.bind(grid, c, top, std::to_string(c).c_str());
}

namespace {
std::map<std::string, Drawing> &registry()
{
    static std::map<std::string, Drawing> drawings;
    return drawings;
}
} // namespace

DrawingRegistration::DrawingRegistration(const char *name, Drawing drawing)
{
    registry().emplace(name, drawing);
}

const std::vector<std::pair<std::string, Drawing>> &Drawings()
{
    static const std::vector<std::pair<std::string, Drawing>> ordered(registry().begin(), registry().end());
    return ordered;
}

} // namespace templates
