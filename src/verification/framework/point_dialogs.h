#pragma once
// The point dialogs "检定点编辑": a verification editor writes its range into elc0, elc1 and
// elcdw, runs ComputePoints, shows the dialog modally and, after OK, reads the points of r_sub
// in row order. The operator may edit, add and delete points before "保存".
//   Tfmjlcbj   points spread evenly or at fractions, with an optional linear mapping to
//              output values (tff) and an optional deviation entry (Panel2, RzSpinEdit1);
//   Tfmwlcbj   the three points at 10 %, 50 % and 90 %;
//   Tfmyljlcbj points of a range that may straddle zero, counted per side.
#include <QDialog>
#include <QStringList>

#include <optional>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTableView;
class QToolButton;
class QVBoxLayout;

class PointDialog : public QDialog {
    Q_OBJECT
public:
    // Range lower limit, upper limit and unit (read-only edits the caller fills).
    QLineEdit *elc0 = nullptr;
    QLineEdit *elc1 = nullptr;
    QLineEdit *elcdw = nullptr;
    // The points: column 0 "bzz" (a number), column 1 "tff" (mapped output text).
    QStandardItemModel *r_sub = nullptr;

    int PointCount() const;
    double Point(int row) const;
    // Every point, in order.
    QList<double> Points() const;
    // The point as a caller reads it: the stored number in general form ("25", "0.3").
    QString PointText(int row) const;
    QString MappedText(int row) const;

    // Rebuilds r_sub; on a range or count that is not a number it says so and leaves r_sub
    // empty. True when points were proposed.
    virtual bool ComputePoints() = 0;
    // "保存": asks, then closes with OK on yes.
    void ConfirmPoints();

    QTableView *grid() const { return grid_; }
    QPushButton *computeButton() const { return compute_; }
    QPushButton *saveButton() const { return save_; }
    QPushButton *cancelButton() const { return cancel_; }

protected:
    enum Navigator { NavInsert = 1, NavDelete = 2, NavEdit = 4, NavPost = 8, NavCancel = 16 };
    PointDialog(const QString &displayMask, bool editable, int navigatorButtons, QWidget *parent);
    void setPoints(const QList<double> &points);
    // Hooks of ConfirmPoints: a check before anything is asked, and what yes applies.
    virtual bool checkBeforeConfirm() { return true; }
    virtual bool applyOnConfirm() { return true; }
    // Where a dialog adds its count entries and panels (above the grid).
    QVBoxLayout *topArea() const { return top_; }
    void setDisplayMask(const QString &mask);

private:
    void addNavigator(QVBoxLayout *layout, int buttons);
    void commitEdit();

    QTableView *grid_ = nullptr;
    QVBoxLayout *top_ = nullptr;
    QPushButton *compute_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *cancel_ = nullptr;
    class PointDelegate *delegate_ = nullptr;
};

class Tfmjlcbj : public PointDialog {
    Q_OBJECT
public:
    explicit Tfmjlcbj(QWidget *parent = nullptr);

    QSpinBox *ejdd = nullptr;             // "检定点数", 2..100
    QStringList PointFractions;           // "0.10", "0.50", ...; empty: evenly spread
    double OutputLow = 0;
    double OutputHigh = 0;
    QWidget *Panel2 = nullptr;            // the deviation entry, hidden unless a caller shows it
    QDoubleSpinBox *RzSpinEdit1 = nullptr; // "偏差"

    bool ComputePoints() override;

protected:
    bool checkBeforeConfirm() override;
    bool applyOnConfirm() override;
};

class Tfmwlcbj : public PointDialog {
    Q_OBJECT
public:
    explicit Tfmwlcbj(QWidget *parent = nullptr);
    QLineEdit *ejdd = nullptr; // always 3
    bool ComputePoints() override;
};

class Tfmyljlcbj : public PointDialog {
    Q_OBJECT
public:
    explicit Tfmyljlcbj(QWidget *parent = nullptr);

    QSpinBox *ejddf = nullptr; // "负向", 2..100
    QSpinBox *ejddz = nullptr; // "正向", 2..100
    QString PointFormat = QStringLiteral("0.00");
    int RoundMode = 0;         // 10: round up to a multiple of ten (range without a negative side)

    // Shows or hides each side's count after a change of a limit.
    void UpdateSideCounts();
    bool ComputePoints() override;
    bool negativeShown() const { return negativeShown_; }
    bool positiveShown() const { return positiveShown_; }

private:
    void applySides();
    QLabel *negativeLabel_ = nullptr;
    QLabel *positiveLabel_ = nullptr;
    bool negativeShown_ = true;
    bool positiveShown_ = true;
};

// The round trip every editor makes with the pressure point dialog, in one order: the range
// (the side counts follow its limits), the counts a side, the proposal computed before the
// dialog shows, the operator's OK.
struct SidePointRequest {
    QString lc0, lc1, lcdw;
    int negativeCount = 0;            // the side counts; 0 keeps the dialog's 7
    int positiveCount = 0;
    bool countsAfterProposal = false; // the proposal shown stays the one for 7 until "计算"
    bool positiveCountFixed = false;  // the operator cannot change the positive count
    QString format;                   // the points' format; empty keeps the dialog's "0.00"
    int roundMode = 0;                // Tfmyljlcbj::RoundMode
};
// The points confirmed, in the dialog's order; nothing when it was closed without OK.
std::optional<QList<double>> AskSidePoints(QWidget *parent, const SidePointRequest &request);
