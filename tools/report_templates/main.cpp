// report_templates: draws the record and certificate templates that ship for the JJG 617
// digital and the analog temperature indicator-controller editors, the temperature display
// editors, the pressure gauge editor and the record template of the calibration-task editor,
// and writes their cell bindings (table bb) as bb.csv for the database build, so that a new
// user can export a record at once.
//
//   report_templates OUTDIR
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char *const kEditor = "fmszwdbj";
const char *const kAnalogEditor = "fmmnwdbj";
const char *const kDisplayEditor = "fmwdszbj";
const char *const kAnalogDisplayEditor = "fmwdmnbj";
const char *const kPressureEditor = "Tfmyljdbj";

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
        grid_ = format(false, 10, LXW_ALIGN_CENTER);
        plain_ = workbook_add_format(book_);
        format_set_font_name(plain_, "宋体");
        format_set_font_size(plain_, 10);
    }

    lxw_format *format(bool bold, double size, uint8_t align)
    {
        lxw_format *f = workbook_add_format(book_);
        format_set_font_name(f, "宋体");
        format_set_font_size(f, size);
        if (bold)
            format_set_bold(f);
        format_set_align(f, align);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        format_set_text_wrap(f);
        format_set_border(f, LXW_BORDER_THIN);
        return f;
    }

    void widths(const std::vector<double> &w)
    {
        for (size_t c = 0; c < w.size(); ++c)
            worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), w[c], nullptr);
    }
    void height(int row, double points) { worksheet_set_row(sheet_, lxw_row_t(row), points, nullptr); }

    // A text over columns c0..c1 of one row (or rows r0..r1).
    void text(int r0, int c0, int r1, int c1, const char *text, lxw_format *f)
    {
        if (r0 == r1 && c0 == c1)
            worksheet_write_string(sheet_, lxw_row_t(r0), lxw_col_t(c0), text, f);
        else
            worksheet_merge_range(sheet_, lxw_row_t(r0), lxw_col_t(c0), lxw_row_t(r1), lxw_col_t(c1), text, f);
    }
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
    // An empty bordered field over columns c0..c1 bound to an editor control.
    void field(int r, int c0, int c1, const char *control, const char *detail = "")
    {
        text(r, c0, r, c1, "", value_);
        bind(control, c0, r, detail);
    }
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
    bool close() { return workbook_close(book_) == LXW_NO_ERROR; }

private:
    std::string name_;
    const char *editor_;
    std::vector<std::string> &bindings_;
    lxw_workbook *book_;
    lxw_worksheet *sheet_;
    lxw_format *label_, *value_, *head_, *grid_, *plain_;
};

// The standards used: a title row and three rows of the standards grid.
void standards(Sheet &s, int top, const char *title = "检定所用标准器")
{
    s.heading(top, 0, 7, title);
    s.label(top + 1, 0, 1, "名称");
    s.label(top + 1, 2, 2, "型号规格");
    s.label(top + 1, 3, 3, "测量范围");
    s.label(top + 1, 4, 5, "不确定度/准确度等级");
    s.label(top + 1, 6, 6, "证书编号");
    s.label(top + 1, 7, 7, "有效期至");
    for (int i = 0; i < 3; ++i) {
        const int r = top + 2 + i;
        s.text(r, 0, r, 1, "", s.gridFormat());
        s.text(r, 4, r, 5, "", s.gridFormat());
        for (int c : {2, 3, 6, 7})
            s.text(r, c, r, c, "", s.gridFormat());
    }
    const std::pair<int, const char *> columns[] = {{0, "mc"}, {2, "xh"}, {3, "lc"}, {4, "jddj"}, {6, "zhbh"}, {7, "zhyxq"}};
    for (const auto &[c, field] : columns)
        s.bind("DBGridEh2", c, top + 2, field);
}

// A sheet's column widths and its bold, centred title over all its columns in row 0.
void sheetTitle(Sheet &s, const std::vector<double> &widths, const char *title)
{
    s.widths(widths);
    s.text(0, 0, 0, int(widths.size()) - 1, title, s.format(true, 16, LXW_ALIGN_CENTER));
    s.height(0, 30);
}

