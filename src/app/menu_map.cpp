/*
 * Keeps one table of the main window's actions and answers the lookups made on it. ModuleActions
 * owns the rows, FindModuleAction searches them by name, and NavigationActions gathers the rows
 * whose navTab text equals a tab title. MainMenuGroups is a second table that refers to rows by
 * name alone, so menu order and button order are independent. Both tables are built on first use
 * and then only read.
 */
#include "menu_map.h"

namespace {

using R = OpenRule;
using S = PreStep;
using I = Tfmico;

// The same constant serves as a row's navTab and as the title in NavigationTabs, and the two are
// matched by text, so renaming a tab here moves its buttons along. The bytes are decoded with
// fromUtf8, so the compiler must store these literals as UTF-8.
const char *const kBasic = "基础资料";
const char *const kCommon = "常规功能";
const char *const kAdvanced = "高级功能";
const char *const kInstruments = "二次仪表";
const char *const kCustom = "定制版";
const char *const kAssets = "设备资产";
const char *const kBusiness = "检定管理";
const char *const kTools = "常用工具";
const char *const kSystem = "系统设置";

} // namespace

// The static table is const and lives until the program ends, so references and row pointers taken
// from it can be kept.
const std::vector<ModuleAction> &ModuleActions()
{
    // Row order is the order of the buttons on a tab. A row that ends at its picture takes true
    // for both design flags; act_xt_znrj passes one false and is marked disabled but visible,
    // act_ec_rljs passes two and is marked disabled and hidden. The name is the key, since a
    // window class may repeat, as Tfmjczl does for act_xt_sjdw and act_xt_zzdw.
    static const std::vector<ModuleAction> actions = {
        {"act_xt_ldsb", "联机", nullptr, nullptr, R::Own, S::None, I::Link},
        {"act_xt_dwxx", "检定单位\n信息设定", kBasic, "Tfmjddwxx", R::ModalPick0, S::None, I::Report},
        {"act_xt_bzj", "标准设备", kBasic, "Tfmbzj", R::ModalPick0, S::None, I::Device},
        {"N35Click", "其它设定", kBasic, "TFmsrfsz", R::Modal, S::None, I::Settings},
        {"act_xt_sjdw", "送检单位设定", kBasic, "Tfmjczl", R::Modal, S::None, I::Business},
        {"act_xt_zzdw", "制造单位设定", kBasic, "Tfmjczl", R::Modal, S::None, I::Tools},
        {"act_xt_sjb", "被检设备信息", kBasic, "Tfmsjb", R::ModalPick0, S::None, I::Database},
        {"act_xt_ry", "人员设定", kBasic, "Tfmry", R::Modal, S::None, I::User},
        {"act_xt_znrj", "智能任务", nullptr, "Tfmznrj", R::Single, S::None, I::Run, false},
        {"act_xt_sskz", "实时控制", kCommon, nullptr, R::Modal, S::None, I::Electric},
        {"act_xt_cksc", "程控输出", kCommon, "Tfmcksc", R::Single, S::TaskOutput, I::Up},
        {"act_xt_cljc", "测量监测", kCommon, "Tfmcljc", R::Single, S::TaskMeasure, I::Chart},
        {"act_xx_jlb", "记 录 本", kCommon, "Tfmjlb", R::Single, S::None, I::Log},
        {"act_xx_bsq", "模拟变送器", kCommon, "Tfmbsq", R::Modal, S::SimTransmitter, I::Copy},
        {"act_ec_szwd", "JJG 617\n数字温度指示调节仪", kInstruments, "Tfmszwd", R::Single, S::PickerOutput, I::Temperature},
        {"act_ec_mnwd", "JJG 951\n模拟式温度指示调节仪", kInstruments, "Tfmmnwd", R::Single, S::PickerOutput, I::Temperature},
        {"act_ec_wdbsq", "JJF 1183\n温度变送器(不带传感器)", kInstruments, "Tfmwdbsq", R::Single, S::PickerBoth, I::Temperature},
        {"act_ec_gygc", "JJG 74\n工业过程测量记录仪", kInstruments, "Tfmgygc", R::Single, S::PickerOutput, I::Chart},
        {"act_ec_lljs", "JJG 1003\n流量积算仪\n(QK028专享)", kInstruments, "Tfmlljs", R::Single, S::FlowNotice, I::Flow},
        {"act_ec_rljs", "热量积算仪 \n(QK028专享)", nullptr, nullptr, R::Own, S::None, I::Steam, false, false},
        {"act_ec_yljd", "JJG 49 / JJG 52\n压力表", kInstruments, "Tfmyljd", R::Single, S::None, I::Pressure},
        {"act_er_szyljj", "JJG 875\n数字压力计", kInstruments, "Tfmszylj", R::Single, S::None, I::Pressure},
        {"act_er_ylbsq", "JJG 882\n压力变送器", kInstruments, "Tfmylbsq", R::Single, S::None, I::Pressure},
        {"act_er_ylkzq", "JJG 544\n压力控制器", kInstruments, "Tfmylkzq", R::Single, S::None, I::Pressure},
        {"act_ec_ylcgq", "JJG 860\n压力传感器 (静态)", kInstruments, "Tfmylcgq", R::Single, S::None, I::Pressure},
        {"act_ec_bzylfsq", "JJG 1107\n自动标准压力发生器", kInstruments, "Tfmbzylfsq", R::Single, S::None, I::Pressure},
        {"act_ec_qyj", "JJG 1084\n数字式气压计", kInstruments, "Tfmqyj", R::Single, S::None, I::Gas},
        {"act_ec_qtjyq", "JJF 1328\n带弹簧管压力表\n的气体减压器", kInstruments, "Tfmqtjyq", R::Single, S::None, I::Gas},
        {"act_er_khqyb", "JJG 272\n空盒气压表和空盒气压计", kInstruments, "Tfmkhqyb", R::Single, S::None, I::Gas},
        {"act_ec_jdclylb", "JJG(铁道) 193\n机车车辆专用压力表", kInstruments, "Tfmjdcylb", R::Single, S::None, I::Pressure},
        {"act_ec_pdq", "YJF 0007\n配电器", kInstruments, "Tfmpdq", R::Single, S::PickerBoth, I::Electric},
        {"act_ec_wdsz", "JJF 1664\n温度显示器－数字", kInstruments, "Tfmwdsz", R::Single, S::PickerOutput, I::Temperature},
        {"act_ec_wdmn", "JJF 1664\n温度显示器－模拟", kInstruments, "Tfmwdmn", R::Single, S::PickerOutput, I::Temperature},
        {"act_dz_ckyb", "数字温度指示调节仪", kCustom, "Tfmcusckyb", R::Single, S::PickerOutput, I::Temperature},
        {"act_dz_jly", "工业过程测量记录仪", kCustom, "Tfmcusjly", R::Single, S::PickerOutput, I::Chart},
        {"act_xt_sjjl", "数据记录仪", kAdvanced, "Tfmjly", R::Single, S::None, I::Chart},
        {"act_xt_jzrw", "校准任务", kAdvanced, "Tfmjzrw", R::Single, S::None, I::Run},
        {"act_zc_sbxx", "资产管理", kAssets, "Tfmsbxx", R::Single, S::None, I::Asset},
        {"act_zc_whjh", "维护计划", kAssets, "Tfmwhjhb", R::Single, S::None, I::Calendar},
        {"act_zc_sjjh", "送检计划", kAssets, "Tfmsjjhb", R::Single, S::None, I::Calendar},
        {"act_zc_whtj", "维护统计", kAssets, "Tfmwhtjb", R::Single, S::None, I::Report},
        {"act_zc_sjtj", "送检统计", kAssets, "Tfmsjtjb", R::Single, S::None, I::Report},
        {"act_zc_wxtj", "维修统计", kAssets, "Tfmwxtjb", R::Single, S::None, I::Report},
        {"act_jd_dd", "检定订单", kBusiness, "Tfmjddd", R::Single, S::None, I::Edit},
        {"act_jd_sk", "收款管理", kBusiness, "Tfmskd", R::Single, S::None, I::Business},
        {"act_jd_kp", "开票管理", kBusiness, "Tfmkpd", R::Single, S::None, I::Print},
        {"act_jd_sktj", "收款统计", kBusiness, "Tfmsktjb", R::Single, S::None, I::Report},
        {"act_jd_kptj", "开票统计", kBusiness, "Tfmkptjb", R::Single, S::None, I::Report},
        {"act_jd_ys", "订单执行表", kBusiness, "Tfmddzxb", R::Single, S::None, I::Report},
        {"act_jd_khxx", "客户资料", kBusiness, "Tfmkh", R::ModalPick0, S::None, I::User},
        {"act_cx_rgbd", "热工宝典", kTools, "Tfmrgbd", R::Modal, S::None, I::Help},
        {"act_cx_grzq", "密度查询", kTools, "Tfmgrzqzh", R::Modal, S::None, I::Steam},
        {"act_cx_wxjs", "物性计算", kTools, "Tfmwxjs", R::Modal, S::None, I::Steam},
        {"act_cx_wdwc", "误差查询", kTools, "Tfmwdwcjsq", R::Modal, S::None, I::Search},
        {"act_cx_ylzh", "压力转换", kTools, "Tfmylzh", R::Modal, S::None, I::Pressure},
        {"act_cx_wdzh", "温度转换", kTools, "Tfmwdzh", R::Modal, S::None, I::Temperature},
        {"act_cx_llzh", "流量转换", kTools, "Tfmlltool", R::Modal, S::None, I::Flow},
        {"act_cx_zlzh", "质量转换", kTools, "Tfmzlzh", R::Modal, S::None, I::Tools},
        {"act_cx_nlzh", "功率转换", kTools, "Tfmnlzh", R::Modal, S::None, I::Electric},
        {"act_cx_xxjs", "线性计算器", kTools, "Tfmxxcb", R::Modal, S::None, I::Calculator},
        {"act_cx_bsq", "变送器计算", kTools, "Tfmbsqzh", R::Modal, S::None, I::Calculator},
        {"act_cx_calc", "计 算 器", kTools, nullptr, R::Own, S::None, I::Calculator},
        {"act_xt_czy", "帐户管理", kSystem, "TFmyccl", R::Single, S::None, I::Key},
        {"act_xt_sj", "数据维护", kSystem, "Tfmsj", R::Modal, S::None, I::Backup},
        {"act_xt_update", "固件更新", nullptr, "Tfmautosj", R::Modal, S::None, I::Restore},
        {"act_xt_chm", "操作说明", nullptr, nullptr, R::Own, S::None, I::Help},
        {"N77Click", "通讯指令", nullptr, "Tfmtxzl", R::Modal, S::None, I::Log},
        {"act_xt_about", "关   于", kSystem, "TFmabout", R::Own, S::None, I::Home},
        {"act_xt_close", "关闭", nullptr, nullptr, R::Own, S::None, I::Cancel},
        {"act_xt_ecyb", "二次仪表", nullptr, nullptr, R::Own, S::None, I::Generic},
        {"N60Click", "最大化", nullptr, nullptr, R::Own, S::None, I::Window},
        {"N61Click", "全部关闭", nullptr, nullptr, R::Own, S::None, I::Close},
    };
    return actions;
}

