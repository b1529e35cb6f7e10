// The shipped templates of the locomotive pressure gauge module: the record with its reading
// grid and the results of the common and the other points, and the certificate.
#include "sheet.h"

namespace templates {
namespace {

const char *const kLocomotiveGaugeEditor = "fmjdcylbbj";

// The record: the gauge's fields, the standards, the reading grid advs4 (twelve rows: six
// points of a single-pointer gauge, or three of a duplex gauge's pairs) and the two panels.
bool locomotiveGaugeRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "机车车辆专用压力表检定记录.xlsx", bindings, kLocomotiveGaugeEditor);
    sheetTitle(s, {11, 7, 10, 10, 10, 10, 10, 10, 10, 10}, "机车车辆专用压力表检定原始记录");
    s.pair(1, 0, 0, 1, 4, "记录编号", "RzDBEdit14");
    s.pair(1, 5, 5, 6, 9, "证书编号", "RzDBEdit3");
    s.pair(2, 0, 0, 1, 4, "委托单位", "RzDBEdit4");
    s.pair(2, 5, 5, 6, 9, "单位地址", "RzDBEdit5");
    s.pair(3, 0, 0, 1, 4, "仪表名称", "RzDBButtonEdit2");
    s.pair(3, 5, 5, 6, 9, "型号规格", "RzDBEdit7");
    s.pair(4, 0, 0, 1, 4, "出厂编号", "RzDBEdit6");
    s.pair(4, 5, 5, 6, 9, "制造厂家", "RzDBEdit8");
    s.pair(5, 0, 0, 1, 4, "测量范围", "RzDBEdit43");
    s.pair(5, 5, 5, 6, 9, "零位", "RzDBEdit9");
    s.pair(6, 0, 0, 1, 2, "环境温度", "RzDBEdit12");
    s.pair(6, 3, 3, 4, 4, "相对湿度", "RzDBEdit13");
    s.pair(6, 5, 5, 6, 9, "外观", "RzDBEdit26");
    s.pair(7, 0, 0, 1, 4, "依据文件", "RzDBEdit25");
    s.pair(7, 5, 5, 6, 9, "检定地点", "RzDBEdit40");
    standards(s, 8);

    lxw_format *head = s.headFormat();
    gridHeading(s, 13, "示值误差、回程误差、轻敲位移变动量(kPa)", "RzDBEdit14");
    s.text(14, 0, 15, 0, "标准压力", head);
    s.text(14, 1, 15, 1, "指针\n颜色", head);
    s.text(14, 2, 14, 3, "升压", head);
    s.text(14, 4, 14, 5, "降压", head);
    for (int c = 2; c <= 5; ++c)
        s.text(15, c, 15, c, c % 2 == 0 ? "轻敲前" : "轻敲后", head);
    s.text(14, 6, 15, 6, "示值误差", head);
    s.text(14, 7, 15, 7, "回程误差", head);
    s.text(14, 8, 15, 8, "轻敲位移\n变动量", head);
    s.text(14, 9, 15, 9, "两指针\n示值之差", head);
    constexpr int kRows = 12;
    gridCells(s, "advs4", 16, kRows, 9);

    int r = 16 + kRows;
    s.label(r, 0, 1, "");
    s.label(r, 2, 3, "最大示值误差");
    s.label(r, 4, 5, "最大回程误差");
    s.label(r, 6, 7, "最大轻敲偏移变动量");
    s.label(r, 8, 9, "最大两指针示值之差");
    const char *const panels[][5] = {{"常用点", "RzDBEdit31", "RzDBEdit33", "RzDBEdit32", "RzDBEdit39"},
                                     {"其它点", "RzDBEdit20", "RzDBEdit30", "RzDBEdit29", "RzDBEdit38"}};
    for (const auto &panel : panels) {
        ++r;
        s.label(r, 0, 1, panel[0]);
        for (int i = 0; i < 4; ++i)
            s.field(r, 2 + 2 * i, 3 + 2 * i, panel[1 + i]);
    }
    ++r;
    s.pair(r, 0, 0, 1, 4, "检定结论", "RzDBComboBox1");
    s.pair(r, 5, 5, 6, 9, "不合格项", "RzDBMemo2");
    s.pair(r + 1, 0, 0, 1, 2, "检定员", "RzDBButtonEdit3");
    s.pair(r + 1, 3, 3, 4, 5, "复核员", "RzDBButtonEdit4");
    s.pair(r + 1, 6, 6, 7, 9, "检定日期", "RzDBDateTimePicker1");
    s.pair(r + 2, 0, 0, 1, 9, "备注", "RzDBMemo1");
    return s.close();
}

// The certificate: the standards, then the results of the common and the other points, the
// failed items last.
bool locomotiveGaugeCertificate(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "机车车辆专用压力表检定证书.xlsx", bindings, kLocomotiveGaugeEditor);
    int r = pressureCertificateResults(s, certificateHead(s));
    s.pair(r, 0, 1, 2, 3, "测量范围", "RzDBEdit43");
    s.pair(r, 4, 5, 6, 7, "零位", "RzDBEdit9");
    const char *const lines[][3] = {{"最大示值误差", "RzDBEdit31", "RzDBEdit20"},
                                    {"最大回程误差", "RzDBEdit33", "RzDBEdit30"},
                                    {"最大轻敲偏移变动量", "RzDBEdit32", "RzDBEdit29"},
                                    {"最大两指针示值之差", "RzDBEdit39", "RzDBEdit38"}};
    ++r;
    s.label(r, 0, 1, "");
    s.label(r, 2, 4, "常用点(400、500、600kPa)");
    s.label(r, 5, 7, "其它点");
    for (const auto &line : lines) {
        ++r;
        s.label(r, 0, 1, line[0]);
        s.field(r, 2, 4, line[1]);
        s.field(r, 5, 7, line[2]);
    }
    failedItems(s, r + 1);
    return s.close();
}

bool locomotiveGaugeDrawings(const std::string &folder, std::vector<std::string> &bindings)
{
    return locomotiveGaugeRecord(folder, bindings) && locomotiveGaugeCertificate(folder, bindings);
}

const DrawingRegistration kLocomotiveGauge{"locomotive_gauge", &locomotiveGaugeDrawings};

} // namespace
} // namespace templates