// Rows 1 to 13 of a record: the record's and the instrument's fields, the standards used and
// the checks before the readings.
void recordHead(Sheet &s, const char *eCaption)
{
    s.pair(1, 0, 0, 1, 2, "记录编号", "RzDBEdit51");
    s.box(1, 3, 3, "RzDBCheckBox1", "检定");
    s.box(1, 4, 4, "RzDBCheckBox2", "校准");
    s.pair(1, 5, 5, 6, 7, "证书编号", "RzDBEdit3");
    s.pair(2, 0, 0, 1, 3, "委托单位", "RzDBEdit4");
    s.pair(2, 4, 4, 5, 7, "单位地址", "RzDBEdit5");
    s.pair(3, 0, 0, 1, 3, "仪表名称", "RzDBButtonEdit2");
    s.pair(3, 4, 4, 5, 7, "型号规格", "RzDBEdit7");
    s.pair(4, 0, 0, 1, 3, "出厂编号", "RzDBEdit6");
    s.pair(4, 4, 4, 5, 7, "制造厂家", "RzDBEdit8");
    s.pair(5, 0, 0, 1, 3, "测量范围", "RzDBEdit43");
    s.pair(5, 4, 4, 5, 5, "分度号", "RzDBComboBox2");
    s.pair(5, 6, 6, 7, 7, "精度等级", "RzDBEdit41");
    s.pair(6, 0, 0, 1, 1, "分辨力", "RzDBEdit10");
    s.pair(6, 2, 2, 3, 3, "检定方法", "RzDBComboBox4");
    s.pair(6, 4, 4, 5, 7, "检定地点", "RzDBEdit40");
    s.pair(7, 0, 0, 1, 1, "环境温度", "RzDBEdit12");
    s.pair(7, 2, 2, 3, 3, "相对湿度", "RzDBEdit13");
    s.pair(7, 4, 4, 5, 7, "依据文件", "RzDBEdit25");
    standards(s, 8);
    s.pair(13, 0, 0, 1, 1, "外观检查", "RzDBEdit26");
    s.pair(13, 2, 2, 3, 3, "绝缘电阻", "RzDBEdit38");
    s.pair(13, 4, 4, 5, 5, "绝缘强度", "RzDBEdit39");
    s.pair(13, 6, 6, 7, 7, eCaption, "RzDBEdit49");
}

// The conclusion, the persons and dates and the remark, from row `top` on; a calibration
// record names them as such, and its memo holds the repeatability.
void recordFoot(Sheet &s, int top, bool calibration = false)
{
    s.pair(top, 0, 0, 1, 3, calibration ? "校准结论" : "检定结论", "RzDBComboBox1");
    s.pair(top, 4, 4, 5, 7, calibration ? "重复性" : "不合格项", "RzDBMemo2");
    s.pair(top + 1, 0, 0, 1, 1, calibration ? "校准员" : "检定员", "RzDBButtonEdit3");
    s.pair(top + 1, 2, 2, 3, 3, "复核员", "RzDBButtonEdit4");
    s.pair(top + 1, 4, 4, 5, 5, calibration ? "校准日期" : "检定日期", "RzDBDateTimePicker1");
    s.pair(top + 1, 6, 6, 7, 7, "有效期至", "RzDBDateTimePicker2");
    s.pair(top + 2, 0, 0, 1, 7, "备注", "RzDBMemo1");
}

// The nominal-value grid (advs1): its heading, the titles of its first three columns (the
// caller writes the others in rows 15 and 16), and two rows per point below; point, value,
// third reading column and error span both rows of a point. Returns the row after the table.
int nominalCells(Sheet &s)
{
    s.heading(14, 0, 7, "示值误差（标称电量值法）");
    s.text(15, 0, 16, 0, "被检点温度\n(℃)", s.headFormat());
    s.text(15, 1, 16, 1, "标称电量值\n(mV,mA,Ω)", s.headFormat());
    s.text(15, 2, 16, 2, "行程", s.headFormat());
    constexpr int kPoints = 8;
    for (int k = 0; k < kPoints; ++k) {
        const int r = 17 + 2 * k;
        for (int c : {0, 1, 5})
            s.text(r, c, r + 1, c, "", s.gridFormat());
        s.text(r, 6, r + 1, 7, "", s.gridFormat());
        for (int c : {2, 3, 4})
            for (int d = 0; d < 2; ++d)
                s.text(r + d, c, r + d, c, "", s.gridFormat());
    }
    for (int c = 0; c <= 6; ++c)
        s.bind("advs1", c, 17, std::to_string(c).c_str());
    return 17 + 2 * kPoints;
}

