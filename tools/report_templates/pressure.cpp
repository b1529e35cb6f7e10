// The shipped templates of the pressure gauge module: the ordinary and the precision gauge
// records and the certificate.
#include "sheet.h"

namespace templates {
namespace {

// The ordinary gauge record: the indication grid advs1 (ten points of a single-pointer gauge),
// the set points advs2 and the checks of electric-contact, duplex and oxygen gauges.
bool pressureRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "压力表检定记录.xlsx", bindings, kPressureEditor);
    pressureRecordHead(s, "压力表检定原始记录");
    lxw_format *head = s.headFormat();
    gridHeading(s, 14, "示值误差、回程误差、轻敲位移", "RzDBEdit14");
    s.text(15, 0, 16, 0, "标准器的\n压力值", head);
    s.text(15, 1, 16, 1, "指针", head);
    s.text(15, 2, 15, 3, "轻敲表壳后被检表示值", head);
    s.text(16, 2, 16, 2, "升压", head);
    s.text(16, 3, 16, 3, "降压", head);
    s.text(15, 4, 15, 5, "轻敲位移", head);
    s.text(16, 4, 16, 4, "升压", head);
    s.text(16, 5, 16, 5, "降压", head);
    s.text(15, 6, 16, 6, "最大示值误差", head);
    s.text(15, 7, 16, 7, "最大回程误差", head);
    s.text(15, 8, 16, 8, "双针差值", head);
    constexpr int kPoints = 10;
    gridCells(s, "advs1", 17, kPoints, 8, {1});
    int r = 17 + kPoints;

    s.heading(r, 0, 8, "电接点压力表设定点偏差、切换差");
    s.text(r + 1, 0, r + 2, 0, "设定点", head);
    s.text(r + 1, 1, r + 1, 2, "切换值", head);
    s.text(r + 2, 1, r + 2, 1, "上切换值", head);
    s.text(r + 2, 2, r + 2, 2, "下切换值", head);
    s.text(r + 1, 3, r + 1, 4, "设定点偏差", head);
    s.text(r + 2, 3, r + 2, 3, "升压", head);
    s.text(r + 2, 4, r + 2, 4, "降压", head);
    s.text(r + 1, 5, r + 2, 5, "切换差", head);
    s.text(r + 1, 6, r + 2, 6, "检定结果", head);
    constexpr int kSetPoints = 4;
    gridCells(s, "advs2", r + 3, kSetPoints, 6);
    r += 3 + kSetPoints;
    s.pair(r, 0, 0, 1, 2, "绝缘电阻", "RzDBEdit38");
    s.pair(r, 3, 3, 4, 4, "绝缘强度", "RzDBEdit39");
    s.pair(r, 5, 5, 6, 6, "连通性", "RzDBEdit28");
    s.pair(r, 7, 7, 8, 8, "禁油要求", "RzDBEdit54");
    pressureRecordFoot(s, r + 1);
    return s.close();
}

// The precision gauge record: the one-cycle indication grid advs4 (ten points).
bool precisionRecord(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "精密压力表检定记录.xlsx", bindings, kPressureEditor);
    pressureRecordHead(s, "精密压力表检定原始记录");
    lxw_format *head = s.headFormat();
    gridHeading(s, 14, "示值误差、回程误差、轻敲位移", "RzDBEdit14");
    s.text(15, 0, 17, 0, "标准器的\n压力值", head);
    s.text(15, 1, 15, 2, "轻敲后被检仪表示值", head);
    s.text(15, 3, 15, 4, "轻敲位移", head);
    for (int c : {1, 3}) {
        s.text(16, c, 16, c + 1, "第一次检定", head);
        s.text(17, c, 17, c, "升压", head);
        s.text(17, c + 1, 17, c + 1, "降压", head);
    }
    s.text(15, 5, 17, 5, "回程误差", head);
    s.text(15, 6, 17, 6, "检定点各次示值\n读数的平均值", head);
    s.text(15, 7, 17, 8, "示值误差", head);
    constexpr int kPoints = 10;
    gridCells(s, "advs4", 18, kPoints, 7);
    pressureRecordFoot(s, 18 + kPoints);
    return s.close();
}

// The pressure gauge certificate: the standards, then the results, the failed items last.
bool pressureCertificate(const std::string &folder, std::vector<std::string> &bindings)
{
    Sheet s(folder, "压力表检定证书.xlsx", bindings, kPressureEditor);
    failedItems(s, resultLines(s, pressureCertificateResults(s, certificateHead(s)),
                               {{"测量范围", "RzDBEdit43"}, {"准确度等级", "RzDBComboBox6"}, {"示值误差", "RzDBEdit20"},
                                {"回程误差", "RzDBEdit30"}, {"轻敲位移", "RzDBEdit29"}, {"零位误差", "RzDBEdit9"}}));
    return s.close();
}

bool pressureDrawings(const std::string &folder, std::vector<std::string> &bindings)
{
    return pressureRecord(folder, bindings) && pressureCertificate(folder, bindings)
           && precisionRecord(folder, bindings);
}

const DrawingRegistration kPressure{"pressure", &pressureDrawings};

} // namespace
} // namespace templates
