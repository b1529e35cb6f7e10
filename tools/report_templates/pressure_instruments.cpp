// The shipped templates of the pressure controller and the static pressure sensor modules: a
// record and a certificate each.
#include "sheet.h"

namespace templates {
namespace {

// Draws four workbooks, a record and a certificate for each of two instruments. The records share
// a head and a foot and differ in the middle, where the controller has a hand-laid grid and the
// sensor a regular one; the certificates share one function driven by a list of captions and
// fields. instrumentDrawings runs the four in order and stops at the first failure. All append to
// the same binding list, under the editor name of their own module.
const char *const kControllerEditor = "Tfmylkzqbj";
// Field names have to be read together with the editor: RzDBEdit54 is the allowed repeatability
// error in the controller record but the cycle stability in the sensor record.
const char *const kSensorEditor = "Tfmylcgqbj";

// Rows 1 to 7 of an instrument record: the record's and the instrument's fields, then the
// standards from row 8. The range line's last two pairs are the module's own.
void instrumentRecordHead(Sheet &s, const char *title, std::pair<const char *, const char *> own1,
                          std::pair<const char *, const char *> own2)
{
    // The nine widths set columns 0 to 8, and the pairs here and in the foot are laid out to end
    // at column 8.
    sheetTitle(s, {11, 11, 11, 11, 11, 11, 11, 11, 11}, title);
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
    // Both arguments hold the caption first and the field name second. They get one column each
    // for caption and value, so long captions have little room.
    s.pair(5, 5, 5, 6, 6, own1.first, own1.second);
    s.pair(5, 7, 7, 8, 8, own2.first, own2.second);
    s.pair(6, 0, 0, 1, 2, "环境温度", "RzDBEdit12");
    s.pair(6, 3, 3, 4, 4, "相对湿度", "RzDBEdit13");
    s.pair(6, 5, 5, 6, 8, "外观", "RzDBEdit26");
    s.pair(7, 0, 0, 1, 4, "依据文件", "RzDBEdit25");
    s.pair(7, 5, 5, 6, 8, "检定地点", "RzDBEdit40");
    // The standards have rows 8 to 12, since both records continue at row 13.
    standards(s, 8);
}

// The conclusion, persons, dates and remark from row r on.
void instrumentRecordFoot(Sheet &s, int r)
{
    // Takes three rows from r. Both records arrive at r = 33, the controller by a fixed number and
    // the sensor by counting from its grid.
    s.pair(r, 0, 0, 1, 4, "检定结论", "RzDBComboBox1");
    s.pair(r, 5, 5, 6, 8, "不合格项", "RzDBMemo2");
    s.pair(r + 1, 0, 0, 1, 2, "检定员", "RzDBButtonEdit3");
    s.pair(r + 1, 3, 3, 4, 4, "复核员", "RzDBButtonEdit4");
    s.pair(r + 1, 5, 5, 6, 6, "检定日期", "RzDBDateTimePicker1");
    s.pair(r + 1, 7, 7, 8, 8, "有效期至", "RzDBDateTimePicker2");
    s.pair(r + 2, 0, 0, 1, 8, "备注", "RzDBMemo1");
}

// A certificate: the first page, the standards, the result lines two to a row, the failed items
// last (the module clears the printed blank mark `clearedRows` rows below its own).
bool instrumentCertificate(const std::string &folder, std::vector<std::string> &bindings, const char *file,
                           const char *editor, const std::vector<std::pair<const char *, const char *>> &results,
                           int clearedRows)
{
    Sheet s(folder, file, bindings, editor);
    // The calls run from the inside out, each drawing its block and handing the row for the next
    // one outwards: head, standards, result lines, failed items. A longer result list therefore
    // moves the failed items down without any row number being changed here.
    failedItems(s, resultLines(s, pressureCertificateResults(s, certificateHead(s), false), results), clearedRows);
    return s.close();
}

// The controller record: the fixed grid advs4 (its rows 2 to 14 below the set values), the
// three results with their allowances.
bool controllerRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "压力控制器检定记录.xlsx", bindings, kControllerEditor);
    instrumentRecordHead(s, "压力控制器检定原始记录", {"分辨力", "RzDBComboBox12"}, {"设定点", "RzDBComboBox9"});
    // Row 13 lies between the shared head and the grid heading in row 14 and holds the checks of
    // this instrument; the sensor record fills the same row with its own.
    s.pair(13, 0, 0, 1, 2, "密封性", "RzDBEdit35");
    s.pair(13, 3, 3, 4, 4, "绝缘电阻", "RzDBEdit38");
    s.pair(13, 5, 5, 6, 6, "绝缘强度", "RzDBEdit39");
    s.pair(13, 7, 7, 8, 8, "切换差", "RzDBComboBox2");
    lxw_format *head = s.headFormat();
    gridHeading(s, 14, "设定点偏差、重复性误差、切换差", "RzDBEdit14");
    s.text(15, 0, 16, 0, "设定点(值)", head);
    s.text(15, 1, 15, 2, "切换差调至最小(切换差不可调)", head);
    s.text(15, 3, 15, 4, "切换差调至最大", head);
    // The set values stand above the grid in row 16 and come from two single fields, not from
    // advs4. Each field is bound twice: RzDBEdit9 in columns 1 and 3, RzDBEdit32 in columns 2 and
    // 4, so the smallest and the largest switching difference show the same pair.
    for (int c = 1; c <= 4; ++c) {
        s.text(16, c, 16, c, "", s.gridFormat());
        s.bind(c % 2 == 1 ? "RzDBEdit9" : "RzDBEdit32", c, 16, "");
    }
    // Grid rows 2 to 14 in sheet rows 17 to 29.
    s.text(17, 0, 19, 0, "上切换值", head);
    // The captions in column 0 must match the grid's fixed row order, where sheet row = grid row +
    // 15. Three readings, a mean and a repeatability for the upper value take rows 17 to 21, the
    // same for the lower value rows 22 to 26, then come two rows of deviation and one of switching
    // difference, thirteen in all.
    s.text(20, 0, 20, 0, "平均值", head);
    s.text(21, 0, 21, 0, "重复性/%", head);
    s.text(22, 0, 24, 0, "下切换值", head);
    s.text(25, 0, 25, 0, "平均值", head);
    s.text(26, 0, 26, 0, "重复性/%", head);
    s.text(27, 0, 28, 0, "设定点偏差", head);
    s.text(29, 0, 29, 0, "切换差", head);
    // Grid row 12 (sheet row 27) carries the captions of the set-point deviation columns
    // ("设定点控制上切换值"): two lines of wrapped text.
    lxw_format *captions = s.format(false, 10, LXW_ALIGN_CENTER);
    // The row is made taller because wrapped text of two lines would not fit the usual height.
    s.height(27, 31);
    // The cells are drawn one by one instead of through gridCells, because column 0 holds the
    // fixed captions and row 27 needs the wrapping format.
    for (int r = 17; r <= 29; ++r)
        for (int c = 1; c <= 4; ++c)
            s.text(r, c, r, c, "", r == 27 ? captions : s.gridFormat());
    // One binding per column, placed at the first reading row 17. Sheet column and grid column
    // have the same number here, so c serves for both; column 0 stays unbound as it holds
    // captions.
    for (int c = 1; c <= 4; ++c)
        s.bind("advs4", c, 17, std::to_string(c).c_str());
    // Each of the three lines reads value, allowance, result. The same value and result fields
    // appear again in the certificate's list, so a field renamed here has to be renamed there too.
    s.pair(30, 0, 0, 1, 2, "设定点偏差", "RzDBEdit31");
    s.pair(30, 3, 3, 4, 4, "允许", "RzDBEdit10");
    s.pair(30, 5, 5, 6, 8, "结果", "RzDBEdit20");
    s.pair(31, 0, 0, 1, 2, "重复性误差", "RzDBEdit33");
    s.pair(31, 3, 3, 4, 4, "允许", "RzDBEdit54");
    s.pair(31, 5, 5, 6, 8, "结果", "RzDBEdit30");
    s.pair(32, 0, 0, 1, 2, "切换差", "RzDBEdit34");
    s.pair(32, 3, 3, 4, 4, "允许", "RzDBEdit11");
    s.pair(32, 5, 5, 6, 8, "结果", "RzDBComboBox11");
    // Row 33 follows the last result line and has to move with it.
    instrumentRecordFoot(s, 33);
    return s.close();
}

