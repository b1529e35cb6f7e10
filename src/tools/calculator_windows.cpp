/*
 * Builds two calculator dialogs that read text fields, hand the values to calculation functions
 * and show either the result or the returned message. Tfmxxcb looks up a value between four table
 * entries when its button is pressed. Tfmbsqzh converts between a transmitter's input and output
 * as the user types, in whichever direction the last entered field sets. No arithmetic on the
 * values is done here; the dialogs only gather and order them.
 */
#include "calculator_windows.h"

#include "publicfun.h"
#include "tool_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Tfmxxcb::Tfmxxcb(QWidget *parent)
    : QDialog(parent)
{
    QVBoxLayout *layout = SetupToolDialog(this, QStringLiteral("fmxxcb"), QStringLiteral("线性查表计算器"));
    auto *body = new QHBoxLayout;
    auto *grid = new QGridLayout;
    // The object name given here is the only handle on most of these fields: InterpolateTable
    // finds them by it, so a renamed field must be renamed there too.
    const auto add = [&](const char *name, int row, int column) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setFixedWidth(80);
        grid->addWidget(e, row, column);
        return e;
    };
    // y across the top, x down the left side, the table in between.
    grid->addWidget(new QLabel(QStringLiteral("Y →"), this), 0, 1);
    add("ey1", 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("y="), this), 0, 3);
    add("ey", 0, 4);
    add("ey2", 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("X ↓"), this), 1, 0);
    add("ex1", 1, 1);
    // The four table values sit at the crossings of the outer coordinates: e1 at x1 and y1, e2 at
    // x1 and y2, e3 at x2 and y1, e4 at x2 and y2. Swapping two of them in the grid would mislabel
    // the input.
    add("e1", 1, 2);
    add("e2", 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("x="), this), 2, 0);
    add("ex", 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("结果"), this), 2, 3);
    result_ = add("e5", 2, 4);
    result_->setReadOnly(true);
    add("ex2", 3, 1);
    add("e3", 3, 2);
    add("e4", 3, 5);
    body->addLayout(grid);
    auto *note = new QLabel(QStringLiteral("如图为蒸汽随压力和温度变化的线性表\n我们查0.43Mpa，205℃时候的蒸汽密度。\n"
                                           "x上下分别输入0.4，0.5\ny左右分别输入200，220\nx＝0.43，y＝205\n点“计算 ” 就能出现结果"),
                            this);
    body->addWidget(note);
    layout->addLayout(body);
    auto *row = new QHBoxLayout;
    auto *compute = new QPushButton(QStringLiteral("计算"), this);
    compute->setObjectName(QStringLiteral("btCompute"));
    connect(compute, &QPushButton::clicked, this, &Tfmxxcb::InterpolateTable);
    row->addStretch();
    row->addWidget(compute);
    layout->addLayout(row);
    AddCloseButton(this, layout, QStringLiteral("关闭"));
}

// Gives null for an unknown name, and the callers use the result unchecked, so a name must match
// one set in the constructor.
QLineEdit *Tfmxxcb::edit(const char *name)
{
    return findChild<QLineEdit *>(QLatin1String(name));
}

// Passes the texts on as typed, leaving it to the calculation to read them and to word a refusal.
// The leading :: selects the free function, as the plain name would find this method. After a
// refusal the previous result stays on display.
void Tfmxxcb::InterpolateTable()
{
    LinearTableInput in;
    in.y1 = edit("ey1")->text();
    in.y2 = edit("ey2")->text();
    in.x1 = edit("ex1")->text();
    in.x2 = edit("ex2")->text();
    in.e1 = edit("e1")->text();
    in.e2 = edit("e2")->text();
    in.e3 = edit("e3")->text();
    in.e4 = edit("e4")->text();
    in.x = edit("ex")->text();
    in.y = edit("ey")->text();
    const LinearTableResult r = ::InterpolateTable(in);
    if (!r.message.isEmpty()) {
        ShowInfo(r.message);
        return;
    }
    result_->setText(r.text);
}

