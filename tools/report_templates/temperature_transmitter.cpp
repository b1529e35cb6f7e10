// The shipped template of the temperature transmitter module (transmitters without sensor):
// its calibration record with the transposed readings grid, one template column per test
// point.
#include "sheet.h"

namespace templates {
namespace {

const char *const kTransmitterEditor = "fmwdbsqbj";

// The readings grid from row `top`: the titles of its twelve rows in columns 0 to 2 and one
// column per test point (3 to 9), each bound from the grid's first row so that a point's
// twelve values run downwards. Returns the row after the grid.
int transmitterReadingCells(Sheet &s, int top)
{
    lxw_format *head = s.headFormat();
    gridHeading(s, top, "测量数据", "RzDBEdit49");
    const int t = top + 1;
    s.text(t, 0, t, 2, "被校点(℃)", head);
    s.text(t + 1, 0, t + 1, 2, "对应电量值(mV/Ω)", head);
    s.text(t + 2, 0, t + 2, 2, "理论输出值", head);
    s.text(t + 3, 0, t + 8, 0, "实际输出值", head);
    const char *cycles[] = {"第一次", "第二次", "第三次"};
    for (int i = 0; i < 3; ++i) {
        s.text(t + 3 + 2 * i, 1, t + 4 + 2 * i, 1, cycles[i], head);
        s.text(t + 3 + 2 * i, 2, t + 3 + 2 * i, 2, "上行程", head);
        s.text(t + 4 + 2 * i, 2, t + 4 + 2 * i, 2, "下行程", head);
    }
    s.text(t + 9, 0, t + 9, 2, "平均值", head);
    s.text(t + 10, 0, t + 10, 2, "s/√n", head);
    s.text(t + 11, 0, t + 11, 2, "误差", head);
    s.height(t + 11, 30);
    constexpr int kRows = 12;
    for (int r = t; r < t + kRows; ++r)
        for (int c = 3; c <= 9; ++c)
            s.text(r, c, r, c, "", s.gridFormat());
    for (int c = 3; c <= 9; ++c)
        s.bind("advs1", c, t, std::to_string(c).c_str());
    return t + kRows;
}

bool transmitterRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "温度变送器校准记录.xlsx", bindings, kTransmitterEditor);
    sheetTitle(s, {10, 9, 8, 10, 10, 10, 10, 10, 10, 10}, "温度变送器(不带传感器)校准原始记录");
    s.pair(1, 0, 0, 1, 2, "记录编号", "RzDBEdit49");
    s.box(1, 3, 3, "RzDBCheckBox1", "检定");
    s.box(1, 4, 4, "RzDBCheckBox2", "校准");
    s.box(1, 5, 5, "RzDBCheckBox3", "检测");
    s.pair(1, 6, 6, 7, 9, "证书编号", "RzDBEdit3");
    s.pair(2, 0, 0, 1, 4, "委托单位", "RzDBEdit4");
    s.pair(2, 5, 5, 6, 9, "单位地址", "RzDBEdit5");
    s.pair(3, 0, 0, 1, 4, "仪表名称", "RzDBButtonEdit2");
    s.pair(3, 5, 5, 6, 9, "型号规格", "RzDBEdit7");
    s.pair(4, 0, 0, 1, 4, "出厂编号", "RzDBEdit6");
    s.pair(4, 5, 5, 6, 9, "制造厂家", "RzDBEdit8");
    s.pair(5, 0, 0, 1, 2, "测量范围", "RzDBEdit43");
    s.pair(5, 3, 3, 4, 4, "分度号", "RzDBComboBox2");
    s.pair(5, 5, 5, 6, 6, "精度等级", "RzDBEdit41");
    s.pair(5, 7, 7, 8, 9, "补偿修正", "RzDBEdit9");
    s.pair(6, 0, 0, 1, 1, "输出下限", "RzDBEdit10");
    s.pair(6, 2, 2, 3, 3, "输出上限", "RzDBEdit42");
    s.pair(6, 4, 4, 5, 5, "输出单位", "RzDBComboBox6");
    s.pair(6, 6, 6, 7, 9, "供电情况", "RzDBComboBox4");
    s.pair(7, 0, 0, 1, 1, "环境温度", "RzDBEdit12");
    s.pair(7, 2, 2, 3, 3, "相对湿度", "RzDBEdit13");
    s.pair(7, 4, 4, 5, 9, "检定地点", "RzDBEdit40");
    s.pair(8, 0, 0, 1, 9, "依据文件", "RzDBEdit25");
    standards(s, 9, "校准所用标准器");
    s.pair(14, 0, 0, 1, 1, "外观", "RzDBEdit26");
    s.pair(14, 2, 2, 3, 3, "绝缘电阻", "RzDBEdit38");
    s.pair(14, 4, 4, 5, 5, "绝缘强度", "RzDBEdit39");
    s.pair(14, 6, 6, 7, 9, "升降温试验", "RzDBEdit29");
    const int after = transmitterReadingCells(s, 15);
    s.pair(after, 0, 2, 3, 4, "扩展不确定度(k=2)", "RzDBEdit27");
    recordFoot(s, after + 1, true, "不合格项");
    return s.close();
}

bool temperatureTransmitterDrawings(const std::string &folder, std::vector<std::string> &bindings)
{
    return transmitterRecord(folder, bindings);
}

const DrawingRegistration kTemperatureTransmitter{"temperature_transmitter", &temperatureTransmitterDrawings};

} // namespace
} // namespace templates