// Scans from the top and returns the first row with exactly this name, case included. The pointer
// leads into the static table, so the caller must not free it.
const ModuleAction *FindModuleAction(const QString &name)
{
    for (const ModuleAction &action : ModuleActions())
        if (name == QLatin1String(action.name))
            return &action;
    return nullptr;
}

// Items name their action as plain text, so the compiler does not catch a misspelling; each name
// has to match a row of ModuleActions. Not every row has an item: act_jd_sktj, for one, has a
// navigation button but no entry here.
const std::vector<MenuGroupDef> &MainMenuGroups()
{
    // The caption of act_xt_dwxx is broken over two lines, which MenuCaption would turn into a
    // space between the words, so its item gives the text unbroken. The separator closing 窗体信息
    // divides its fixed items from the window list that follows.
    static const std::vector<MenuGroupDef> groups = {
        {"连接设备", {{"act_xt_ldsb", "设备联机"}}},
        {"基础资料", {{"act_xt_dwxx", "检定单位信息设定"}, {"act_xt_bzj"}, {nullptr}, {"N35Click"}, {nullptr},
                      {"act_xt_sjdw"}, {"act_xt_zzdw"}, {"act_xt_sjb"}, {"act_xt_ry"}}},
        {"智能软件", {{"act_xt_znrj"}, {nullptr}, {"act_xt_sskz"}, {"act_xt_cksc"}, {"act_xt_cljc"},
                      {"act_xx_jlb"}, {"act_xx_bsq"}}},
        {"二次仪表", {{"act_ec_szwd"}, {"act_ec_mnwd"}, {"act_ec_wdbsq"}, {"act_ec_gygc"}, {nullptr},
                      {"act_ec_lljs"}, {nullptr}, {"act_ec_yljd"}, {"act_er_szyljj"}, {"act_er_ylbsq"},
                      {"act_er_ylkzq"}, {"act_ec_ylcgq"}, {"act_ec_bzylfsq"}, {"act_ec_qyj"}, {"act_ec_qtjyq"},
                      {"act_er_khqyb"}, {"act_ec_jdclylb"}, {nullptr}, {"act_ec_pdq"}, {"act_ec_wdsz"},
                      {"act_ec_wdmn"}}},
        {"定制类", {{"act_dz_ckyb"}, {"act_dz_jly"}}},
        {"高级任务", {{"act_xt_sjjl"}, {"act_xt_jzrw"}}},
        {"设备资产", {{"act_zc_sbxx"}, {nullptr}, {"act_zc_whjh"}, {"act_zc_sjjh"}, {nullptr}, {"act_zc_whtj"},
                      {"act_zc_sjtj"}, {"act_zc_wxtj"}}},
        {"检定管理", {{"act_jd_dd"}, {"act_jd_sk"}, {"act_jd_kp"}}},
        {"常用工具", {{"act_cx_rgbd"}, {"act_cx_grzq"}, {"act_cx_wxjs"}, {"act_cx_wdwc"}, {nullptr},
                      {"act_cx_ylzh"}, {"act_cx_wdzh"}, {"act_cx_llzh"}, {"act_cx_zlzh"}, {"act_cx_nlzh"},
                      {nullptr}, {"act_cx_xxjs"}, {"act_cx_bsq"}, {"act_cx_calc"}}},
        {"窗体信息", {{"N60Click"}, {"N61Click"}, {nullptr}}},
        {"系统设置", {{"act_xt_czy"}, {"act_xt_sj"}, {nullptr}, {"act_xt_chm"}, {"N77Click"}, {"act_xt_about"},
                      {nullptr}, {"act_xt_close"}}},
    };
    return groups;
}

