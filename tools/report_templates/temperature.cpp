// The shipped templates of the temperature modules: the JJG 617 digital and the analog
// indicator-controller records and certificates, the temperature display records and the
// record of the calibration-task editor.
#include "sheet.h"

namespace templates {
namespace {

// The nominal-value grid (advs1): its heading, the titles of its first three columns (the
// caller writes the others in rows 15 and 16), and two rows per point below; point, value,
// third reading column and error span both rows of a point. Returns the row after the table.
int nominalCells(Sheet &s)
{
    gridHeading(s, 14, "示值误差（标称电量值法）", "RzDBEdit51");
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
    gridHeading(s, 14, "偏差指示", "RzDBEdit51");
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

    gridHeading(s, 12, "校准数据", "jlbh");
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

    gridHeading(s, 14, "全量程指示", "RzDBEdit51");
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

bool temperatureDrawings(const std::string &folder, std::vector<std::string> &bindings)
{
    const CertificateKind digital{"数字温度指示调节仪检定证书.xlsx", kEditor,
                                  {{"实际最大误差", "RzDBEdit27"}, {"允许误差", "RzDBEdit42"}}};
    const CertificateKind analog{"模拟式温度指示调节仪检定证书.xlsx", kAnalogEditor,
                                 {{"实际最大误差", "RzDBEdit27"}, {"基本误差允许值", "RzDBEdit9"},
                                  {"回程误差", "RzDBEdit11"}, {"回程误差允许值", "RzDBEdit42"}}};
    return record(folder, bindings) && certificate(folder, bindings, digital) && taskRecord(folder, bindings)
           && analogRecord(folder, bindings) && certificate(folder, bindings, analog)
           && displayRecord(folder, bindings) && analogDisplayRecord(folder, bindings);
}

const DrawingRegistration kTemperature{"temperature", &temperatureDrawings};

} // namespace
} // namespace templates
