// The parts several templates share, and the list of drawings.
#include "sheet.h"

#include <algorithm>
#include <map>

namespace templates {

void standards(Sheet &s, int top, const char *title)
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

// Rows 1 to 4 of an eight-column record: numbers, task kind, customer and instrument.
void recordIdentity(Sheet &s)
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
}

// Rows 1 to 13 of a record: the record's and the instrument's fields, the standards used and
// the checks before the readings.
void recordHead(Sheet &s, const char *eCaption)
{
    recordIdentity(s);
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
void recordFoot(Sheet &s, int top, bool calibration)
{
    s.pair(top, 0, 0, 1, 3, calibration ? "校准结论" : "检定结论", "RzDBComboBox1");
    s.pair(top, 4, 4, 5, 7, calibration ? "重复性" : "不合格项", "RzDBMemo2");
    s.pair(top + 1, 0, 0, 1, 1, calibration ? "校准员" : "检定员", "RzDBButtonEdit3");
    s.pair(top + 1, 2, 2, 3, 3, "复核员", "RzDBButtonEdit4");
    s.pair(top + 1, 4, 4, 5, 5, calibration ? "校准日期" : "检定日期", "RzDBDateTimePicker1");
    s.pair(top + 1, 6, 6, 7, 7, "有效期至", "RzDBDateTimePicker2");
    s.pair(top + 2, 0, 0, 1, 7, "备注", "RzDBMemo1");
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

void pressureCertificateResults(Sheet &s, int results)
{
    s.heading(results, 0, 7, "检定结果");
    s.pair(results + 1, 0, 0, 1, 1, "环境温度", "RzDBEdit12");
    s.pair(results + 1, 2, 2, 3, 3, "相对湿度", "RzDBEdit13");
    s.pair(results + 1, 4, 5, 6, 7, "外观", "RzDBEdit26");
}

void pressureCertificateFoot(Sheet &s, int failed)
{
    s.label(failed, 0, 0, "不合格项");
    s.field(failed, 2, 7, "RzDBMemo2");
    standards(s, failed + 11);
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
