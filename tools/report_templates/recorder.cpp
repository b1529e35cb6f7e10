// The shipped templates of the JJG 74 process recorder module: the verification record with
// its reading grid (indication and recording parts) and alarm grid, and the certificate.
#include "sheet.h"

#include <iterator>
#include <string>

namespace templates {
namespace {

// Draws the process recorder's record and certificate and registers both as one drawing. The
// record is built downwards: fixed rows for the head, then a reading grid that returns its next
// free row, from which the alarm grid, the results and the signatures are counted. The certificate
// has no layout of its own here; it hands a file name, an editor and a list of results to the
// shared certificate().
const char *const kRecorderEditor = "fmgygcbj";

// The reading grid advs1 from row `top`: the export writes its 30 rows one below the other,
// five blocks of three rows a part, the point, the errors and the hysteresis in the first row
// of their block. Returns the row after it.
int recorderReadingGrid(Sheet &s, int top)
{
    lxw_format *head = s.headFormat();
    s.text(top, 0, top + 1, 0, "项目", head);
    s.text(top, 1, top, 2, "被检点", head);
    s.text(top + 1, 1, top + 1, 1, "示值", head);
    s.text(top + 1, 2, top + 1, 2, "对应标称电量值/mV(Ω)", head);
    s.text(top, 3, top, 4, "示值", head);
    s.text(top + 1, 3, top + 1, 3, "上行程", head);
    s.text(top + 1, 4, top + 1, 4, "下行程", head);
    s.text(top, 5, top + 1, 5, "基本误差", head);
    s.text(top, 6, top + 1, 6, "回程误差", head);
    s.text(top, 7, top + 1, 7, "备注", head);
    // Two heading rows come first. With top = 15 the readings fill rows 17 to 46 and the function
    // returns 47.
    const int first = top + 2;
    constexpr int kBlocks = 5, kBlockRows = 3, kPartRows = kBlocks * kBlockRows;
    lxw_format *cell = s.gridFormat();
    // The line breaks stack the characters, so the caption reads downwards in a narrow cell merged
    // over the part's 15 rows.
    s.text(first, 0, first + kPartRows - 1, 0, "指\n示\n部\n分", head);
    s.text(first + kPartRows, 0, first + 2 * kPartRows - 1, 0, "记\n录\n部\n分", head);
    // Both parts run through one loop: blocks 0 to 4 are indication, and block 5 starts 15 rows
    // down, on the first recording row.
    for (int block = 0; block < 2 * kBlocks; ++block) {
        const int r = first + block * kBlockRows;
        // These columns have one value per block, in its first row, so their three rows are
        // merged; the other columns need a cell for each row.
        for (int c : {1, 5, 6})
            s.text(r, c, r + kBlockRows - 1, c, "", cell);
        for (int i = 0; i < kBlockRows; ++i)
            for (int c : {2, 3, 4, 7})
                s.text(r + i, c, r + i, c, "", cell);
    }
    // Bound once, at the first row, for all 30 rows. Columns 0 and 7 stay unbound: one holds the
    // part captions, the other is left blank.
    for (int c = 1; c <= 6; ++c)
        s.bind("advs1", c, first, std::to_string(c).c_str());
    return first + 2 * kPartRows;
}

bool recorderRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "工业过程测量记录仪检定记录.xlsx", bindings, kRecorderEditor);
    sheetTitle(s, {8, 11, 16, 11, 11, 11, 11, 12}, "工业过程测量记录仪检定原始记录");
    // Fills rows 1 to 4 and reads the last column, so it has to follow sheetTitle.
    recordIdentity(s);
    s.pair(5, 0, 0, 1, 2, "测量范围", "RzDBEdit43");
    s.pair(5, 3, 3, 4, 4, "分度号", "RzDBComboBox2");
    s.pair(5, 5, 5, 6, 7, "精度等级", "RzDBEdit41");
    s.pair(6, 0, 0, 1, 2, "设备类型", "RzDBComboBox4");
    s.pair(6, 3, 3, 4, 4, "标尺长度", "RzDBEdit10");
    s.pair(6, 5, 5, 6, 7, "检定地点", "RzDBEdit40");
    s.pair(7, 0, 0, 1, 2, "环境温度", "RzDBEdit12");
    s.pair(7, 3, 3, 4, 4, "相对湿度", "RzDBEdit13");
    s.pair(7, 5, 5, 6, 7, "依据文件", "RzDBEdit25");
    standards(s, 8);
    s.pair(13, 0, 0, 1, 2, "外观", "RzDBEdit26");
    s.pair(13, 3, 3, 4, 4, "绝缘电阻", "RzDBEdit38");
    s.pair(13, 5, 5, 6, 7, "绝缘强度", "RzDBEdit39");

