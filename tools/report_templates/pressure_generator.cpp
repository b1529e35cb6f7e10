// The shipped template of the automatic standard pressure generator module: the verification
// record with the indication grid advs4 (ten points), the zero drift, the control stability
// grid advs2 and the rise and fall grid advs3 (five rows each) and their results.
#include "sheet.h"

namespace templates {
namespace {

// Draws a single record sheet from top to bottom at fixed zero-based rows: head fields, standards,
// then three reading grids, each with its headings above and its result lines below. Nothing
// computes a position from the block before it, so a row added to one block means renumbering
// whatever lies beneath. The Sheet gathers the cell bindings under the editor name, and
// generatorRecord returns the result of close() to main, which writes bb.csv only when every
// drawing succeeded.
const char *const kGeneratorEditor = "Tfmbzylfsqbj";

bool generatorRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "自动标准压力发生器检定记录.xlsx", bindings, kGeneratorEditor);
    sheetTitle(s, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, "自动标准压力发生器检定记录");
    lxw_format *head = s.headFormat();
    s.pair(1, 0, 0, 1, 2, "记录编号", "RzDBEdit14");
    s.pair(1, 3, 3, 4, 5, "证书编号", "RzDBEdit3");
    s.pair(1, 6, 6, 7, 9, "依据文件", "RzDBEdit25");
    s.pair(2, 0, 0, 1, 4, "委托单位", "RzDBEdit4");
    s.pair(2, 5, 5, 6, 9, "器具名称", "RzDBButtonEdit2");
    s.pair(3, 0, 0, 1, 2, "型号规格", "RzDBEdit7");
    s.pair(3, 3, 3, 4, 5, "出厂编号", "RzDBEdit6");
    s.pair(3, 6, 6, 7, 9, "制造厂家", "RzDBEdit8");
    s.pair(4, 0, 0, 1, 2, "测量范围", "RzDBEdit43");
    s.pair(4, 3, 3, 4, 5, "准确度等级", "RzDBComboBox6");
    s.pair(4, 6, 6, 7, 9, "检定地点", "RzDBEdit40");
    s.pair(5, 0, 0, 1, 2, "环境温度", "RzDBEdit12");
    s.pair(5, 3, 3, 4, 5, "相对湿度", "RzDBEdit13");
    s.pair(5, 6, 6, 7, 9, "外观", "RzDBEdit26");
    standards(s, 6);

    // The four title rows 12 to 15 nest from wide to narrow: test, generator reading, cycle,
    // direction. Columns 1 and 2 have no cycle title, so their reading title is merged down over
    // row 14.
    gridHeading(s, 11, "示值检定", "RzDBEdit14");
    s.text(12, 0, 15, 0, "标准器示值", head);
    s.text(12, 1, 12, 2, "周期稳定性检查", head);
    s.text(13, 1, 14, 2, "压力发生器示值", head);
    s.text(12, 3, 12, 7, "示值误差检定", head);
    s.text(13, 3, 13, 7, "压力发生器示值", head);
    s.text(14, 3, 14, 4, "第一次循环", head);
    s.text(14, 5, 14, 6, "第二次循环", head);
    s.text(14, 7, 15, 7, "平均值", head);
    // Odd columns are the forward stroke and even ones the reverse, across the stability check and
    // both cycles: column 5 is the forward stroke of the second cycle.
    for (int c = 1; c <= 6; ++c)
        s.text(15, c, 15, c, c % 2 == 1 ? "正行程" : "反行程", head);
    // Ten points fill rows 16 to 25, right up to the results in row 26. Column 7, the mean, is the
    // last one bound.
    gridCells(s, "advs4", 16, 10, 7);
    s.pair(26, 0, 0, 1, 2, "示值允差", "RzDBEdit62");
    s.pair(26, 3, 3, 4, 5, "示值误差", "RzDBEdit20");
    s.pair(26, 6, 6, 7, 7, "回程允差", "RzDBEdit31");
    s.pair(26, 8, 8, 9, 9, "回程误差", "RzDBEdit10");
    s.pair(27, 0, 0, 1, 2, "稳定性允差", "RzDBEdit37");
    s.pair(27, 3, 3, 4, 5, "稳定性误差", "RzDBEdit36");
    s.pair(27, 6, 7, 8, 9, "零位漂移结果", "RzDBEdit59");
    s.label(28, 0, 0, "零位漂移");
    // The two arrays run in parallel: entry k gives the mark in row 28 and the field under it in
    // row 29. For k = 2, column 3 shows 30 above RzDBEdit57. The field numbers are not
    // consecutive, so they are listed rather than computed.
    const char *const marks[] = {"0", "15", "30", "45", "60"};
    const char *const drifts[] = {"RzDBEdit34", "RzDBEdit53", "RzDBEdit57", "RzDBEdit58", "RzDBEdit61"};
    for (int k = 0; k < 5; ++k) {
        s.label(28, 1 + k, 1 + k, marks[k]);
        s.field(29, 1 + k, 1 + k, drifts[k]);
    }
    s.label(29, 0, 0, "示值");

