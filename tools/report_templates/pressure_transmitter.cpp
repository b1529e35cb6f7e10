// The shipped templates of the pressure transmitter module: the record with its reading grid
// (three cycles, ten points) and the certificate.
#include "sheet.h"

namespace templates {
namespace {

// Draws two workbooks for the pressure transmitter, a record and a certificate, and registers the
// pair under one name. Each drawing function opens a Sheet, places captions and bound cells by row
// and column counted from 0, and ends with close(), which fits the row heights before the workbook
// is written. Both add to the same list of bindings.
const char *const kTransmitterEditor = "Tfmylbsqbj";

bool transmitterRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "压力变送器检定记录.xlsx", bindings, kTransmitterEditor);
    // The widths come first: standards and gridHeading below work out their spans from them.
    sheetTitle(s, {10, 10, 9, 9, 9, 9, 9, 9, 10, 10}, "压力变送器检定原始记录");
    s.pair(1, 0, 0, 1, 2, "记录编号", "RzDBEdit14");
    s.box(1, 3, 3, "RzDBCheckBox1", "检定");
    s.box(1, 4, 4, "RzDBCheckBox2", "校准");
    s.pair(1, 5, 6, 7, 9, "证书编号", "RzDBEdit3");
    s.pair(2, 0, 0, 1, 4, "委托单位", "RzDBEdit4");
    s.pair(2, 5, 6, 7, 9, "设备类型", "RzDBComboBox4");
    s.pair(3, 0, 0, 1, 4, "仪表名称", "RzDBButtonEdit2");
    s.pair(3, 5, 6, 7, 9, "型号规格", "RzDBEdit7");
    s.pair(4, 0, 0, 1, 4, "出厂编号", "RzDBEdit6");
    s.pair(4, 5, 6, 7, 9, "制造厂家", "RzDBEdit8");
    s.pair(5, 0, 0, 1, 2, "测量范围", "RzDBEdit43");
    s.pair(5, 3, 3, 4, 5, "输出量程", "RzDBEdit41");
    s.pair(5, 6, 7, 8, 9, "准确度等级", "RzDBComboBox6");
    s.pair(6, 0, 0, 1, 2, "类别", "RzDBComboBox2");
    s.pair(6, 3, 3, 4, 5, "类型", "RzDBComboBox9");
    s.pair(6, 6, 7, 8, 9, "检定介质", "RzDBComboBox8");
    // RzDBEdit25 makes field() reserve room for a long sample title. Over columns 1 to 4, 37 units
    // wide, it wraps to two lines, so row 7 grows to about 31 points.
    s.pair(7, 0, 0, 1, 4, "依据文件", "RzDBEdit25");
    s.pair(7, 5, 6, 7, 9, "检定地点", "RzDBEdit40");
    // Fills rows 8 to 12, so the next pair must start at 13. The two columns beyond eight widen
    // the certificate number, then the model.
    standards(s, 8);
    s.pair(13, 0, 0, 1, 2, "环境温度", "RzDBEdit12");
    s.pair(13, 3, 3, 4, 5, "相对湿度", "RzDBEdit13");
    s.pair(13, 6, 6, 7, 7, "外观", "RzDBEdit26");
    s.pair(13, 8, 8, 9, 9, "密封性", "RzDBEdit35");

    lxw_format *head = s.headFormat();
    gridHeading(s, 14, "示值误差、回程误差", "RzDBEdit14");
    s.text(15, 0, 17, 0, "实际压力值", head);
    s.text(15, 1, 17, 1, "理论输出值", head);
    s.text(15, 2, 16, 7, "实际输出值", head);
    // Even columns are up strokes and odd ones down strokes: 2 and 3 are the first cycle, 6 and 7
    // the third.
    for (int c = 2; c < 8; ++c)
        s.text(17, c, 17, c, c % 2 == 0 ? "正行程" : "反行程", head);
    s.text(15, 8, 17, 8, "示值误差", head);
    s.text(15, 9, 17, 9, "回程误差", head);
    constexpr int kPoints = 10;
    // Sheet column n is bound to grid field n at row 18 only, so the headings above must keep the
    // grid's column order.
    gridCells(s, "advs4", 18, kPoints, 9);

    // Row 28 with ten points; the rows below count from it and move along with kPoints.
    int r = 18 + kPoints;
    s.pair(r, 0, 0, 1, 2, "示值误差", "RzDBEdit31");
    s.pair(r, 3, 3, 4, 5, "示值允差", "RzDBEdit10");
    s.pair(r, 6, 7, 8, 9, "示值误差结果", "RzDBEdit20");
    s.pair(r + 1, 0, 0, 1, 2, "回程误差", "RzDBEdit33");
    s.pair(r + 1, 3, 3, 4, 5, "回程允差", "RzDBEdit54");
    s.pair(r + 1, 6, 7, 8, 9, "回程误差结果", "RzDBEdit30");
    s.pair(r + 2, 0, 0, 1, 2, "工作压力", "RzDBEdit27");
    s.pair(r + 2, 3, 3, 4, 5, "零位变化允许", "RzDBEdit51");
    s.pair(r + 2, 6, 7, 8, 9, "零位变化实际", "RzDBEdit55");
    s.pair(r + 3, 0, 0, 1, 2, "静压影响", "RzDBComboBox11");
    s.pair(r + 3, 3, 3, 4, 9, "不合格项", "RzDBMemo2");
    s.pair(r + 4, 0, 0, 1, 4, "检定结论", "RzDBComboBox1");
    s.pair(r + 4, 5, 6, 7, 9, "检定日期", "RzDBDateTimePicker1");
    s.pair(r + 5, 0, 0, 1, 2, "检定员", "RzDBButtonEdit3");
    s.pair(r + 5, 3, 3, 4, 4, "复核员", "RzDBButtonEdit4");
    s.pair(r + 5, 5, 6, 7, 9, "有效期至", "RzDBDateTimePicker2");
    s.pair(r + 6, 0, 0, 1, 9, "备注", "RzDBMemo1");
    return s.close();
}

// The certificate: the standards, then the results, the failed items last.
bool transmitterCertificate(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "压力变送器检定证书.xlsx", bindings, kTransmitterEditor);
    // Read from the inside out: each call returns the row where the next one starts. failedItems
    // returns none and closes the page.
    failedItems(s, resultLines(s, pressureCertificateResults(s, certificateHead(s)),
                               {{"测量范围", "RzDBEdit43"}, {"输出量程", "RzDBEdit41"}, {"准确度等级", "RzDBComboBox6"},
                                {"密封性", "RzDBEdit35"}, {"示值误差", "RzDBEdit20"}, {"回程误差", "RzDBEdit30"}}));
    return s.close();
}

bool transmitterDrawings(const std::string &folder, std::vector<std::string> &bindings)
{
    return transmitterRecord(folder, bindings) && transmitterCertificate(folder, bindings);
}

// Constructing this object is what adds the drawing; it must happen before the first call of
// Drawings(), which copies the registry once.
const DrawingRegistration kPressureTransmitter{"pressure_transmitter", &transmitterDrawings};

} // namespace
} // namespace templates
