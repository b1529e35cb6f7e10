// The shipped records of the flow-totalizer module: the single-density record and its
// two-density variant, which also lists the second density, standard and shown flow of the
// instantaneous test.
#include "sheet.h"

namespace templates {
namespace {

const char *const kFlowTotalizerEditor = "Tfmlljsbj";
// The header row of the accumulated heat (zero-based): its second column's heading is C98.
constexpr int kHeatHeaderRow = 97;

// A grid's data rows with the grid columns `columns` bound in successive sheet columns from
// `firstSheetColumn` on.
void flowGridRows(Sheet &s, const char *grid, int top, int rows, int firstSheetColumn, const std::vector<int> &columns)
{
    for (int r = top; r < top + rows; ++r)
        for (size_t i = 0; i < columns.size(); ++i)
            s.text(r, firstSheetColumn + int(i), r, firstSheetColumn + int(i), "", s.gridFormat());
    for (size_t i = 0; i < columns.size(); ++i)
        s.bind(grid, firstSheetColumn + int(i), top, std::to_string(columns[i]).c_str());
}

void flowHeads(Sheet &s, int row, int firstSheetColumn, const std::vector<const char *> &heads)
{
    for (size_t i = 0; i < heads.size(); ++i)
        s.text(row, firstSheetColumn + int(i), row, firstSheetColumn + int(i), heads[i], s.headFormat());
}

bool flowTotalizerRecord(const std::string &folder, std::vector<std::string> &bindings, bool twoDensity)
{
    Sheet s(folder, twoDensity ? "流量积算仪双密度检定记录.xlsx" : "流量积算仪检定记录.xlsx", bindings,
            kFlowTotalizerEditor);
    const int last = twoDensity ? 14 : 11;
    sheetTitle(s, std::vector<double>(size_t(last + 1), twoDensity ? 8.0 : 8.5), "流量积算仪检定原始记录");
    const int half = (last + 1) / 2;
    // A section's heading, after a narrow gap: the record's tests and its verdict then share
    // the first printed page as far as they can.
    const auto section = [&](int row, const char *title) {
        s.height(row - 1, 6);
        s.heading(row, 0, last, title);
    };
    const std::vector<std::pair<std::pair<const char *, const char *>, std::pair<const char *, const char *>>> head = {
        {{"记录编号", "RzDBEdit51"}, {"证书编号", "RzDBEdit3"}},
        {{"委托单位", "RzDBEdit4"}, {"仪器名称", "RzDBButtonEdit2"}},
        {{"型号规格", "RzDBEdit7"}, {"出厂编号", "RzDBEdit6"}},
        {{"制造厂家", "RzDBEdit8"}, {"测量范围", "RzDBEdit43"}},
        {{"准确度等级", "RzDBEdit41"}, {"最大允许误差", "RzDBEdit42"}},
        {{"流量输入", "RzDBComboBox10"}, {"仪表类型", "RzDBComboBox11"}},
        {{"介质", "RzDBComboBox12"}, {"补偿方式", "RzDBComboBox13"}},
        {{"仪表系数", "RzDBEdit62"}, {"差压上限(kPa)", "RzDBComboBox4"}},
        {{"工况压力(MPa)", "RzDBEdit63"}, {"工况温度(℃)", "RzDBEdit64"}},
        {{"依据文件", "RzDBEdit25"}, {"检定地点", "RzDBEdit40"}},
        {{"环境温度", "RzDBEdit12"}, {"相对湿度", "RzDBEdit13"}},
    };
    // Two pages: each begins with the title and the record's numbers.
    s.repeatRows(0, 1);
    int r = 1;
    for (const auto &[left, right] : head) {
        s.pair(r, 0, 1, 2, half - 1, left.first, left.second);
        s.pair(r, half, half + 1, half + 2, last, right.first, right.second);
        ++r;
    }
    standards(s, r);
    r += 6;

    // The instantaneous flow (and heat): nine points.
    section(r, "瞬时流量检测");
    std::vector<const char *> heads = {"流量信号", "压力值", "补偿信号", "温度值", "补偿信号", "密度",
                                       "标准值",   "显示值", "密度2",   "标准值2", "显示值2", "误差(%)",
                                       "热能标准值", "热能显示值", "热能误差(%)"};
    std::vector<int> columns;
    for (int c = 0; c < 15; ++c)
        if (twoDensity || c < 8 || c > 10)
            columns.push_back(c);
    std::vector<const char *> shownHeads;
    for (int c : columns)
        shownHeads.push_back(heads[size_t(c)]);
    flowHeads(s, r + 1, 0, shownHeads);
    flowGridRows(s, "advs1", r + 2, 9, 0, columns);
    r += 11;
    s.pair(r, 0, 2, 3, 4, "实际最大误差(%)", "RzDBEdit67");
    r += 2;

    // The accumulated flow and heat: one row each.
    section(r, "累积流量检测");
    flowHeads(s, r + 1, 0, {"输入信号", "积算时间(s)", "积算标准值", "初始值", "终止值", "差值", "误差(%)", "瞬时流量"});
    flowGridRows(s, "advs2", r + 2, 1, 0, {0, 1, 2, 3, 4, 5, 6, 7});
    s.pair(r + 3, 0, 2, 3, 4, "实际累积流量最大误差(%)", "RzDBEdit68");
    r += 5;
    // The compensation display: three rows a channel.
    section(r, "补偿参量显示值检测");
    flowHeads(s, r + 1, 0, {"零点", "0.25 Amax", "0.5 Amax", "0.75 Amax", "Amax"});
    flowGridRows(s, "advs4", r + 2, 9, 0, {2, 3, 4, 5, 6});
    s.pair(r + 11, 0, 2, 3, 4, "实际补偿参量最大误差(%)", "RzDBEdit70");
    r += 13;
    section(r, "输出信号检测");
    flowHeads(s, r + 1, 0, {"0.2 qmax", "0.4 qmax", "0.6 qmax", "0.8 qmax", "qmax"});
    flowGridRows(s, "advs5", r + 2, 3, 0, {1, 2, 3, 4, 5});
    s.pair(r + 5, 0, 2, 3, 4, "实际输出信号最大误差(%)", "RzDBEdit71");
    r += 7;
    section(r, "定量控制检测");
    flowHeads(s, r + 1, 0, {"0.2 qmax", "0.5 qmax", " qmax"});
    flowGridRows(s, "advs6", r + 2, 3, 0, {1, 2, 3});
    s.pair(r + 5, 0, 2, 3, 4, "实际定量控制最大误差", "RzDBEdit38");
    r += 7;

    // The accumulated heat with the heading of its second column in C98, which the export
    // fills with "温度1" or "压力" by the totalizer's kind; the empty rows above it are hidden,
    // so that the heat and the verdict follow the other tests on the printed page.
    s.hideRows(r, kHeatHeaderRow - 2);
    r = kHeatHeaderRow - 1;
    section(r, "累积热量检测");
    s.text(r + 1, 0, r + 2, 0, "累积热量", s.headFormat());
    flowHeads(s, r + 1, 1, {"输入信号", "温度1", "温度2", "积算时间(s)", "积算标准值", "初始值", "终止值", "差值",
                             "误差(%)"});
    flowGridRows(s, "advs3", r + 2, 1, 1, {0, 1, 2, 3, 5, 6, 7, 8, 9});
    s.pair(r + 3, 0, 2, 3, 4, "实际累积热量最大误差(%)", "RzDBEdit69");
    r += 5;

    s.height(r - 1, 6);
    s.pair(r, 0, 1, 2, half - 1, "检定结论", "RzDBComboBox1");
    s.pair(r, half, half + 1, half + 2, last, "小信号切除", "RzDBEdit65");
    s.pair(r + 1, 0, 1, 2, half - 1, "检定员", "RzDBButtonEdit3");
    s.pair(r + 1, half, half + 1, half + 2, last, "复核员", "RzDBButtonEdit4");
    s.pair(r + 2, 0, 1, 2, half - 1, "检定日期", "RzDBDateTimePicker1");
    s.pair(r + 2, half, half + 1, half + 2, last, "有效期至", "RzDBDateTimePicker2");
    s.pair(r + 3, 0, 1, 2, last, "备注", "RzDBMemo1");
    return s.close();
}

bool drawFlowTotalizerRecords(const std::string &folder, std::vector<std::string> &bindings)
{
    return flowTotalizerRecord(folder, bindings, false) && flowTotalizerRecord(folder, bindings, true);
}

const DrawingRegistration kFlowTotalizerRecords{"flow totalizer records", &drawFlowTotalizerRecords};

} // namespace
} // namespace templates