    // The record number is RzDBEdit51 here, as in recordIdentity; RzDBEdit14 is the repeatability
    // further down.
    gridHeading(s, 14, "指示、记录部分", "RzDBEdit51");
    int r = recorderReadingGrid(s, 15);

    s.heading(r, 0, 7, "位式控制");
    const char *const alarmTitles[] = {"设定点", "上切换值", "下切换值", "设定点误差允许值",
                                       "设定点误差实际最大值", "切换差允许值", "切换差实际最大值"};
    for (int c = 0; c < 7; ++c)
        s.text(r + 1, c, r + 1, c, alarmTitles[c], s.headFormat());
    // The alarm grid has seven columns on a sheet of eight; blank cells here and beside its rows
    // carry the table to the edge.
    s.text(r + 1, 7, r + 1, 7, "", s.headFormat());
    constexpr int kSetPoints = 5;
    gridCells(s, "advs2", r + 2, kSetPoints, 6);
    for (int i = 0; i < kSetPoints; ++i)
        s.text(r + 2 + i, 7, r + 2 + i, 7, "", s.gridFormat());
    // Skips the heading, the caption row and the five set points: from 47 to 54.
    r += 2 + kSetPoints;

    const std::pair<const char *, const char *> results[] = {
        {"指示允许误差", "RzDBEdit9"},  {"指示允许回差", "RzDBEdit11"}, {"指示实际误差", "RzDBEdit27"},
        {"指示实际回差", "RzDBEdit35"}, {"记录允许误差", "RzDBEdit36"}, {"记录允许回差", "RzDBEdit37"},
        {"记录实际误差", "RzDBEdit28"}, {"记录实际回差", "RzDBEdit34"}, {"重复性", "RzDBEdit14"},
        {"设定点误差", "RzDBEdit30"},   {"切换差", "RzDBEdit33"},       {"记录质量", "RzDBEdit32"},
        {"稳定性", "RzDBEdit29"},       {"阶越相应时间", "RzDBMemo1"},
    };
    for (size_t i = 0; i < std::size(results); ++i) {
        // Four results a row, each a caption and a value column. Item 13, the last, lands in the
        // fourth row at columns 2 and 3.
        const int c = int(i % 4) * 2;
        s.pair(r + int(i / 4), c, c, c + 1, c + 1, results[i].first, results[i].second);
    }
    // Rounds up to whole rows: (14 + 3) / 4 = 4, so a partly filled last row is counted and the
    // conclusion starts at row 58.
    r += int((std::size(results) + 3) / 4);
    s.pair(r, 0, 0, 1, 3, "校准结论", "RzDBComboBox1");
    s.pair(r, 4, 4, 5, 7, "不合格项", "RzDBMemo2");
    s.pair(r + 1, 0, 0, 1, 1, "检定员", "RzDBButtonEdit3");
    s.pair(r + 1, 2, 2, 3, 3, "复核员", "RzDBButtonEdit4");
    s.pair(r + 1, 4, 4, 5, 5, "检定日期", "RzDBDateTimePicker1");
    s.pair(r + 1, 6, 6, 7, 7, "有效期至", "RzDBDateTimePicker2");
    return s.close();
}

bool recorderDrawings(const std::string &folder, std::vector<std::string> &bindings)
{
    // The order matters: resultLines places two entries a row, so each actual value stands on the
    // left with its allowed value on the right. An entry added in between would shift the later
    // pairs.
    const CertificateKind certificateKind{"工业过程测量记录仪检定证书.xlsx",
                                          kRecorderEditor,
                                          {{"指示实际误差", "RzDBEdit27"},
                                           {"指示允许误差", "RzDBEdit9"},
                                           {"指示实际回差", "RzDBEdit35"},
                                           {"指示允许回差", "RzDBEdit11"},
                                           {"记录实际误差", "RzDBEdit28"},
                                           {"记录允许误差", "RzDBEdit36"},
                                           {"记录实际回差", "RzDBEdit34"},
                                           {"记录允许回差", "RzDBEdit37"}}};
    // The certificate is drawn only if the record was saved; a failure of either makes the whole
    // drawing fail.
    return recorderRecord(folder, bindings) && certificate(folder, bindings, certificateKind);
}

// The registry keeps the first drawing under a name, so the name has to be unique among the
// templates.
const DrawingRegistration kRecorder{"recorder", &recorderDrawings};

} // namespace
} // namespace templates