// The sensor record: ten points of advs4 over three cycles, the typed results and the zero
// readings with their drift.
bool sensorRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "压力传感器检定记录.xlsx", bindings, kSensorEditor);
    instrumentRecordHead(s, "压力传感器（静态）检定原始记录", {"分辨力", "RzDBComboBox12"}, {"输出单位", "RzDBComboBox10"});
    s.pair(13, 0, 0, 1, 2, "密封性", "RzDBEdit35");
    s.pair(13, 3, 3, 4, 4, "绝缘电阻", "RzDBEdit38");
    s.pair(13, 5, 5, 6, 6, "绝缘强度", "RzDBEdit39");
    s.pair(13, 7, 7, 8, 8, "循环次数", "RzDBComboBox13");
    lxw_format *head = s.headFormat();
    gridHeading(s, 14, "实际输出值", "RzDBEdit14");
    s.text(15, 0, 17, 0, "标准压力值", head);
    const char *cycles[] = {"第一次检定", "第二次检定", "第三次检定"};
    for (int k = 0; k < 3; ++k) {
        // Cycle k takes columns 1 + 2k and 2 + 2k, so the third cycle (k = 2) stands in columns 5
        // and 6.
        s.text(16, 1 + 2 * k, 16, 2 + 2 * k, cycles[k], head);
        s.text(17, 1 + 2 * k, 17, 1 + 2 * k, "正行程", head);
        s.text(17, 2 + 2 * k, 17, 2 + 2 * k, "反行程", head);
    }
    // This title spans the six columns of the three cycles; another cycle would need it, the last
    // grid column and the column numbers widened together.
    s.text(15, 1, 15, 6, "输出", head);
    constexpr int kPoints = 10;
    gridCells(s, "advs4", 18, kPoints, 6);
    // From here on rows are counted from the end of the grid: r is 28, so a change of kPoints
    // moves the results and the foot along.
    int r = 18 + kPoints;
    s.pair(r, 0, 0, 1, 2, "工作直线", "RzDBComboBox15");
    s.pair(r, 3, 3, 4, 4, "基本误差", "RzDBEdit31");
    s.pair(r, 5, 5, 6, 6, "基本允差", "RzDBEdit10");
    s.pair(r, 7, 7, 8, 8, "结果", "RzDBEdit20");
    s.label(r + 1, 0, 0, "零位漂移");
    // The five zero readings fill columns 1 to 5 in the order of this list. With the caption in
    // column 0 and the drift result in columns 6 to 8 the row is full.
    const char *zeros[] = {"RzDBEdit34", "RzDBEdit53", "RzDBEdit57", "RzDBEdit58", "RzDBEdit61"};
    for (int k = 0; k < 5; ++k)
        s.field(r + 1, 1 + k, 1 + k, zeros[k]);
    s.pair(r + 1, 6, 7, 8, 8, "零位漂移结果", "RzDBEdit59");
    s.pair(r + 2, 0, 0, 1, 2, "灵敏度", "RzDBEdit30");
    s.pair(r + 2, 3, 3, 4, 4, "周期稳定性", "RzDBEdit54");
    s.pair(r + 2, 5, 5, 6, 6, "重复性", "RzDBEdit11");
    s.pair(r + 2, 7, 7, 8, 8, "迟滞", "RzDBEdit33");
    s.pair(r + 3, 0, 0, 1, 2, "线性", "RzDBEdit29");
    s.pair(r + 3, 3, 3, 4, 4, "供电电压", "RzDBEdit28");
    s.pair(r + 3, 5, 5, 6, 6, "静压影响", "RzDBComboBox11");
    s.pair(r + 3, 7, 7, 8, 8, "零位变化", "RzDBEdit55");
    s.pair(r + 4, 0, 0, 1, 2, "零位(不加压)", "RzDBEdit27");
    s.pair(r + 4, 3, 3, 4, 4, "零位(加压)", "RzDBEdit51");
    s.pair(r + 4, 5, 5, 6, 6, "零位2", "RzDBEdit9");
    s.pair(r + 4, 7, 7, 8, 8, "零位3", "RzDBEdit32");
    instrumentRecordFoot(s, r + 5);
    return s.close();
}

