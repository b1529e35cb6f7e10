// The shipped templates of the power distributor module: the calibration record with the
// transposed reading grid of two loops, and the certificate.
#include "sheet.h"

namespace templates {
namespace {

// The head of both sheets: the record's and the distributor's fields and the standards.
void distributorHead(Sheet &s)
{
    s.pair(1, 0, 0, 1, 2, "记录编号", "RzDBEdit51");
    s.box(1, 3, 3, "RzDBCheckBox1", "检定");
    s.box(1, 4, 4, "RzDBCheckBox2", "校准");
    s.pair(1, 5, 5, 6, 7, "证书编号", "RzDBEdit3");
    s.pair(2, 0, 0, 1, 3, "委托单位", "RzDBEdit4");
    s.pair(2, 4, 4, 5, 7, "制造厂家", "RzDBEdit8");
    s.pair(3, 0, 0, 1, 3, "仪表名称", "RzDBButtonEdit2");
    s.pair(3, 4, 4, 5, 7, "型号规格", "RzDBEdit7");
    s.pair(4, 0, 0, 1, 3, "出厂编号", "RzDBEdit6");
    s.pair(4, 4, 4, 5, 7, "输入信号", "RzDBEdit10");
    s.pair(5, 0, 0, 1, 2, "测量量程", "RzDBEdit43");
    s.pair(5, 3, 3, 4, 4, "准确度等级", "RzDBComboBox6");
    s.pair(5, 5, 5, 6, 7, "最大允许误差", "RzDBEdit41");
    s.pair(6, 0, 0, 1, 2, "环境温度", "RzDBEdit12");
    s.pair(6, 3, 3, 4, 4, "相对湿度", "RzDBEdit13");
    s.pair(6, 5, 5, 6, 7, "校准地点", "RzDBEdit40");
    s.pair(7, 0, 0, 1, 7, "依据文件", "RzDBEdit25");
    standards(s, 8, "校准所用标准器");
}

// The record: the grid advs1 from row 16 (the points are columns 3 to 7, each bound from its
// first reading row: up, down, error and hysteresis of loop 1, then of loop 2 below).
bool distributorRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "配电器校准记录.xlsx", bindings, kDistributorEditor);
    sheetTitle(s, {10, 9, 9, 11, 11, 11, 11, 11}, "配电器校准原始记录");
    distributorHead(s);
    s.pair(13, 0, 0, 1, 2, "外观", "RzDBEdit26");
    s.pair(13, 3, 3, 4, 4, "绝缘电阻", "RzDBEdit38");
    s.pair(13, 5, 5, 6, 7, "溯源机构", "RzDBEdit39");
    lxw_format *head = s.headFormat();
    gridHeading(s, 14, "测量误差和回程误差", "RzDBEdit51");
    s.text(15, 0, 15, 0, "序号", head);
    s.text(15, 1, 15, 2, "输入信号(mA)", head);
    const char *inputs[] = {"4", "8", "12", "16", "20"};
    for (int k = 0; k < 5; ++k)
        s.text(15, 3 + k, 15, 3 + k, inputs[k], head);
    // The grid's cells first, then each loop's captions over its first three columns.
    gridCells(s, "advs1", 16, 8, 7, {0, 1, 2});
    const char *rows[] = {"正行程", "反行程", "测量误差", "回程误差"};
    for (int loop = 0; loop < 2; ++loop) {
        const int top = 16 + 4 * loop;
        s.text(top, 0, top + 3, 0, loop == 0 ? "回路1" : "回路2", head);
        for (int k = 0; k < 4; ++k)
            s.text(top + k, 1, top + k, 2, rows[k], head);
    }
    const int r = 24;
    s.pair(r, 0, 0, 1, 2, "测量误差值", "RzDBEdit31");
    s.pair(r, 3, 3, 4, 4, "结果", "RzDBEdit20");
    s.pair(r + 1, 0, 0, 1, 2, "回程误差值", "RzDBEdit33");
    s.pair(r + 1, 3, 3, 4, 4, "结果", "RzDBEdit30");
    s.pair(r + 2, 0, 0, 1, 3, "校准结论", "RzDBComboBox1");
    s.pair(r + 2, 4, 4, 5, 7, "不合格项", "RzDBMemo2");
    s.pair(r + 3, 0, 0, 1, 1, "校准员", "RzDBButtonEdit3");
    s.pair(r + 3, 2, 2, 3, 3, "复核员", "RzDBButtonEdit4");
    s.pair(r + 3, 4, 4, 5, 5, "校准日期", "RzDBDateTimePicker1");
    s.pair(r + 3, 6, 6, 7, 7, "有效期至", "RzDBDateTimePicker2");
    s.pair(r + 4, 0, 0, 1, 7, "备注", "RzDBMemo1");
    return s.close();
}

// The certificate, a verification certificate in every block: the standards, then the errors,
// the failed items last.
bool distributorCertificate(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "配电器检定证书.xlsx", bindings, kDistributorEditor);
    failedItems(s, resultLines(s, pressureCertificateResults(s, certificateHead(s)),
                               {{"测量量程", "RzDBEdit43"}, {"准确度等级", "RzDBComboBox6"}, {"测量误差", "RzDBEdit31"},
                                {"回程误差", "RzDBEdit33"}}));
    return s.close();
}

bool distributorDrawings(const std::string &folder, std::vector<std::string> &bindings)
{
    return distributorRecord(folder, bindings) && distributorCertificate(folder, bindings);
}

const DrawingRegistration kDistributor{"distributor", &distributorDrawings};

} // namespace
} // namespace templates