// The transition-point grid (advs3) from row `top`: its heading, three title rows and four
// rows per point (A1, A2, A1', A2'); value and resolutions span the four rows of a point.
// Returns the row after the table.
int transitionCells(Sheet &s, int top)
{
    lxw_format *head = s.headFormat();
    s.heading(top, 0, 9, "示值误差（寻找转换点法）");
    const int t = top + 1;
    s.text(t, 0, t + 1, 0, "仪表显示值", head);
    s.text(t + 2, 0, t + 2, 0, "(℃)", head);
    s.text(t, 1, t + 1, 1, "对应电量值", head);
    s.text(t + 2, 1, t + 2, 1, "(mV,Ω)", head);
    s.text(t, 2, t + 2, 2, "转换点", head);
    for (const auto &[c, cycle] : {std::pair{3, "Ⅰ"}, {6, "Ⅱ"}}) {
        s.text(t, c, t, c + 2, cycle, head);
        s.text(t + 1, c, t + 1, c, "输入标准值", head);
        s.text(t + 2, c, t + 2, c, "(℃)", head);
        s.text(t + 1, c + 1, t + 1, c + 2, "分辨力", head);
        s.text(t + 2, c + 1, t + 2, c + 1, "|A1-A2|", head);
        s.text(t + 2, c + 2, t + 2, c + 2, "|A1'-A2'|", head);
    }
    s.text(t, 9, t + 1, 9, "误差", head);
    s.text(t + 2, 9, t + 2, 9, "(℃)", head);
    constexpr int kPoints = 5;
    const int first = t + 3;
    for (int k = 0; k < kPoints; ++k) {
        const int r = first + 4 * k;
        for (int c : {0, 1, 4, 5, 7, 8})
            s.text(r, c, r + 3, c, "", s.gridFormat());
        for (int c : {2, 3, 6, 9})
            for (int d = 0; d < 4; ++d)
                s.text(r + d, c, r + d, c, "", s.gridFormat());
    }
    for (int c = 0; c <= 9; ++c)
        s.bind("advs3", c, first, std::to_string(c).c_str());
    return first + 4 * kPoints;
}

// The set-point grid (advs2) from row `top`: heading, one title row, one row per set point.
int setPointCells(Sheet &s, int top)
{
    s.heading(top, 0, 9, "位式控制");
    const char *titles[] = {"设定点", "上切换值", "下切换值", "设定点误差允许值", "实际最大值", "切换差允许值", "实际最大值"};
    for (int c = 0; c < 7; ++c)
        s.text(top + 1, c, top + 1, c, titles[c], s.headFormat());
    constexpr int kSetPoints = 3;
    for (int r = top + 2; r < top + 2 + kSetPoints; ++r)
        for (int c = 0; c < 7; ++c)
            s.text(r, c, r, c, "", s.gridFormat());
    for (int c = 0; c <= 6; ++c)
        s.bind("advs2", c, top + 2, std::to_string(c).c_str());
    return top + 2 + kSetPoints;
}

// The JJG 617 record: the nominal-value, transition-point and set-point grids, each bound
// column by column; the record fills the ones its method used.
bool record(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "数字温度指示调节仪检定记录.xlsx", bindings);
    sheetTitle(s, {11, 12, 9, 11, 11, 11, 11, 12, 11, 9}, "数字温度指示调节仪检定原始记录");
    recordHead(s, "修正 e");

    // Reading table of the nominal-value method: two title rows, then two rows per point
    // (up and down stroke); point, value, adjustment and error span both rows of a point.
    lxw_format *head = s.headFormat();
    s.text(15, 3, 15, 3, "Ⅰ", head);
    s.text(16, 3, 16, 3, "显示值(℃)", head);
    s.text(15, 4, 15, 4, "Ⅱ", head);
    s.text(16, 4, 16, 4, "显示值(℃)", head);
    s.text(15, 5, 16, 5, "调整值\n(℃)", head);
    s.text(15, 6, 16, 7, "误差\n(℃)", head);
    const int after = setPointCells(s, transitionCells(s, nominalCells(s)));
    s.pair(after, 0, 0, 1, 1, "实际最大误差", "RzDBEdit27");
    s.pair(after, 2, 2, 3, 3, "允许误差", "RzDBEdit42");
    s.pair(after, 4, 4, 5, 5, "示值波动量", "RzDBEdit28");
    s.pair(after, 6, 6, 7, 7, "示值漂移", "RzDBEdit29");
    recordFoot(s, after + 1);
    return s.close();
}

