// The shipped templates of the custom process-recorder edition: its record (every point row of
// every channel) and its certificate (the reading of the stroke that gave each error).
#include "sheet.h"

namespace templates {
namespace {

const char *const kCustomRecorderEditor = "fmcusjlybj";

// Title, the record's fields (rows 1 to 4) and the grid's titles (row 6); the grid columns
// stand in the sheet columns of the same number, as the certificate rule compares them.
void customRecorderHead(Sheet &s, const char *title)
{
    sheetTitle(s, {16, 9, 10, 9, 9, 9, 9, 8, 8, 10, 9, 12}, title);
    s.pair(1, 0, 0, 1, 3, "证书编号", "RzDBEdit3");
    s.pair(1, 4, 5, 6, 8, "记录编号", "RzDBEdit51");
    s.pair(2, 0, 0, 1, 3, "客户名称", "RzDBEdit4");
    s.pair(2, 4, 5, 6, 8, "被测设备", "RzDBButtonEdit2");
    s.pair(3, 0, 0, 1, 3, "分度号", "RzDBComboBox2");
    s.pair(3, 4, 5, 6, 8, "是否调整", "RzDBComboBox11");
    s.pair(4, 0, 0, 1, 3, "炉子", "RzDBEdit11");
    s.pair(4, 4, 5, 6, 8, "通道数", "RzDBComboBox8");
    const char *titles[] = {"限制说明\nLimitation", "标准\nSimulated Input", "要求精度\nRequired Accuracy",
                            "调整前上行程\nAs Found Up", "调整前下行程\nAs Found Down", "调整后上行程\nAs Left Up",
                            "调整后下行程\nAs Left Down", "补偿(前)\nOffset", "补偿(后)\nOffset",
                            "分辨力\nResolution", "误差\nError", "是否通过\nPass/Fail"};
    for (int c = 0; c < 12; ++c)
        s.text(6, c, 6, c, titles[c], s.headFormat());
    s.height(6, 40);
    s.repeatRows(0, 6); // each page: whose record, and the grid's titles
}

void customRecorderFoot(Sheet &s, int r)
{
    s.pair(r, 0, 0, 1, 3, "检定结论", "RzDBComboBox1");
    s.pair(r, 4, 5, 6, 8, "签发员", "RzDBButtonEdit6");
    s.pair(r + 1, 0, 0, 1, 3, "检定员", "RzDBButtonEdit3");
    s.pair(r + 1, 4, 5, 6, 8, "复核员", "RzDBButtonEdit4");
    s.pair(r + 2, 0, 0, 1, 3, "检定日期", "RzDBDateTimePicker1");
    s.pair(r + 2, 4, 5, 6, 8, "有效期至", "RzDBDateTimePicker2");
}

// The ten rows of one channel from row 7, the foot right below them: the label column is
// merged over each group of five rows (the trace, then the reading), as the grid shows it, so
// a group's label stands once; more rows grow the sheet by such groups.
void customRecorderRows(Sheet &s, std::vector<int> skip = {})
{
    gridCells(s, "advs1", 7, 10, 11, skip);
    for (int top : {7, 12})
        s.text(top, 0, top + 4, 0, "", s.gridFormat());
    customRecorderFoot(s, 17);
}

bool customRecorderRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "工业过程测量记录仪定制版检定记录.xlsx", bindings, kCustomRecorderEditor);
    customRecorderHead(s, "工业过程测量记录仪检定记录（定制版）");
    customRecorderRows(s);
    return s.close();
}

bool customRecorderCertificate(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "工业过程测量记录仪定制版检定证书.xlsx", bindings, kCustomRecorderEditor);
    customRecorderHead(s, "检 定 证 书（工业过程测量记录仪 定制版）");
    customRecorderRows(s, {4, 6, 7, 8});
    return s.close();
}

bool customRecorderDrawings(const std::string &folder, std::vector<std::string> &bindings)
{
    return customRecorderRecord(folder, bindings) && customRecorderCertificate(folder, bindings);
}

} // namespace

const DrawingRegistration kCustomRecorder{"custom_recorder", &customRecorderDrawings};

} // namespace templates
