/*
 * Holds, for each kind of calibrator, which menu actions are allowed and which are visible, and
 * keeps the current state of both. ModelMenuRowOf() maps a menu kind to a fixed row, and apply()
 * lays that row over what earlier rows left behind. Actions a row does not mention keep their
 * state until clear() forgets everything.
 */
#include "model_actions.h"

namespace {
QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromLatin1(n);
    return out;
}

// Builds the two binary rows, which differ in one action: act_xx_jlb goes to the allowed list with
// a notebook and to the disallowed list without.
ModelMenuRow binaryRow(bool notebook)
{
    ModelMenuRow row;
    row.on = names({"act_xt_sskz", "act_xt_cksc", "act_xt_cljc", "act_ec_szwd", "act_ec_pdq", "act_ec_mnwd",
                    "act_ec_wdbsq", "act_ec_gygc", "act_ec_lljs"});
    row.off = names({"act_xt_jzrw", "act_xt_sjjl"});
    (notebook ? row.on : row.off) << QStringLiteral("act_xx_jlb");
    row.shown = names({"act_xx_bsq", "act_ec_wdsz", "act_ec_wdmn", "act_ec_rljs"});
    return row;
}
} // namespace

const ModelMenuRow &ModelMenuRowOf(ModelMenu menu)
{
    // The rows are built on the first call and live until the program ends, so returning
    // references to them is fine. The braced lists are matched by position and must follow the
    // member order of ModelMenuRow.
    static const ModelMenuRow none;
    static const ModelMenuRow oldPressure{
        names({"act_xt_sskz", "act_xt_cljc", "act_xx_jlb"}),
        names({"act_xt_cksc", "act_xt_jzrw", "act_xt_sjjl", "act_ec_szwd", "act_ec_pdq", "act_ec_mnwd",
               "act_ec_wdbsq", "act_ec_gygc", "act_ec_lljs"}),
        {},
        names({"act_xx_bsq", "act_ec_wdsz", "act_ec_wdmn", "act_ec_rljs"})};
    static const ModelMenuRow multiChannel{
        names({"act_xt_sskz", "act_xt_cksc", "act_xt_cljc", "act_ec_szwd", "act_ec_mnwd", "act_ec_wdbsq",
               "act_ec_gygc"}),
        names({"act_xx_jlb", "act_xt_jzrw", "act_xt_sjjl", "act_ec_pdq", "act_ec_lljs"}),
        names({"act_ec_wdsz", "act_ec_wdmn", "act_ec_rljs"}),
        names({"act_xx_bsq"})};
    static const ModelMenuRow binary = binaryRow(true);
    static const ModelMenuRow binaryNoNotebook = binaryRow(false);
    static const ModelMenuRow singleText{
        names({"act_xt_sjjl", "act_xt_jzrw", "act_xt_sskz", "act_xt_cksc", "act_xt_cljc", "act_xx_jlb",
               "act_ec_szwd", "act_ec_mnwd", "act_ec_wdbsq", "act_ec_pdq", "act_ec_gygc", "act_ec_lljs"}),
        {},
        names({"act_xx_bsq", "act_ec_wdsz", "act_ec_wdmn", "act_ec_rljs"}),
        {}};
    static const ModelMenuRow modular{
        {},
        names({"act_xt_jzrw", "act_xt_sjjl", "act_xx_jlb", "act_xt_znrj"}),
        names({"act_xt_jzrw", "act_xt_sjjl", "act_xt_sskz", "act_xx_bsq", "act_xt_cksc", "act_xt_cljc",
               "act_xx_jlb", "act_ec_szwd", "act_ec_wdsz", "act_ec_wdmn", "act_ec_pdq", "act_ec_mnwd",
               "act_ec_wdbsq", "act_ec_gygc", "act_ec_lljs", "act_ec_rljs"}),
        names({"act_xt_znrj"})};
    switch (menu) {
    case ModelMenu::Unchanged:
        // The empty row makes apply() change nothing.
        return none;
    case ModelMenu::OldPressure:
        return oldPressure;
    case ModelMenu::MultiChannel:
        return multiChannel;
    case ModelMenu::Binary:
        return binary;
    case ModelMenu::BinaryNoNotebook:
        return binaryNoNotebook;
    case ModelMenu::SingleText:
        return singleText;
    case ModelMenu::Modular:
        return modular;
    }
    // Reached only by a value outside the enumerators, which then also changes nothing.
    return none;
}

void ModelActionRules::apply(ModelMenu menu)
{
    const ModelMenuRow &row = ModelMenuRowOf(menu);
    // Permission and visibility are separate maps, so one row can show an action and disallow it,
    // as the modular row does with act_xt_jzrw. Within each pair the later loop wins if a name is
    // in both lists.
    for (const QString &a : row.on)
        allowed_.insert(a, true);
    for (const QString &a : row.off)
        allowed_.insert(a, false);
    for (const QString &a : row.shown)
        shown_.insert(a, true);
    for (const QString &a : row.hidden)
        shown_.insert(a, false);
}

std::optional<bool> ModelActionRules::shown(const QString &action) const
{
    const auto it = shown_.constFind(action);
    // No value means that no row has set this action since the last clear(), which callers must
    // keep apart from an explicit false.
    if (it == shown_.cend())
        return std::nullopt;
    return it.value();
}

void ModelActionRules::clear()
{
    allowed_.clear();
    shown_.clear();
}