// What differs between the modules' certificates: the file, the editor and the result lines
// (caption and control, two to a row).
struct CertificateKind {
    const char *file;
    const char *editor;
    std::vector<std::pair<const char *, const char *>> results;
};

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

bool certificate(const std::string &folder, std::vector<std::string> &bindings, const CertificateKind &kind)
{
    Sheet s(folder, kind.file, bindings, kind.editor);
    const int results = certificateHead(s);
    s.heading(results, 0, 7, "检定结果");
    s.pair(results + 1, 0, 0, 1, 1, "环境温度", "RzDBEdit12");
    s.pair(results + 1, 2, 2, 3, 3, "相对湿度", "RzDBEdit13");
    s.pair(results + 1, 4, 4, 5, 5, "外观", "RzDBEdit26");
    s.pair(results + 1, 6, 6, 7, 7, "绝缘电阻", "RzDBEdit38");
    s.pair(results + 2, 0, 1, 2, 3, "测量范围", "RzDBEdit43");
    s.pair(results + 2, 4, 5, 6, 7, "精度等级", "RzDBEdit41");
    int line = results + 3;
    for (size_t i = 0; i < kind.results.size(); ++i) {
        const auto &[caption, control] = kind.results[i];
        if (i % 2 == 0)
            s.pair(line, 0, 1, 2, 3, caption, control);
        else
            s.pair(line++, 4, 5, 6, 7, caption, control);
    }
    if (kind.results.size() % 2 == 1)
        ++line;
    standards(s, line + 1);
    return s.close();
}

// The analog editor's record: the deviation grid (nine rows per scale line), the full-range
// grid (three rows per scale line) and the on-off grid, each bound column by column.
bool analogRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "模拟式温度指示调节仪检定记录.xlsx", bindings, kAnalogEditor);
    sheetTitle(s, {11, 12, 12, 11, 11, 11, 11, 12}, "模拟式温度指示调节仪检定原始记录");
    recordHead(s, "修正 e(℃)");
    lxw_format *head = s.headFormat();
    lxw_format *cell = s.gridFormat();
    const auto cells = [&](int top, int rows, int columns) {
        for (int r = top; r < top + rows; ++r)
            for (int c = 0; c < columns; ++c)
                s.text(r, c, r, c, "", cell);
    };

    // Deviation indication: three scale lines of nine rows.
    s.heading(14, 0, 7, "偏差指示");
    s.text(15, 0, 15, 1, "被检表刻度线", head);
    s.text(15, 2, 15, 4, "标准器示值(℃)", head);
    s.text(15, 5, 16, 5, "基本误差\n(℃)", head);
    s.text(15, 6, 16, 6, "回程误差\n(℃)", head);
    const char *deviationHeads[] = {"设定值(℃)", "偏差值(℃)", "标称电量值(mV,Ω)", "上行程", "下行程"};
    for (int c = 0; c < 5; ++c)
        s.text(16, c, 16, c, deviationHeads[c], head);
    constexpr int kDeviationRows = 27;
    cells(17, kDeviationRows, 7);
    for (int c = 0; c <= 6; ++c)
        s.bind("advs1", c, 17, std::to_string(c).c_str());

    // Full-range indication: five scale lines of three rows.
    int top = 17 + kDeviationRows;
    s.heading(top, 0, 7, "全量程指示");
    s.text(top + 1, 0, top + 1, 1, "被检表刻度线", head);
    s.text(top + 1, 2, top + 1, 3, "标准器示值(℃)", head);
    s.text(top + 1, 4, top + 2, 4, "基本误差(℃)", head);
    s.text(top + 1, 5, top + 2, 5, "回程误差(℃)", head);
    const char *rangeHeads[] = {"刻度值(℃)", "标称电量值(mV,Ω)", "上行程", "下行程"};
    for (int c = 0; c < 4; ++c)
        s.text(top + 2, c, top + 2, c, rangeHeads[c], head);
    constexpr int kRangeRows = 15;
    cells(top + 3, kRangeRows, 6);
    for (int c = 0; c <= 5; ++c)
        s.bind("advs3", c, top + 3, std::to_string(c).c_str());

    // On-off control: one row per set point.
    top += 3 + kRangeRows;
    s.heading(top, 0, 7, "位式控制");
    const char *onOffHeads[] = {"设定点", "上切换值", "下切换值", "设定点误差允许值", "实际最大值", "切换差允许值", "实际最大值"};
    for (int c = 0; c < 7; ++c)
        s.text(top + 1, c, top + 1, c, onOffHeads[c], head);
    cells(top + 2, 3, 7);
    for (int c = 0; c <= 6; ++c)
        s.bind("advs2", c, top + 2, std::to_string(c).c_str());

    const int after = top + 5;
    s.pair(after, 0, 0, 1, 1, "实际最大误差", "RzDBEdit27");
    s.pair(after, 2, 2, 3, 3, "基本误差允许值", "RzDBEdit9");
    s.pair(after, 4, 4, 5, 5, "回程误差", "RzDBEdit11");
    s.pair(after, 6, 6, 7, 7, "回程误差允许值", "RzDBEdit42");
    recordFoot(s, after + 1);
    return s.close();
}

