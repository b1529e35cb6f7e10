// The shipped templates of the digital pressure gauge module: the record with its reading grid
// and the certificate.
#include "sheet.h"

namespace templates {
namespace {

// Both workbooks of the module are opened with this name, so the certificate can use the record's
// control names for the same values.
const char *const kDigitalGaugeEditor = "fmszyljbj";

// The record: the gauge's fields, the standards, the reading grid advs4 (ten points, thirteen
// columns) and the five judged items with their allowances.
bool digitalGaugeRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "数字压力计检定记录.xlsx", bindings, kDigitalGaugeEditor);
    // Thirteen widths for columns 0 to 12; the last column, 12, recurs below as the right edge of
    // the fields and the grid.
    sheetTitle(s, {9, 8, 8, 8, 8, 8, 8, 8, 8, 9, 9, 9, 9}, "数字压力计检定原始记录");
    s.pair(1, 0, 1, 2, 5, "记录编号", "RzDBEdit14");
    s.pair(1, 6, 7, 8, 12, "证书编号", "RzDBEdit3");
    s.pair(2, 0, 1, 2, 5, "委托单位", "RzDBEdit4");
    s.pair(2, 6, 7, 8, 12, "单位地址", "RzDBEdit5");
    s.pair(3, 0, 1, 2, 5, "仪表名称", "RzDBButtonEdit2");
    s.pair(3, 6, 7, 8, 12, "型号规格", "RzDBEdit7");
    s.pair(4, 0, 1, 2, 5, "出厂编号", "RzDBEdit6");
    s.pair(4, 6, 7, 8, 12, "制造厂家", "RzDBEdit8");
    s.pair(5, 0, 1, 2, 3, "测量范围", "RzDBEdit43");
    // Rows 5 and 6 hold more than two pairs, so some labels and fields here shrink to a single
    // column.
    s.pair(5, 4, 4, 5, 5, "准确度等级", "RzDBComboBox6");
    s.pair(5, 6, 7, 8, 8, "分辨力", "RzDBComboBox2");
    s.pair(5, 9, 10, 11, 12, "最大允许误差", "RzDBEdit41");
    s.pair(6, 0, 1, 2, 3, "环境温度", "RzDBEdit12");
    s.pair(6, 4, 4, 5, 5, "相对湿度", "RzDBEdit13");
    s.pair(6, 6, 7, 8, 12, "检定介质", "RzDBComboBox8");
    s.pair(7, 0, 1, 2, 5, "依据文件", "RzDBEdit25");
    s.pair(7, 6, 7, 8, 12, "检定地点", "RzDBEdit40");
    // The standards have rows 8 to 12, since row 13 is written next.
    standards(s, 8);
    s.pair(13, 0, 1, 2, 5, "外观", "RzDBEdit26");
    s.pair(13, 6, 7, 8, 12, "检定次数", "RzDBSpinEdit1");

    lxw_format *head = s.headFormat();
    gridHeading(s, 14, "周期稳定性、示值误差、回程误差", "RzDBEdit14");
    // The grid's heading is four rows deep, 15 to 18. A title with no subdivision is merged down
    // to row 18 so that the readings can start at row 19 in every column.
    s.text(15, 0, 18, 0, "标准器\n示值", head);
    s.text(15, 1, 15, 4, "周期稳定性检定", head);
    const char *const stability[] = {"正行程\n示值", "反行程\n示值", "正行程\n示值误差", "反行程\n示值误差"};
    for (int i = 0; i < 4; ++i)
        s.text(16, 1 + i, 18, 1 + i, stability[i], head);
    s.text(15, 5, 15, 12, "示值误差检定", head);
    s.text(16, 5, 16, 8, "压力计示值", head);
    s.text(17, 5, 17, 6, "第一次检定", head);
    s.text(17, 7, 17, 8, "第二次检定", head);
    // Odd columns are the rising stroke and even ones the falling: 5 and 6 for the first
    // verification, 7 and 8 for the second.
    for (int c = 5; c <= 8; ++c)
        s.text(18, c, 18, c, c % 2 == 1 ? "正行程" : "反行程", head);
    const char *const results[] = {"示值误差\n最大值", "回程误差\n最大值", "正行程\n平均值", "反行程\n平均值"};
    for (int i = 0; i < 4; ++i)
        s.text(16, 9 + i, 18, 9 + i, results[i], head);
    constexpr int kPoints = 10;
    gridCells(s, "advs4", 19, kPoints, 12);

