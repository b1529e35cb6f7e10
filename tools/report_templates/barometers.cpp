// The shipped templates of the digital barometer and the aneroid barometer modules: a record
// and a certificate each.
#include "sheet.h"

namespace templates {
namespace {

// The two modules use the same control names for different fields: RzDBEdit10 holds the maximum
// permissible error on the digital barometer's sheets and the temperature coefficient on the
// aneroid's. A sheet must therefore be opened with the editor name of its own module.
const char *const kDigitalBarometerEditor = "fmqyjbj";
const char *const kAneroidEditor = "fmkhqybbj";

// Rows 1 to 6 of a barometer record: the record's and the instrument's fields; the standards
// follow from row 7.
void barometerRecordHead(Sheet &s, const std::vector<double> &widths, const char *title, int lastColumn)
{
    // Row 0 is left to the title. The widths need one entry per column, lastColumn + 1 in number,
    // as both callers pass them.
    sheetTitle(s, widths, title);
    // The right-hand label starts at this column. With lastColumn 18 it is 9: the left field spans
    // 2 to 8, the right label 9 to 10 and the right field 11 to 18. With lastColumn 8 it is 4, and
    // the left field shrinks to columns 2 and 3.
    const int half = lastColumn / 2;
    s.pair(1, 0, 1, 2, half - 1, "记录编号", "RzDBEdit14");
    s.pair(1, half, half + 1, half + 2, lastColumn, "证书编号", "RzDBEdit3");
    s.pair(2, 0, 1, 2, half - 1, "委托单位", "RzDBEdit4");
    s.pair(2, half, half + 1, half + 2, lastColumn, "仪器名称", "RzDBButtonEdit2");
    s.pair(3, 0, 1, 2, half - 1, "型号规格", "RzDBEdit7");
    s.pair(3, half, half + 1, half + 2, lastColumn, "出厂编号", "RzDBEdit6");
    s.pair(4, 0, 1, 2, half - 1, "制造厂家", "RzDBEdit8");
    s.pair(4, half, half + 1, half + 2, lastColumn, "测量范围", "RzDBEdit43");
    s.pair(5, 0, 1, 2, half - 1, "依据文件", "RzDBEdit25");
    s.pair(5, half, half + 1, half + 2, lastColumn, "检定地点", "RzDBEdit40");
    s.pair(6, 0, 1, 2, half - 1, "环境温度", "RzDBEdit12");
    s.pair(6, half, half + 1, half + 2, lastColumn, "相对湿度", "RzDBEdit13");
}

// The conclusion, persons, dates and remark from row r on.
void barometerRecordFoot(Sheet &s, int r, int lastColumn)
{
    // Splitting at the same column as the head keeps the label edges aligned down the page. The
    // foot takes four rows, r to r + 3, so a caller must pass the first row below its own last
    // one.
    const int half = lastColumn / 2;
    s.pair(r, 0, 1, 2, half - 1, "检定结论", "RzDBComboBox1");
    s.pair(r, half, half + 1, half + 2, lastColumn, "不合格项", "RzDBMemo2");
    s.pair(r + 1, 0, 1, 2, half - 1, "检定员", "RzDBButtonEdit3");
    s.pair(r + 1, half, half + 1, half + 2, lastColumn, "复核员", "RzDBButtonEdit4");
    s.pair(r + 2, 0, 1, 2, half - 1, "检定日期", "RzDBDateTimePicker1");
    s.pair(r + 2, half, half + 1, half + 2, lastColumn, "有效期至", "RzDBDateTimePicker2");
    s.pair(r + 3, 0, 1, 2, lastColumn, "备注", "RzDBMemo1");
}

// The certificate: the standards, then the results, the failed items last.
bool barometerCertificate(const std::string &folder, std::vector<std::string> &bindings, const char *file,
                          const char *editor, const std::vector<std::pair<const char *, const char *>> &results)
{
    Sheet s(folder, file, bindings, editor);
    // The row number is handed down the page: the head's return value places the results section,
    // whose return value is the first free row. Fixed row numbers here would break as soon as
    // either block changed height.
    const int first = pressureCertificateResults(s, certificateHead(s));
    s.pair(first, 0, 1, 2, 7, "测量范围", "RzDBEdit43");
    // The range has taken row first, so the module's own lines start one below it; resultLines
    // returns the row for the failed items.
    failedItems(s, resultLines(s, first + 1, results));
    return s.close();
}

// The digital barometer record: the reading grid advs4 (columns 0 to 18, six points).
bool digitalBarometerRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "数字式气压计检定记录.xlsx", bindings, kDigitalBarometerEditor);
    constexpr int kLast = 18;
    // Nineteen columns print legibly across a landscape page only.
    barometerRecordHead(s, std::vector<double>(kLast + 1, 7.0), "数字式气压计检定原始记录", kLast);
    s.landscape();
    // The shared head ends at row 6, so row 7 is free for fields peculiar to this record. The
    // split at column 9 matches the head's.
    s.pair(7, 0, 1, 2, 8, "准确度等级", "RzDBComboBox6");
    s.pair(7, 9, 10, 11, kLast, "使用介质", "RzDBComboBox10");
    // The next row written is 13, which leaves rows 8 to 12 for the standards.
    standards(s, 8);
    lxw_format *head = s.headFormat();
    // RzDBEdit14 is the record number already shown in row 1; it is repeated beside the grid's
    // title.
    gridHeading(s, 13, "示值误差、回程误差", "RzDBEdit14");
    s.text(14, 0, 16, 0, "序号", head);
    s.text(14, 1, 14, 4, "第一次压力循环", head);
    s.text(14, 5, 14, 8, "第二次压力循环", head);
    // Each pressure cycle owns four columns, starting at 1 and 5. For c = 1 the rising stroke
    // covers columns 1 and 2 and the falling one 3 and 4; within a stroke the standard's reading
    // precedes the barometer's.
    for (int c : {1, 5}) {
        s.text(15, c, 15, c + 1, "正行程", head);
        s.text(15, c + 2, 15, c + 3, "反行程", head);
        for (int i = 0; i < 4; ++i)
            s.text(16, c + i, 16, c + i, i % 2 == 0 ? "标准器示值" : "气压计示值", head);
    }
    s.text(14, 9, 15, 10, "标准器", head);
    s.text(16, 9, 16, 9, "示值平均值", head);
    s.text(16, 10, 16, 10, "修正值", head);
    s.text(14, 11, 14, kLast, "气压计", head);
    s.text(15, 11, 16, 11, "示值平均值", head);
    s.text(15, 12, 16, 12, "高度差修正值", head);
    // Columns 13 and 14 carry the same caption in row 16 and differ by the stroke named in row 15,
    // so they are not merged downwards like their neighbours.
    s.text(15, 13, 15, 13, "正行程", head);
    s.text(15, 14, 15, 14, "反行程", head);
    s.text(16, 13, 16, 13, "示值误差平均值", head);
    s.text(16, 14, 16, 14, "示值误差平均值", head);
    s.text(15, 15, 16, 15, "回程误差最大值", head);
    s.text(15, 16, 16, 16, "示值误差最大值", head);
    s.text(15, 17, 16, 17, "稳定性", head);
    s.text(15, 18, 16, 18, "示值修正值", head);
    constexpr int kPoints = 6;
    gridCells(s, "advs4", 17, kPoints, kLast);
    // First row below the grid: six points from row 17 end at row 22, so this is 23 and the foot
    // begins at 24. Changing kPoints moves both.
    const int r = 17 + kPoints;
    s.pair(r, 0, 2, 3, 6, "最大允许误差", "RzDBEdit10");
    s.pair(r, 7, 9, 10, 12, "回程误差最大值", "RzDBEdit31");
    s.pair(r, 13, 15, 16, kLast, "稳定性最大值", "RzDBEdit20");
    barometerRecordFoot(s, r + 1, kLast);
    return s.close();
}