// The record of a calibration task completed in the task editor: the task and device, the
// standards list, the points up and down the range, conclusion and people.
bool taskRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "校准任务记录.xlsx", bindings, "fmjzrwbj");
    sheetTitle(s, {12, 12, 12, 12, 12, 12, 12, 12}, "校准原始记录");
    s.pair(1, 0, 0, 1, 3, "记录编号", "jlbh");
    s.pair(1, 4, 4, 5, 7, "证书编号", "bh");
    s.pair(2, 0, 0, 1, 3, "送检单位", "sjdw");
    s.pair(2, 4, 4, 5, 7, "单位地址", "sjdz");
    s.pair(3, 0, 0, 1, 3, "被检表名称", "sbmc");
    s.pair(3, 4, 4, 5, 7, "型号规格", "sbxh");
    s.pair(4, 0, 0, 1, 3, "设备编号", "sbbh");
    s.pair(4, 4, 4, 5, 7, "制造厂家", "zzcj");
    s.pair(5, 0, 0, 1, 1, "量程下限", "lc0");
    s.pair(5, 2, 2, 3, 3, "量程上限", "lc1");
    s.pair(5, 4, 4, 5, 5, "单位", "lcdw");
    s.pair(5, 6, 6, 7, 7, "精度等级", "jddj");
    s.pair(6, 0, 0, 1, 1, "环境温度", "wd");
    s.pair(6, 2, 2, 3, 3, "相对湿度", "sd");
    s.pair(6, 4, 4, 5, 7, "依据文件", "yjwj");

    standards(s, 7, "校准所用标准器");

    s.heading(12, 0, 7, "校准数据");
    s.label(13, 0, 1, "序号");
    s.label(13, 2, 3, "标准点");
    s.label(13, 4, 5, "上行程");
    s.label(13, 6, 7, "下行程");
    constexpr int kPoints = 11;
    for (int k = 0; k < kPoints; ++k) {
        const int r = 14 + k;
        for (int c : {0, 2, 4, 6})
            s.text(r, c, r, c + 1, "", s.gridFormat());
    }
    const std::pair<int, const char *> points[] = {{0, "xh"}, {2, "f22"}, {4, "f23"}, {6, "f24"}};
    for (const auto &[c, field] : points)
        s.bind("DBGridEh1", c, 14, field);

    const int after = 14 + kPoints;
    s.pair(after, 0, 0, 1, 3, "校准结论", "jdjl");
    s.pair(after, 4, 4, 5, 7, "其它环境要求", "qtyq");
    s.pair(after + 1, 0, 0, 1, 1, "检定员", "jdry");
    s.pair(after + 1, 2, 2, 3, 3, "复核员", "fhry");
    s.pair(after + 1, 4, 4, 5, 5, "检定日期", "rq");
    s.pair(after + 1, 6, 6, 7, 7, "有效期至", "jsrq");
    s.pair(after + 2, 0, 0, 1, 7, "备注", "bz");
    s.pair(after + 3, 0, 0, 1, 3, "检定单位", "dwmc");
    s.pair(after + 3, 4, 4, 5, 7, "授权证书", "sqh");
    return s.close();
}

