// The shipped templates of the custom edition of the digital temperature indicator-controller:
// its record (both grids, every row) and its certificate (one row a point, the error placed by
// whether the readings were taken before or after adjustment).
#include "sheet.h"

namespace templates {
namespace {

const char *const kCustomIndicatorEditor = "fmcusckybbj";

// The fields both workbooks carry, rows 1 to 4.
void customIndicatorHead(Sheet &s)
{
    s.pair(1, 0, 1, 2, 4, "证书编号", "RzDBEdit3");
    s.pair(1, 5, 6, 7, 9, "记录编号", "RzDBEdit51");
    s.pair(2, 0, 1, 2, 4, "客户名称", "RzDBEdit4");
    s.pair(2, 5, 6, 7, 9, "被测设备", "RzDBButtonEdit2");
    s.pair(3, 0, 1, 2, 4, "分度号", "RzDBComboBox2");
    s.pair(3, 5, 6, 7, 9, "是否调整", "RzDBComboBox8");
    s.pair(4, 0, 1, 2, 4, "炉子", "RzDBEdit11");
    s.pair(4, 5, 6, 7, 9, "溯源机构", "RzDBEdit50");
}

// The documents ticked: a caption and the cell the tick goes into.
void customIndicatorBoxes(Sheet &s, int r)
{
    s.label(r, 0, 2, "检定方法符合 AMS2750F");
    s.field(r, 3, 3, "RzDBCheckBox5");
    s.label(r, 4, 6, "检定结果符合 JJG74-2005");
    s.field(r, 7, 7, "RzDBCheckBox6");
    s.label(r + 1, 0, 2, "计量确认 符合要求");
    s.field(r + 1, 3, 3, "RzDBCheckBox9");
    s.label(r + 1, 4, 6, "计量确认 不符合要求");
    s.field(r + 1, 7, 7, "RzDBCheckBox10");
}

bool customIndicatorRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "数字温度指示调节仪定制版检定记录.xlsx", bindings, kCustomIndicatorEditor);
    sheetTitle(s, {9, 9, 10, 10, 8, 9, 9, 9, 9, 8, 8, 8, 8, 8}, "数字温度指示调节仪检定记录（定制版）");
    customIndicatorHead(s);
    s.repeatTitleRows(); // each page: whose record (the on-off grid has titles of its own)
    s.heading(6, 0, 13, "标称电量值法");
    const char *titles[] = {"限制说明", "检定点", "标准值", "要求精度", "行程", "调整前Ⅰ", "调整前Ⅱ",
                            "调整后Ⅰ", "调整后Ⅱ", "补偿(前)", "补偿(后)", "误差", "是否通过", "最大值"};
    for (int c = 0; c < 14; ++c)
        s.text(7, c, 7, c, titles[c], s.headFormat());
    // Ten points, two rows each.
    gridCells(s, "advs1", 8, 20, 13);
    s.pair(28, 0, 2, 3, 4, "实际最大误差", "RzDBEdit27");
    s.heading(30, 0, 13, "位式控制");
    const char *onOff[] = {"设定点", "上切换 Aswl", "上切换 tdl", "下切换 Aswl", "下切换 tdl", "设定点误差", "切换差", "备注"};
    for (int c = 0; c < 8; ++c)
        s.text(31, c, 31, c, onOff[c], s.headFormat());
    gridCells(s, "advs2", 32, 9, 7);
    s.pair(41, 0, 1, 2, 3, "设定点误差允许值", "RzDBEdit1");
    s.pair(41, 4, 5, 6, 7, "设定点误差实际值", "RzDBEdit24");
    s.pair(42, 0, 1, 2, 3, "切换差允许值", "RzDBEdit6");
    s.pair(42, 4, 5, 6, 7, "切换差实际值", "RzDBEdit52");
    s.pair(42, 8, 9, 10, 11, "循环次数", "RzDBComboBox9");
    customIndicatorBoxes(s, 44);
    s.pair(47, 0, 1, 2, 4, "检定员", "RzDBButtonEdit3");
    s.pair(47, 5, 6, 7, 9, "复核员", "RzDBButtonEdit4");
    s.pair(48, 0, 1, 2, 4, "签发员", "RzDBButtonEdit6");
    s.pair(48, 5, 6, 7, 9, "检定结论", "RzDBComboBox1");
    s.pair(49, 0, 1, 2, 4, "检定日期", "RzDBDateTimePicker1");
    s.pair(49, 5, 6, 7, 9, "有效期至", "RzDBDateTimePicker2");
    return s.close();
}

// The certificate's table: a point a row. The error column of the as-found readings and, two
// columns right, that of the as-left ones; the maximum of the as-found readings and, nine
// columns right, that of the as-left ones: the export fills one and marks the other "-".
bool customIndicatorCertificate(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "数字温度指示调节仪定制版检定证书.xlsx", bindings, kCustomIndicatorEditor);
    sheetTitle(s, {10, 10, 10, 10, 10, 10, 6, 6, 6, 6, 6, 6, 6, 6, 10}, "检 定 证 书（定制版）");
    customIndicatorHead(s);
    s.repeatRows(0, 6); // each page: whose certificate, and the table's titles
    const char *titles[] = {"检定点", "要求精度", "误差(调整前)", "是否通过", "误差(调整后)", "最大值(调整前)"};
    for (int c = 0; c < 6; ++c)
        s.text(6, c, 6, c, titles[c], s.headFormat());
    s.text(6, 14, 6, 14, "最大值(调整后)", s.headFormat());
    for (int r = 7; r < 17; ++r)
        for (int c : {0, 1, 2, 3, 4, 5, 14})
            s.text(r, c, r, c, "", s.gridFormat());
    s.bind("advs1", 0, 7, "1");
    s.bind("advs1", 1, 7, "3");
    s.bind("advs1", 2, 7, "11");
    s.bind("advs1", 3, 7, "12");
    s.bind("advs1", 5, 7, "13");
    s.pair(17, 0, 1, 2, 3, "实际最大误差", "RzDBEdit27");
    customIndicatorBoxes(s, 19);
    s.pair(22, 0, 1, 2, 4, "签发员", "RzDBButtonEdit6");
    s.pair(22, 5, 6, 7, 9, "检定结论", "RzDBComboBox1");
    s.pair(23, 0, 1, 2, 4, "检定日期", "RzDBDateTimePicker1");
    s.pair(23, 5, 6, 7, 9, "有效期至", "RzDBDateTimePicker2");
    return s.close();
}

bool customIndicatorDrawings(const std::string &folder, std::vector<std::string> &bindings)
{
    return customIndicatorRecord(folder, bindings) && customIndicatorCertificate(folder, bindings);
}

} // namespace

const DrawingRegistration kCustomIndicator{"custom_indicator", &customIndicatorDrawings};

} // namespace templates
