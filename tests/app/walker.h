#pragma once
// The seeded walk over a verification editor that the class walk and the module walks share: typing
// fields and cells (numbers finer and coarser than the format, blanks, typos), picking from
// lists, 检定点设定, each computation and 获取, a layout box or count, a result typed by hand,
// 保存 obeying what it names, 修改 and 保存; after every save the record is read from the database
// and held against the module's oracle. A module walk adds its own kinds of step.
#include "derivation_checks.h"
#include "walk_steps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <memory>

// A number typed near another, finer or coarser than it is written, or a blank or a typo now and then.
inline QString nearby(QRandomGenerator &random, const QString &was)
{
    static const QStringList numbers{"0", "1", "1.6", "2.5", "4", "10", "20", "-1", "0.5", "100", "12.01", "3.998"};
    static const double offsets[] = {0, 0, 0.001, -0.002, 0.0034, 0.05, -0.3, 1.5, 0.00051};
    const int pick = int(random.bounded(20));
    if (pick == 0)
        return QString();
    if (pick == 1)
        return QStringLiteral("2O5");
    bool number = false;
    const double value = was.trimmed().toDouble(&number);
    if (!number || pick < 5)
        return numbers.at(random.bounded(int(numbers.size())));
    return QString::number(value + offsets[random.bounded(int(std::size(offsets)))], 'g', 10);
}

class Walker {
public:
    virtual ~Walker() = default;
    Walker(const QString &action, const VerificationConfig &config, const QString &setUp, const oracle::Entry &entry,
           quint32 seed, RecordingSeam &seam)
        : action_(action), config_(config), setUp_(setUp), entry_(entry), seam_(seam), random_(seed), answerer_(&random_)
        , where_(QStringLiteral("%1 %2 seed %3").arg(action, setUp).arg(seed))
    {
        written_ = writtenPlaces(config, setUp);
    }

    void run()
    {
        open();
        for (step_ = 0; step_ < walkSteps() && !QTest::currentTestFailed(); ++step_) {
            const int kind = int(random_.bounded(12 + moduleSteps()));
            if (kind >= 12)
                moduleStep(kind - 12);
            else if (kind <= 1)
                typeField(false);
            else if (kind == 2)
                pickItem();
            else if (kind <= 4)
                typeReading();
            else if (kind == 5)
                press(buttonsCaptioned(*editor_, QStringLiteral("检定点设定")));
            else if (kind <= 7)
                press(computations());
            else if (kind == 8)
                toggleLayout();
            else if (kind == 9)
                typeField(true);
            else
                save();
        }
        if (!QTest::currentTestFailed())
            editor_->reject();
        qInfo("%s: %d saves (%d figures checked), %d refused saves obeyed, %d computations", qPrintable(where_), saves_,
              checked_, refused_, computed_);
    }

protected:
    // A module's own kinds of step beside the common ones (a companion list, set-ups of its own),
    // and how a new record is made ready after the technician's first typing.
    virtual int moduleSteps() const { return 0; }
    virtual void moduleStep(int) {}
    virtual void prepareNew() {}

    QString at() const { return where_ + QStringLiteral(" step %1: ").arg(step_); }
    void trace(const QString &what) const
    {
        if (qEnvironmentVariableIsSet("QK_WALK_TRACE"))
            qInfo().noquote() << at() + what;
    }

    // A new record filled as a technician's first typing leaves it, every figure a computation
    // writes left blank; or the record saved, opened again with 修改.
    void open()
    {
        editor_ = std::make_unique<VerificationEditor>(config_);
        editor_->RecordId = id_;
        editor_->EditMode = id_ > 0 ? 1 : 0;
        editor_->show();
        typed_.clear();
        if (id_ == 0) {
            if (!setUp_.isEmpty())
                if (auto *box = qobject_cast<QComboBox *>(editor_->control(QStringLiteral("jdff"))))
                    box->setCurrentText(setUp_);
            fillAsTechnician(*editor_);
            blankPlaces(*editor_, written_.places);
            prepareNew();
            // What the fill left in a figure's place is typed by hand.
            QCoreApplication::processEvents();
            const oracle::Stored filled = workOf(*editor_);
            for (const oracle::Expected &figure : entry_.figures(filled))
                typed_.insert(placeKey(figure), {figure, textAt(filled, figure)});
            return;
        }
        // A record opened again: every figure stands as loaded while what it follows from does,
        // as the editor shows it once loaded (a load may settle a field, as a kind settles its
        // compensation mode).
        QCoreApplication::processEvents();
        const oracle::Stored stored = workOf(*editor_);
        for (const oracle::Expected &figure : entry_.figures(stored))
            typed_.insert(placeKey(figure), {figure, textAt(stored, figure)});
    }