    s.heading(30, 0, 9, "控制稳定性");
    s.text(31, 0, 34, 0, "检定点", head);
    s.text(31, 1, 31, 8, "30s 内测试系统示值", head);
    s.text(32, 1, 32, 4, "第一循环", head);
    s.text(32, 5, 32, 8, "第二循环", head);
    // Each cycle spans four columns, a maximum and minimum pair for the forward stroke and then
    // one for the reverse. Column 7 is thus the maximum of the second cycle's reverse stroke.
    for (int c : {1, 5}) {
        s.text(33, c, 33, c + 1, "正行程", head);
        s.text(33, c + 2, 33, c + 3, "反行程", head);
    }
    for (int c = 1; c <= 8; ++c)
        s.text(34, c, 34, c, c % 2 == 1 ? "最大值" : "最小值", head);
    s.text(31, 9, 34, 9, "控制稳定性", head);
    // Five points in rows 35 to 39 below four title rows, with the stability itself in column 9,
    // the sheet's last.
    gridCells(s, "advs2", 35, 5, 9);
    s.pair(40, 0, 1, 2, 4, "控制稳定性允差", "RzDBEdit30");
    s.pair(40, 5, 6, 7, 9, "控制稳定性最大值", "RzDBEdit54");

    s.heading(41, 0, 9, "升/降压过程");
    s.text(42, 0, 44, 0, "检定点", head);
    s.text(42, 1, 42, 4, "升/降压过程测试系统示值", head);
    s.text(43, 1, 43, 2, "正行程", head);
    s.text(43, 3, 43, 4, "反行程", head);
    // Here a stroke has a maximum and a mean, not a minimum, so the alternating titles of the grid
    // above cannot be reused.
    for (int c : {1, 3}) {
        s.text(44, c, 44, c, "最大值", head);
        s.text(44, c + 1, 44, c + 1, "示值平均值", head);
    }
    s.text(42, 5, 44, 5, "控制超测量/回测量", head);
    // Rows 45 to 49, with the overshoot in column 5; the allowed and largest values follow in row
    // 50.
    gridCells(s, "advs3", 45, 5, 5);
    s.pair(50, 0, 1, 2, 4, "压力控制超（回）调量允许值", "RzDBEdit33");
    s.pair(50, 5, 6, 7, 9, "压力控制超（回）调量最大值", "RzDBEdit29");
    s.pair(51, 0, 1, 2, 4, "控制响应时间最大值", "RzDBEdit28");
    s.pair(51, 5, 6, 7, 9, "目标压力持续时间", "RzDBEdit11");

    s.pair(52, 0, 0, 1, 2, "密封性", "RzDBEdit35");
    s.pair(52, 3, 3, 4, 5, "绝缘电阻", "RzDBEdit38");
    s.pair(52, 6, 6, 7, 9, "绝缘强度", "RzDBEdit39");
    s.pair(53, 0, 0, 1, 4, "检定结论", "RzDBComboBox1");
    s.pair(53, 5, 5, 6, 9, "不合格项", "RzDBMemo2");
    s.pair(54, 0, 0, 1, 2, "检定员", "RzDBButtonEdit3");
    s.pair(54, 3, 3, 4, 5, "复核员", "RzDBButtonEdit4");
    s.pair(54, 6, 6, 7, 7, "检定日期", "RzDBDateTimePicker1");
    s.pair(54, 8, 8, 9, 9, "有效期至", "RzDBDateTimePicker2");
    s.pair(55, 0, 0, 1, 9, "备注", "RzDBMemo1");
    return s.close();
}

// There is just one workbook, so the record function is registered directly, without a function
// that joins several drawings.
const DrawingRegistration kPressureGenerator{"pressure_generator", &generatorRecord};

} // namespace
} // namespace templates