// The calibration record of the digital temperature display (editor "fmwdszbj"): the reading
// table of first and second readings, mean and indication error.
bool displayRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "温度显示仪（数字）校准记录.xlsx", bindings, kDisplayEditor);
    sheetTitle(s, {11, 12, 9, 11, 11, 11, 11, 12}, "温度显示仪（数字）校准原始记录");
    recordHead(s, "修正 e");
    lxw_format *head = s.headFormat();
    s.text(15, 3, 15, 5, "仪表显示值(℃)", head);
    s.text(16, 3, 16, 3, "第一次", head);
    s.text(16, 4, 16, 4, "第二次", head);
    s.text(16, 5, 16, 5, "平均值", head);
    s.text(15, 6, 16, 7, "示值误差\n(℃)", head);
    const int after = nominalCells(s);
    s.pair(after, 0, 0, 1, 1, "实际最大误差", "RzDBEdit27");
    s.pair(after, 2, 2, 3, 3, "允许误差", "RzDBEdit42");
    s.pair(after, 4, 4, 5, 7, "不确定度", "RzDBEdit29");
    recordFoot(s, after + 1, true);
    return s.close();
}

// The calibration record of the analog temperature display (editor "fmwdmnbj"): the full-range
// grid (advs3, two rows per scale point) and the deviation grid (advs1, six rows per set value);
// the record fills the one of its method.
bool analogDisplayRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "温度显示仪（模拟）校准记录.xlsx", bindings, kAnalogDisplayEditor);
    sheetTitle(s, {11, 12, 9, 11, 11, 11, 11, 12, 11}, "温度显示仪（模拟）校准原始记录");
    recordHead(s, "修正 e(℃)");
    lxw_format *head = s.headFormat();

    s.heading(14, 0, 7, "全量程指示");
    s.text(15, 0, 15, 1, "被校点", head);
    s.text(15, 2, 15, 3, "标准器示值(℃)", head);
    s.text(15, 4, 15, 5, "误差(mV,Ω)", head);
    s.text(15, 6, 15, 7, "误差(℃)", head);
    const char *const rangeTitles[] = {"仪表示值(℃)", "标称电量值(mV,Ω)", "上行程", "下行程",
                                       "上行程",      "下行程",           "上行程", "下行程"};
    for (int c = 0; c < 8; ++c)
        s.text(16, c, 16, c, rangeTitles[c], head);
    constexpr int kScalePoints = 8;
    for (int k = 0; k < kScalePoints; ++k) {
        const int r = 17 + 2 * k;
        for (int c : {0, 1, 4, 5, 6, 7})
            s.text(r, c, r + 1, c, "", s.gridFormat());
        for (int c : {2, 3})
            for (int d = 0; d < 2; ++d)
                s.text(r + d, c, r + d, c, "", s.gridFormat());
    }
    for (int c = 0; c < 8; ++c)
        s.bind("advs3", c, 17, std::to_string(c).c_str());

    const int deviation = 17 + 2 * kScalePoints;
    s.heading(deviation, 0, 8, "偏差指示");
    s.text(deviation + 1, 0, deviation + 1, 2, "被校点", head);
    s.text(deviation + 1, 3, deviation + 1, 6, "标准器示值(℃)", head);
    s.text(deviation + 1, 7, deviation + 1, 8, "示值误差(℃)", head);
    const char *const deviationTitles[] = {"设定值(℃)", "偏差值(℃)", "标称电量值(mV,Ω)", "上行程", "", "下行程", "",
                                           "上行程",     "下行程"};
    s.text(deviation + 2, 3, deviation + 2, 4, deviationTitles[3], head);
    s.text(deviation + 2, 5, deviation + 2, 6, deviationTitles[5], head);
    for (int c : {0, 1, 2, 7, 8})
        s.text(deviation + 2, c, deviation + 2, c, deviationTitles[c], head);
    constexpr int kSetValues = 3;
    const int first = deviation + 3;
    for (int i = 0; i < kSetValues; ++i) {
        const int b = first + 6 * i;
        s.text(b, 0, b + 5, 0, "", s.gridFormat());
        for (int m = 0; m < 3; ++m)
            for (int c : {1, 2, 4, 6, 7, 8})
                s.text(b + 2 * m, c, b + 2 * m + 1, c, "", s.gridFormat());
        for (int k = 0; k < 6; ++k)
            for (int c : {3, 5})
                s.text(b + k, c, b + k, c, "", s.gridFormat());
    }
    for (int c = 0; c < 9; ++c)
        s.bind("advs1", c, first, std::to_string(c).c_str());

    const int after = first + 6 * kSetValues;
    s.pair(after, 0, 0, 1, 1, "基本误差", "RzDBEdit9");
    s.pair(after, 2, 2, 3, 3, "回程误差", "RzDBEdit42");
    s.pair(after, 4, 4, 5, 7, "不确定度", "RzDBEdit28");
    recordFoot(s, after + 1, true);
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