    // The computation buttons and 获取 of the shown pages.
    QList<QPushButton *> computations() const
    {
        QList<QPushButton *> out = buttonsCaptioned(*editor_, QStringLiteral("计算"));
        out << buttonsCaptioned(*editor_, QStringLiteral("获取"));
        return out;
    }

    // A button pressed; a figure it wrote over one the walk typed is the button's from now on.
    template <typename Button>
    void press(const QList<Button *> &buttons)
    {
        if (buttons.isEmpty())
            return;
        Button *button = buttons.at(random_.bounded(int(buttons.size())));
        seam_.infos.clear();
        pressButton(button);
        QCoreApplication::processEvents();
        ++computed_;
        trace(button->text() + u' ' + seam_.infos.join(u'|'));
        forgetOverwritten();
    }

    // What typing changed in a figure's place is the walk's own, with what the oracle gave for it
    // then: the fields and cells it typed, whichever places of the record they are.
    void noteTyped(const oracle::Stored &before)
    {
        const oracle::Stored now = workOf(*editor_);
        for (const oracle::Expected &figure : entry_.figures(now))
            if (!oracle::SameFigure(textAt(before, figure), textAt(now, figure)))
                typed_.insert(placeKey(figure), {figure, textAt(now, figure)});
    }

    void forgetOverwritten()
    {
        const oracle::Stored now = workOf(*editor_);
        for (auto it = typed_.begin(); it != typed_.end();)
            it = oracle::SameFigure(textAt(now, it->place), it->text) ? std::next(it) : typed_.erase(it);
    }

    // A field of a shown page typed over: an input (a range, a limit, a format typed) or, with
    // `result`, a figure a computation writes, typed by hand (the walk's model then keeps what
    // the oracle gives for it now).
    void typeField(bool result)
    {
        QList<const EditorField *> fields;
        for (const EditorField &field : config_.fields) {
            auto *edit = qobject_cast<QLineEdit *>(editor_->control(field.column));
            if (!edit || edit->isReadOnly() || !shownOnPage(*editor_, edit) || field.column == QLatin1String("jdff"))
                continue;
            const bool isResult = field.result || written_.field(field.column);
            if (isResult != result || (field.holds == FieldHolds::Text && !result))
                continue;
            fields << &field;
        }
        if (fields.isEmpty())
            return;
        const EditorField *field = fields.at(random_.bounded(int(fields.size())));
        auto *edit = qobject_cast<QLineEdit *>(editor_->control(field->column));
        QString text = nearby(random_, edit->text());
        if (result && field->holds == FieldHolds::Text)
            text = random_.bounded(2) ? QStringLiteral("合格") : QStringLiteral("不合格");
        // Emptied, then typed: what the editor sees at each key (a text typed again as it was is
        // typed all the same).
        for (const QString &stage : {QString(), text}) {
            const oracle::Stored before = workOf(*editor_);
            typeOver(*editor_, edit, stage);
            QCoreApplication::processEvents();
            noteTyped(before);
        }
        trace(field->column + QStringLiteral(" := ") + text);
    }

    // An item of a list of a shown page: a unit, a class, a format, a category, cycles.
    void pickItem()
    {
        QList<QComboBox *> boxes;
        for (const EditorField &field : config_.fields) {
            auto *box = qobject_cast<QComboBox *>(editor_->control(field.column));
            if (box && box->count() > 1 && shownOnPage(*editor_, box) && !written_.field(field.column)
                && field.column != QLatin1String("jdff") && field.column != QLatin1String("jdjl")
                && field.column != QLatin1String("xmlx"))
                boxes << box;
        }
        pickFrom(boxes);
    }

    // An item of one of the lists picked.
    void pickFrom(const QList<QComboBox *> &boxes)
    {
        if (boxes.isEmpty())
            return;
        QComboBox *box = boxes.at(random_.bounded(int(boxes.size())));
        box->setCurrentIndex(random_.bounded(box->count()));
        QCoreApplication::processEvents();
        trace(box->objectName() + QStringLiteral(" picked ") + box->currentText());
    }