bool instrumentDrawings(const std::string &folder, std::vector<std::string> &bindings)
{
    // The && chain fixes the order and skips the remaining workbooks once one fails; main then
    // reports the module by its registered name and returns before writing bb.csv. The last
    // argument of each certificate is its distance in rows to the printed blank mark, 7 for the
    // controller and 10 for the sensor.
    return controllerRecord(folder, bindings)
           && instrumentCertificate(folder, bindings, "压力控制器检定证书.xlsx", kControllerEditor,
                                    {{"控压范围", "RzDBEdit43"},
                                     {"准确度等级", "RzDBComboBox6"},
                                     {"设定点偏差", "RzDBEdit31"},
                                     {"设定点偏差结果", "RzDBEdit20"},
                                     {"重复性误差", "RzDBEdit33"},
                                     {"重复性误差结果", "RzDBEdit30"},
                                     {"切换差", "RzDBEdit34"},
                                     {"切换差结果", "RzDBComboBox11"},
                                     {"密封性", "RzDBEdit35"},
                                     {"绝缘电阻", "RzDBEdit38"}},
                                    7)
           && sensorRecord(folder, bindings)
           && instrumentCertificate(folder, bindings, "压力传感器检定证书.xlsx", kSensorEditor,
                                    {{"测量范围", "RzDBEdit43"},
                                     {"准确度等级", "RzDBComboBox6"},
                                     {"基本误差", "RzDBEdit31"},
                                     {"基本允差", "RzDBEdit10"},
                                     {"零位漂移", "RzDBEdit59"},
                                     {"重复性", "RzDBEdit11"},
                                     {"迟滞", "RzDBEdit33"},
                                     {"线性", "RzDBEdit29"},
                                     {"密封性", "RzDBEdit35"},
                                     {"静压影响", "RzDBComboBox11"}},
                                    10);
}

// Both instruments hang on this one registration, so a failure in either is reported under the
// same name.
const DrawingRegistration kPressureInstruments{"pressure_instruments", &instrumentDrawings};

} // namespace
} // namespace templates