// Empty grid cells over rows top.. and columns 0..lastColumn, each grid column bound from the
// first row (the columns listed in `skip` stay unbound).
void gridCells(Sheet &s, const char *grid, int top, int rows, int lastColumn, std::vector<int> skip = {})
{
    for (int r = top; r < top + rows; ++r)
        for (int c = 0; c <= lastColumn; ++c)
            s.text(r, c, r, c, "", s.gridFormat());
    for (int c = 0; c <= lastColumn; ++c)
        if (std::find(skip.begin(), skip.end(), c) == skip.end())
            s.bind(grid, c, top, std::to_string(c).c_str());
}

// The ordinary gauge record: the indication grid advs1 (ten points of a single-pointer gauge),
// the set points advs2 and the checks of electric-contact, duplex and oxygen gauges.
bool pressureRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "压力表检定记录.xlsx", bindings, kPressureEditor);
    pressureRecordHead(s, "压力表检定原始记录");
    lxw_format *head = s.headFormat();
    s.heading(14, 0, 8, "示值误差、回程误差、轻敲位移");
    s.text(15, 0, 16, 0, "标准器的\n压力值", head);
    s.text(15, 1, 16, 1, "指针", head);
    s.text(15, 2, 15, 3, "轻敲表壳后被检表示值", head);
    s.text(16, 2, 16, 2, "升压", head);
    s.text(16, 3, 16, 3, "降压", head);
    s.text(15, 4, 15, 5, "轻敲位移", head);
    s.text(16, 4, 16, 4, "升压", head);
    s.text(16, 5, 16, 5, "降压", head);
    s.text(15, 6, 16, 6, "最大示值误差", head);
    s.text(15, 7, 16, 7, "最大回程误差", head);
    s.text(15, 8, 16, 8, "双针差值", head);
    constexpr int kPoints = 10;
    gridCells(s, "advs1", 17, kPoints, 8, {1});
    int r = 17 + kPoints;

    s.heading(r, 0, 8, "电接点压力表设定点偏差、切换差");
    s.text(r + 1, 0, r + 2, 0, "设定点", head);
    s.text(r + 1, 1, r + 1, 2, "切换值", head);
    s.text(r + 2, 1, r + 2, 1, "上切换值", head);
    s.text(r + 2, 2, r + 2, 2, "下切换值", head);
    s.text(r + 1, 3, r + 1, 4, "设定点偏差", head);
    s.text(r + 2, 3, r + 2, 3, "升压", head);
    s.text(r + 2, 4, r + 2, 4, "降压", head);
    s.text(r + 1, 5, r + 2, 5, "切换差", head);
    s.text(r + 1, 6, r + 2, 6, "检定结果", head);
    constexpr int kSetPoints = 4;
    gridCells(s, "advs2", r + 3, kSetPoints, 6);
    r += 3 + kSetPoints;
    s.pair(r, 0, 0, 1, 2, "绝缘电阻", "RzDBEdit38");
    s.pair(r, 3, 3, 4, 4, "绝缘强度", "RzDBEdit39");
    s.pair(r, 5, 5, 6, 6, "连通性", "RzDBEdit28");
    s.pair(r, 7, 7, 8, 8, "禁油要求", "RzDBEdit54");
    pressureRecordFoot(s, r + 1);
    return s.close();
}