    // Ten points from row 19 end at row 28, so the judged items' heading stands in row 29. The
    // rows from here on are counted from r and follow kPoints.
    int r = 19 + kPoints;
    s.label(r, 0, 1, "检定项目");
    s.label(r, 2, 4, "测得值");
    s.label(r, 5, 7, "结果");
    s.label(r, 8, 12, "允差");
    // Each entry is the caption, then the controls for the measured value, the result and the
    // allowance, in the order of the headings above. The control numbers follow no pattern, so a
    // new item needs its three names looked up.
    const char *const items[][4] = {
        {"示值误差", "RzDBEdit31", "RzDBEdit20", "RzDBEdit10"}, {"回程误差", "RzDBEdit33", "RzDBEdit30", "RzDBEdit54"},
        {"周期稳定性", "RzDBEdit32", "RzDBEdit29", "RzDBEdit28"}, {"静压零位", "RzDBEdit34", "RzDBEdit9", "RzDBEdit11"},
        {"零位漂移", "RzDBEdit35", "RzDBEdit59", "RzDBEdit60"},
    };
    // r is advanced before writing, so the five items fill rows 30 to 34 and r ends on the last of
    // them.
    for (const auto &item : items) {
        ++r;
        s.label(r, 0, 1, item[0]);
        s.field(r, 2, 4, item[1]);
        s.field(r, 5, 7, item[2]);
        s.field(r, 8, 12, item[3]);
    }
    // Steps off the last item: the conclusion goes to row 35, the persons to 36 and the remark to
    // 37.
    ++r;
    s.pair(r, 0, 1, 2, 5, "检定结论", "RzDBComboBox1");
    s.pair(r, 6, 7, 8, 12, "不合格项", "RzDBMemo2");
    s.pair(r + 1, 0, 1, 2, 3, "检定员", "RzDBButtonEdit3");
    s.pair(r + 1, 4, 4, 5, 6, "复核员", "RzDBButtonEdit4");
    s.pair(r + 1, 7, 8, 9, 12, "检定日期", "RzDBDateTimePicker1");
    s.pair(r + 2, 0, 1, 2, 12, "备注", "RzDBMemo1");
    return s.close();
}

// The certificate: the standards, then the results, the failed items last.
bool digitalGaugeCertificate(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "数字压力计检定证书.xlsx", bindings, kDigitalGaugeEditor);
    // The calls run from the inside out, each returning the row where the next block starts. The
    // five judged items show the controls of the record's result column, such as RzDBEdit20 for
    // the indication error, not those of the measured value or the allowance.
    failedItems(s, resultLines(s, pressureCertificateResults(s, certificateHead(s)),
                               {{"测量范围", "RzDBEdit43"}, {"准确度等级", "RzDBComboBox6"}, {"示值误差", "RzDBEdit20"},
                                {"回程误差", "RzDBEdit30"}, {"周期稳定性", "RzDBEdit29"}, {"静压零位", "RzDBEdit9"},
                                {"零位漂移", "RzDBEdit59"}, {"最大允许误差", "RzDBEdit41"}}));
    return s.close();
}

bool digitalGaugeDrawings(const std::string &folder, std::vector<std::string> &bindings)
{
    // The certificate is drawn only if the record closed successfully.
    return digitalGaugeRecord(folder, bindings) && digitalGaugeCertificate(folder, bindings);
}

const DrawingRegistration kDigitalGauge{"digital_gauge", &digitalGaugeDrawings};

} // namespace
} // namespace templates