Tfmbsqzh::Tfmbsqzh(QWidget *parent)
    : QDialog(parent)
{
    QVBoxLayout *layout = SetupToolDialog(this, QStringLiteral("fmbsqzh"), QStringLiteral("变送器计算"),
                                          QStringLiteral("变送器计算（线性）"));
    // Indexes 0 and 1 are the input's upper and lower limit, 2 and 3 the output's, 4 the input
    // value and 5 the output value; the object names count from 1.
    for (int i = 0; i < 6; ++i) {
        e_[i] = new NumericEdit(QStringLiteral("0.0000"), this);
        e_[i]->setObjectName(QStringLiteral("e%1").arg(i + 1));
    }
    const auto group = [&](const QString &title, const QString &first, NumericEdit *a, const QString &second, NumericEdit *b) {
        auto *box = new QGroupBox(title, this);
        auto *g = new QGridLayout(box);
        g->addWidget(new QLabel(first, box), 0, 0);
        g->addWidget(a, 0, 1);
        g->addWidget(new QLabel(second, box), 1, 0);
        g->addWidget(b, 1, 1);
        layout->addWidget(box);
    };
    group(QStringLiteral("变送器输入（单位忽略）"), QStringLiteral("上限"), e_[0], QStringLiteral("下限"), e_[1]);
    group(QStringLiteral("变送器输出（单位忽略）"), QStringLiteral("上限"), e_[2], QStringLiteral("下限"), e_[3]);
    group(QStringLiteral("请键入其中一个值，自动计算"), QStringLiteral("输入值"), e_[4], QStringLiteral("输出值"), e_[5]);
    auto *laws = new QGroupBox(QStringLiteral("转化方式"), this);
    auto *lawRow = new QHBoxLayout(laws);
    linear_ = new QRadioButton(QStringLiteral("线性"), laws);
    square_ = new QRadioButton(QStringLiteral("平方"), laws);
    root_ = new QRadioButton(QStringLiteral("开方"), laws);
    linear_->setChecked(true);
    for (QRadioButton *b : {linear_, square_, root_})
        lawRow->addWidget(b);
    layout->addWidget(laws);
    // Source 1 is the input value (index 4) and source 2 the output value (index 5). A computed
    // result changes the text of the other field too; the check against active_ keeps that change
    // from starting a conversion back. Limits and law are read at each conversion, so a change to
    // them shows with the next edit of a value.
    for (int source : {1, 2}) {
        NumericEdit *e = e_[3 + source];
        connect(e, &NumericEdit::entered, this, [this, source] { active_ = source; });
        connect(e, &QLineEdit::textChanged, this, [this, source] {
            if (active_ == source)
                ConvertTransmitter(source);
        });
    }
    AddCloseButton(this, layout, QStringLiteral("关闭"));
}

// The buttons share a parent and so exclude one another; linear is checked at the start and is
// also what remains when neither other button is set.
TransmitterLaw Tfmbsqzh::law() const
{
    if (square_->isChecked())
        return TransmitterLaw::Square;
    if (root_->isChecked())
        return TransmitterLaw::SquareRoot;
    return TransmitterLaw::Linear;
}

void Tfmbsqzh::ConvertTransmitter(int source)
{
    double limits[4], value = 0;
    // An unreadable limit ends the conversion without a message, since this runs at each keystroke
    // and half-filled fields are normal.
    for (int i = 0; i < 4; ++i)
        if (!e_[i]->readValue(&limits[i]))
            return;
    if (!e_[3 + source]->readValue(&value))
        return; // a partial entry ("-") computes nothing
    // Each span runs from its "下限" to its "上限", as the labels say; a reverse-acting output
    // is typed with 下限 20 and 上限 4.
    const TransmitterRange range{limits[1], limits[0], limits[3], limits[2]};
    const TransmitterResult r = source == 1 ? OutputFromInput(range, law(), value) : InputFromOutput(range, law(), value);
    if (!r.message.isEmpty()) {
        ShowInfo(r.message);
        return;
    }
    // The result goes into the field that was not the source: index 5 for source 1, index 4 for
    // source 2.
    e_[source == 1 ? 5 : 4]->setValue(r.value);
}
