// The shipped template of the gas reducer module: the calibration record of a reducer's two
// gauges, each with its three points (advs4 the high-pressure gauge, advs2 the low-pressure
// gauge) and its results.
#include "sheet.h"

namespace templates {
namespace {

// Draws one workbook: the record's head fields, the standards, a section for each of the two
// gauges and a fixed foot. reducerRecord walks a two-entry table of field names and advances a
// running top row, and reducerGauge draws the headings and points of a section at the row it is
// given. Rows and columns count from zero. The Sheet ties the folder, the shared binding list and
// the editor name together, and the result of close() goes back to main, which ends the run on
// false.
const char *const kReducerEditor = "Tfmqtjyqbj";

// The reading grid of one gauge: two title rows, then three points in columns 0 to 5.
void reducerGauge(Sheet &s, int top, const char *grid)
{
    lxw_format *head = s.headFormat();
    // Columns without a rise and fall split are merged over both title rows, while the split ones
    // put a group title above two single cells.
    s.text(top, 0, top + 1, 0, "标准压力", head);
    s.text(top, 1, top, 2, "被校表轻敲后的示值", head);
    s.text(top + 1, 1, top + 1, 1, "升压", head);
    s.text(top + 1, 2, top + 1, 2, "降压", head);
    s.text(top, 3, top, 4, "轻敲指针变动量", head);
    s.text(top + 1, 3, top + 1, 3, "升压", head);
    s.text(top + 1, 4, top + 1, 4, "降压", head);
    s.text(top, 5, top + 1, 5, "回程误差", head);
    // The 5 is the index of the last column, not a count, so six columns are drawn. With top 14
    // the points fill rows 16 to 18.
    gridCells(s, grid, top + 2, 3, 5);
}

bool reducerRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "气体减压器校准记录.xlsx", bindings, kReducerEditor);
    sheetTitle(s, {12, 12, 12, 12, 12, 12, 12, 12}, "带弹簧管压力表的气体减压器校准记录");
    s.pair(1, 0, 0, 1, 3, "记录编号", "RzDBEdit14");
    s.pair(1, 4, 4, 5, 7, "证书编号", "RzDBEdit3");
    s.pair(2, 0, 0, 1, 3, "委托单位", "RzDBEdit4");
    s.pair(2, 4, 4, 5, 7, "器具名称", "RzDBButtonEdit2");
    s.pair(3, 0, 0, 1, 3, "型号规格", "RzDBEdit7");
    s.pair(3, 4, 4, 5, 7, "出厂编号", "RzDBEdit6");
    s.pair(4, 0, 0, 1, 3, "制造厂家", "RzDBEdit8");
    s.pair(4, 4, 4, 5, 7, "准确度等级", "RzDBComboBox6");
    s.pair(5, 0, 0, 1, 3, "依据文件", "RzDBEdit25");
    s.pair(5, 4, 4, 5, 7, "校准地点", "RzDBEdit40");
    s.pair(6, 0, 0, 1, 1, "环境温度", "RzDBEdit12");
    s.pair(6, 2, 2, 3, 3, "相对湿度", "RzDBEdit13");
    s.pair(6, 4, 4, 5, 7, "外观", "RzDBEdit26");
    // Rows 7 to 11 are left to the standards, as the first gauge section starts at row 12.
    standards(s, 7, "校准所用标准器");

    // Each gauge: its number, range and allowed error, its grid, its results.
    struct GaugeSection {
        // The table below fills these members by position and all have the same type, so the
        // compiler will not notice two swapped names. The caption of the range follows its field
        // name, the reverse of the order in which pair() takes them.
        const char *title, *grid;
        const char *number, *range, *rangeCaption, *allowed;
        const char *hysteresis, *tapShift, *error, *zero, *steadiness;
    };
    const GaugeSection gauges[] = {
        {"高压表", "advs4", "RzDBEdit62", "RzDBEdit10", "量程范围", "RzDBEdit49", "RzDBEdit34", "RzDBEdit53", "RzDBEdit36",
         "RzDBEdit37", "RzDBEdit57"},
        {"低压表", "advs2", "RzDBEdit54", "RzDBEdit43", "测量量程", "RzDBEdit9", "RzDBEdit59", "RzDBEdit28", "RzDBEdit61",
         "RzDBEdit58", "RzDBEdit11"},
    };
    int top = 12;
    for (const GaugeSection &g : gauges) {
        // The address test picks out the first table entry, which works only because the loop
        // variable is a reference. That heading also carries the record number field of row 1.
        if (&g == gauges)
            gridHeading(s, top, g.title, "RzDBEdit14");
        else
            s.heading(top, 0, 7, g.title);
        s.pair(top + 1, 0, 0, 1, 1, "编号", g.number);
        s.pair(top + 1, 2, 2, 3, 4, g.rangeCaption, g.range);
        s.pair(top + 1, 5, 5, 6, 7, "允许误差", g.allowed);
        reducerGauge(s, top + 2, g.grid);
        s.pair(top + 7, 0, 0, 1, 1, "回程误差", g.hysteresis);
        s.pair(top + 7, 2, 2, 3, 4, "轻敲移位", g.tapShift);
        s.pair(top + 7, 5, 5, 6, 7, "示值误差", g.error);
        s.pair(top + 8, 0, 0, 1, 1, "零位", g.zero);
        s.pair(top + 8, 2, 2, 3, 4, "指针偏转平稳性", g.steadiness);
        // A section takes nine rows: heading, fields, two title rows, three points and two result
        // rows. The tops are therefore 12 and 21, and the foot's fixed row 30 follows directly; a
        // fourth point would need this step, the result rows and the foot moved.
        top += 9;
    }

    s.pair(30, 0, 0, 1, 3, "密封性", "RzDBEdit35");
    s.pair(30, 4, 4, 5, 7, "安全阀检查", "RzDBEdit38");
    s.pair(31, 0, 0, 1, 3, "校准结论", "RzDBComboBox1");
    s.pair(31, 4, 4, 5, 7, "不合格项", "RzDBMemo2");
    s.pair(32, 0, 0, 1, 1, "校准员", "RzDBButtonEdit3");
    s.pair(32, 2, 2, 3, 3, "复核员", "RzDBButtonEdit4");
    s.pair(32, 4, 4, 5, 5, "校准日期", "RzDBDateTimePicker1");
    s.pair(32, 6, 6, 7, 7, "有效期至", "RzDBDateTimePicker2");
    s.pair(33, 0, 0, 1, 7, "备注", "RzDBMemo1");
    return s.close();
}

const DrawingRegistration kGasReducer{"gas_reducer", &reducerRecord};

} // namespace
} // namespace templates