// Position carries meaning: Tfmdh builds the reminder panels for index 0 and button pages for the
// rest, so 智能提醒 has to stay first. A title used as navTab but missing from this list would leave
// its buttons unbuilt.
QStringList NavigationTabs()
{
    return {QStringLiteral("智能提醒"), QString::fromUtf8(kBasic),       QString::fromUtf8(kCommon),
            QString::fromUtf8(kAdvanced), QString::fromUtf8(kInstruments), QString::fromUtf8(kCustom),
            QString::fromUtf8(kAssets),   QString::fromUtf8(kBusiness),    QString::fromUtf8(kTools),
            QString::fromUtf8(kSystem)};
}

QStringList NavigationActions(const QString &tab)
{
    QStringList names;
    // The null test comes first because fromUtf8 turns nullptr into a null string, which compares
    // equal to an empty one; without it an empty tab would collect the rows that have no button.
    // An unknown tab gives an empty list.
    for (const ModuleAction &action : ModuleActions())
        if (action.navTab && tab == QString::fromUtf8(action.navTab))
            names << QString::fromLatin1(action.name);
    return names;
}

QString MenuCaption(const char *caption)
{
    // simplified() also trims the ends and folds runs of blanks, so "热量积算仪 \n(QK028专享)" gets one
    // space before the bracket instead of two, and the padded "关   于" becomes "关 于".
    return QString::fromUtf8(caption).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
}

bool IsMultiModuleModel(const QString &modelCode)
{
    // Codes are compared as text, leading zero included, so "26" does not match "026". An empty
    // code counts as a model without modules.
    return modelCode == QLatin1String("026") || modelCode == QLatin1String("086") || modelCode == QLatin1String("096");
}

bool IsModularModel(const QString &modelCode)
{
    // Leaves out 096, which IsMultiModuleModel accepts. In RunPreStep that model thus gets the
    // module picker for verification windows, yet also the flow notice.
    return modelCode == QLatin1String("026") || modelCode == QLatin1String("086");
}