// The aneroid record: the temperature test advs4 (two rows) and the indication grid advs1.
bool aneroidRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "空盒气压表检定记录.xlsx", bindings, kAneroidEditor);
    constexpr int kLast = 8;
    barometerRecordHead(s, std::vector<double>(kLast + 1, 11), "空盒气压表（计）检定原始记录", kLast);
    s.pair(7, 0, 1, 2, 3, "设备类型", "RzDBComboBox2");
    s.pair(7, 4, 5, 6, kLast, "外观", "RzDBEdit26");
    standards(s, 8);
    lxw_format *head = s.headFormat();
    s.heading(13, 0, kLast, "温度系数");
    s.text(14, 0, 14, 2, "气压标准器", head);
    s.text(14, 3, 14, 3, "标准温度计", head);
    s.text(14, 4, 14, 5, "被检仪器", head);
    const char *const coefficientTitles[] = {"指示值/hPa", "修正值/hPa", "气压值/hPa", "温度值/℃", "气压示值/hPa",
                                             "气压差值/hPa"};
    // Six titles for columns 0 to 5, matching the last column given to the temperature grid below.
    for (int c = 0; c < 6; ++c)
        s.text(15, c, 15, c, coefficientTitles[c], head);
    gridCells(s, "advs4", 16, 2, 5);
    // The two test rows are 16 and 17, so their evaluation sits in row 18. This row number is
    // written out and must be moved by hand if the grid gains rows.
    s.pair(18, 0, 0, 1, 1, "t1-t2/℃", "RzDBEdit20");
    s.pair(18, 2, 2, 3, 3, "△p1-△p2/hPa", "RzDBEdit31");
    s.pair(18, 4, 4, 5, 5, "温度系数", "RzDBEdit10");
    s.pair(18, 6, 6, 7, kLast, "温系结论", "RzDBComboBox8");

    gridHeading(s, 19, "示值检定", "RzDBEdit14");
    s.text(20, 0, 20, 2, "气压标准器", head);
    s.text(20, 3, 20, 3, "标准温度计", head);
    s.text(20, 4, 20, 6, "空盒气压表", head);
    // Columns 7 and 8 are merged over both heading rows, which is why the title loop below stops
    // after column 6.
    s.text(20, 7, 21, 7, "气压差值/hPa", head);
    s.text(20, 8, 21, 8, "气压差值平均值/hPa", head);
    const char *const indicationTitles[] = {"指示值/hPa", "修正值/hPa", "气压值/hPa", "温度值/℃", "气压示值/hPa",
                                            "温度系数修正值/hPa", "气压值/hPa"};
    for (int c = 0; c < 7; ++c)
        s.text(21, c, 21, c, indicationTitles[c], head);
    constexpr int kPoints = 14;
    gridCells(s, "advs1", 22, kPoints, kLast);
    // Fourteen points from row 22 end at row 35; the indication conclusion takes row 36 and the
    // foot starts at 37.
    const int r = 22 + kPoints;
    s.pair(r, 0, 1, 2, 3, "示值结论", "RzDBComboBox6");
    barometerRecordFoot(s, r + 1, kLast);
    return s.close();
}

bool barometerDrawings(const std::string &folder, std::vector<std::string> &bindings)
{
    // The && chain stops at the first workbook that returns false, so later ones are not
    // attempted. The four share one bindings vector.
    return digitalBarometerRecord(folder, bindings)
           && barometerCertificate(folder, bindings, "数字式气压计检定证书.xlsx", kDigitalBarometerEditor,
                                   {{"准确度等级", "RzDBComboBox6"},
                                    {"最大允许误差", "RzDBEdit10"},
                                    {"回程误差最大值", "RzDBEdit31"},
                                    {"稳定性最大值", "RzDBEdit20"},
                                    {"密封性", "RzDBEdit35"}})
           && aneroidRecord(folder, bindings)
           && barometerCertificate(folder, bindings, "空盒气压表检定证书.xlsx", kAneroidEditor,
                                   {{"温度系数", "RzDBEdit10"}, {"温系结论", "RzDBComboBox8"}, {"示值结论", "RzDBComboBox6"}});
}

// Other files cannot name this object, so the drawing function reaches the program only through
// what constructing the registration does.
const DrawingRegistration kBarometers{"barometers", &barometerDrawings};

} // namespace
} // namespace templates