// The precision gauge record: the one-cycle indication grid advs4 (ten points).
bool precisionRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "精密压力表检定记录.xlsx", bindings, kPressureEditor);
    pressureRecordHead(s, "精密压力表检定原始记录");
    lxw_format *head = s.headFormat();
    s.heading(14, 0, 8, "示值误差、回程误差、轻敲位移");
    s.text(15, 0, 17, 0, "标准器的\n压力值", head);
    s.text(15, 1, 15, 2, "轻敲后被检仪表示值", head);
    s.text(15, 3, 15, 4, "轻敲位移", head);
    for (int c : {1, 3}) {
        s.text(16, c, 16, c + 1, "第一次检定", head);
        s.text(17, c, 17, c, "升压", head);
        s.text(17, c + 1, 17, c + 1, "降压", head);
    }
    s.text(15, 5, 17, 5, "回程误差", head);
    s.text(15, 6, 17, 6, "检定点各次示值\n读数的平均值", head);
    s.text(15, 7, 17, 8, "示值误差", head);
    constexpr int kPoints = 10;
    gridCells(s, "advs4", 18, kPoints, 7);
    pressureRecordFoot(s, 18 + kPoints);
    return s.close();
}

// The pressure gauge certificate. Its last page lists the results; the failed items stand in
// column C of the row below the "以下空白" line, whose cell (column B, one row up) stays empty
// for the mark, as do the ten rows below it in column B.
bool pressureCertificate(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "压力表检定证书.xlsx", bindings, kPressureEditor);
    const int results = certificateHead(s);
    s.heading(results, 0, 7, "检定结果");
    s.pair(results + 1, 0, 0, 1, 1, "环境温度", "RzDBEdit12");
    s.pair(results + 1, 2, 2, 3, 3, "相对湿度", "RzDBEdit13");
    s.pair(results + 1, 4, 5, 6, 7, "外观", "RzDBEdit26");
    s.pair(results + 2, 0, 1, 2, 3, "测量范围", "RzDBEdit43");
    s.pair(results + 2, 4, 5, 6, 7, "准确度等级", "RzDBComboBox6");
    s.pair(results + 3, 0, 1, 2, 3, "示值误差", "RzDBEdit20");
    s.pair(results + 3, 4, 5, 6, 7, "回程误差", "RzDBEdit30");
    s.pair(results + 4, 0, 1, 2, 3, "轻敲位移", "RzDBEdit29");
    s.pair(results + 4, 4, 5, 6, 7, "零位误差", "RzDBEdit9");
    const int failed = results + 6;
    s.label(failed, 0, 0, "不合格项");
    s.field(failed, 2, 7, "RzDBMemo2");
    const int after = failed + 10;
    standards(s, after + 1);
    return s.close();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: report_templates OUTDIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<std::string> bindings;
    const CertificateKind digital{"数字温度指示调节仪检定证书.xlsx", kEditor,
                                  {{"实际最大误差", "RzDBEdit27"}, {"允许误差", "RzDBEdit42"}}};
    const CertificateKind analog{"模拟式温度指示调节仪检定证书.xlsx", kAnalogEditor,
                                 {{"实际最大误差", "RzDBEdit27"}, {"基本误差允许值", "RzDBEdit9"},
                                  {"回程误差", "RzDBEdit11"}, {"回程误差允许值", "RzDBEdit42"}}};
    if (!record(folder, bindings) || !certificate(folder, bindings, digital) || !taskRecord(folder, bindings)
        || !analogRecord(folder, bindings) || !certificate(folder, bindings, analog) || !displayRecord(folder, bindings)
        || !analogDisplayRecord(folder, bindings) || !pressureRecord(folder, bindings)
        || !pressureCertificate(folder, bindings) || !precisionRecord(folder, bindings)) {
        std::fprintf(stderr, "report_templates: cannot write the workbooks in %s\n", folder.c_str());
        return 1;
    }
    std::ofstream csv(folder + "/bb.csv", std::ios::binary);
    csv << "fname,bbname,lt1,lt2,lt3\n";
    for (const std::string &line : bindings)
        csv << line << "\n";
    return csv.good() ? 0 : 1;
}