    // A reading typed into a cell of a shown grid that no computation writes.
    void typeReading()
    {
        QList<QTableWidget *> grids;
        for (QTableWidget *grid : editor_->numberGrids())
            if (shownOnPage(*editor_, grid))
                grids << grid;
        if (grids.isEmpty())
            return;
        QTableWidget *grid = grids.at(random_.bounded(int(grids.size())));
        const QList<std::pair<int, int>> cells = typableCells(*editor_, grid, written_);
        if (cells.isEmpty())
            return;
        const auto [row, column] = cells.at(random_.bounded(int(cells.size())));
        typeNear(grid, row, column);
    }

    // A cell typed over with a number near what it holds (or a blank, a typo): emptied, then
    // typed, what each stage changed in a figure's place noted as the walk's own.
    void typeNear(QTableWidget *grid, int row, int column)
    {
        const QString text = nearby(random_, GridText(grid, row, column));
        for (const QString &stage : {QString(), text}) {
            const oracle::Stored before = workOf(*editor_);
            typeCell(grid, row, column, stage);
            QCoreApplication::processEvents();
            noteTyped(before);
        }
        trace(QStringLiteral("%1(%2,%3) := ").arg(grid->objectName()).arg(row).arg(column) + text);
    }

    // A layout box ticked or a count stepped on a shown test page (a second loop, a layout).
    void toggleLayout()
    {
        QList<QWidget *> boxes;
        for (int page = 1; page < editor_->pages()->count() - 1; ++page) {
            QWidget *widget = editor_->pages()->widget(page);
            for (QCheckBox *box : widget->findChildren<QCheckBox *>())
                if (shownOnPage(*editor_, box))
                    boxes << box;
            for (QSpinBox *spin : widget->findChildren<QSpinBox *>())
                if (shownOnPage(*editor_, spin))
                    boxes << spin;
        }
        if (boxes.isEmpty())
            return;
        QWidget *box = boxes.at(random_.bounded(int(boxes.size())));
        if (auto *check = qobject_cast<QCheckBox *>(box))
            check->click();
        else if (auto *spin = qobject_cast<QSpinBox *>(box))
            spin->setValue(spin->value() < spin->maximum() ? spin->value() + 1 : spin->minimum());
        QCoreApplication::processEvents();
        trace(box->objectName() + QStringLiteral(" toggled"));
    }

    // 保存, obeying what each refusal names until it goes through.
    void save()
    {
        QString failure;
        const bool stored = saveObeying(
            *editor_, seam_, answerer_,
            [this](const std::function<void()> &correct) {
                const oracle::Stored before = workOf(*editor_);
                correct();
                noteTyped(before);
            },
            [this] { forgetOverwritten(); }, &refused_, &failure);
        QVERIFY2(stored, qPrintable(at() + failure));
        saved();
    }

    // The record as the database holds it, against the oracle; then 修改, and now and then 保存
    // right away.
    void saved()
    {
        ++saves_;
        if (id_ == 0)
            id_ = newestRecord();
        trace(QStringLiteral("saved as %1").arg(id_));
        const oracle::Stored stored = oracle::ReadStored(id_, entry_.tables);
        QStringList wrong;
        for (const oracle::Expected &figure : entry_.figures(stored)) {
            ++checked_;
            const QString text = textAt(stored, figure);
            if (oracle::SameFigure(text, figure.value) || (figure.blankStands && text.trimmed().isEmpty()))
                continue;
            // Typed by hand (or loaded), and what it follows from as it was then.
            const auto typed = typed_.constFind(placeKey(figure));
            if (typed != typed_.constEnd() && oracle::SameFigure(text, typed->text) && typed->place.value == figure.value)
                continue;
            wrong << placeKey(figure) + QStringLiteral(": stored “") + text + QStringLiteral("”, the stored inputs give “")
                         + figure.value + u'”';
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(at() + QStringLiteral("saved figures the stored inputs do not give:\n")
                                             + wrong.join(u'\n')));
        open();
        if (random_.bounded(4) == 0)
            save();
    }

    const QString action_;
    const VerificationConfig config_;
    const QString setUp_;
    const oracle::Entry entry_;
    RecordingSeam &seam_;
    QRandomGenerator random_;
    DialogAnswerer answerer_;
    const QString where_;
    WrittenPlaces written_;
    std::unique_ptr<VerificationEditor> editor_;
    // By place: the text the walk typed (or the record was loaded with) and what the oracle gave then.
    struct Typed {
        oracle::Expected place; // where, and the oracle's value then
        QString text;
    };
    QHash<QString, Typed> typed_;
    int id_ = 0, step_ = 0, saves_ = 0, checked_ = 0, refused_ = 0, computed_ = 0;
};

