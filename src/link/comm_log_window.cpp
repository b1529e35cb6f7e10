/*
 * Shows the shared communication log in a modal dialog and exports or clears it. RefreshLog is the
 * one place that renders: it copies the log, converts each line through commlog::ViewLine, and
 * keeps the result in shownLines_ and the line count in shownCount_. Showing the dialog, choosing
 * a view, clearing and the timer all lead there. The log belongs to someone else and may grow
 * while the dialog is open, which the timer notices by comparing counts.
 */
#include "comm_log_window.h"

#include "action_registry.h"
#include "comm_log.h"
#include "dblink.h"
#include "device_clock.h"
#include "publicfun.h"
#include "calibrator_state.h"
#include "ui_seam.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kRefreshMs = 1000; // the viewer follows the log once a second
}

// Without arguments the log and link come from dm. Both pointers may stay null when there is no
// dm, so every use checks them first.
Tfmtxzl::Tfmtxzl(QWidget *parent, QStringList *log, const TBjb *link)
    : QDialog(parent),
      log_(log ? log : (dm ? &dm->CommLog : nullptr)),
      link_(link ? link : (dm ? dm->Link : nullptr)),
      memo_(new QPlainTextEdit(this)),
      decimal_(new QRadioButton(QStringLiteral("数字"), this)),
      hex_(new QRadioButton(QStringLiteral("Hex"), this)),
      text_(new QRadioButton(QStringLiteral("常规"), this)),
      autoRefresh_(new QCheckBox(QStringLiteral("自动刷新"), this)),
      timer_(new DeviceTimer(this))
{
    setObjectName(QStringLiteral("fmtxzl"));
    setWindowTitle(QStringLiteral("通讯指令"));
    setModal(true);
    resize(760, 520);

    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setObjectName(QStringLiteral("Memo1"));

    auto *selectAll = new QToolButton(this);
    selectAll->setText(QStringLiteral("全选"));
    auto *exportButton = new QToolButton(this);
    exportButton->setText(QStringLiteral("导出"));
    exportButton->setObjectName(QStringLiteral("btnExport"));
    auto *clear = new QToolButton(this);
    clear->setText(QStringLiteral("清除"));
    clear->setObjectName(QStringLiteral("btnClear"));
    auto *close = new QPushButton(QStringLiteral("退出"), this);

    auto *views = new QButtonGroup(this);
    views->addButton(decimal_);
    views->addButton(hex_);
    views->addButton(text_);
    text_->setChecked(true);
    autoRefresh_->setChecked(true);

    auto *bar = new QHBoxLayout;
    bar->addWidget(selectAll);
    bar->addWidget(exportButton);
    bar->addWidget(clear);
    bar->addSpacing(16);
    bar->addWidget(decimal_);
    bar->addWidget(hex_);
    bar->addWidget(text_);
    bar->addSpacing(16);
    bar->addWidget(autoRefresh_);
    bar->addStretch();
    bar->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(memo_);

    connect(selectAll, &QToolButton::clicked, this, &Tfmtxzl::SelectAll);
    connect(exportButton, &QToolButton::clicked, this, &Tfmtxzl::ExportLog);
    connect(clear, &QToolButton::clicked, this, &Tfmtxzl::ClearLog);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // clicked comes once per user choice; toggled would also come from the button that loses its
    // check and render the log twice.
    for (QRadioButton *b : {decimal_, hex_, text_})
        connect(b, &QRadioButton::clicked, this, &Tfmtxzl::RefreshLog);

    timer_->setInterval(kRefreshMs);
    connect(timer_, &DeviceTimer::timeout, this, &Tfmtxzl::onTimer);
    timer_->start();
}

void Tfmtxzl::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    RefreshLog();
}

void Tfmtxzl::onTimer()
{
    // Rendering replaces the memo's whole text, which drops the reader's selection, so a tick does
    // nothing while the line count is the one last shown.
    if (autoRefresh_->isChecked() && log_ && log_->size() != shownCount_)
        RefreshLog();
}

void Tfmtxzl::RefreshLog()
{
    const QStringList lines = log_ ? *log_ : QStringList();
    commlog::View view = commlog::View::Text;
    // The view stays Text here whichever button is checked. Converting these lines would encode
    // their digits a second time: "0A" would become "30 41".
    if (link_ && link_->IsMultiChannel) {
        // The 12-channel model logs its records in hexadecimal already.
        decimal_->hide();
        hex_->hide();
        text_->setText(QStringLiteral("Hex"));
    } else if (hex_->isChecked()) {
        view = commlog::View::Hex;
    } else if (decimal_->isChecked()) {
        view = commlog::View::Decimal;
    }
    // Kept after rendering because ExportLog writes these lines, so the file has the view on
    // screen and not the raw log.
    shownLines_.clear();
    shownLines_.reserve(lines.size());
    for (const QString &line : lines)
        shownLines_ << commlog::ViewLine(line, view);
    memo_->setPlainText(shownLines_.join(QLatin1Char('\n')));
    shownCount_ = lines.size();
}

void Tfmtxzl::ClearLog()
{
    if (!ConfirmYesNo(QStringLiteral("确定要清除页面通讯指令信息吗？")))
        return;
    if (log_)
        log_->clear();
    // Empties the memo at once, also when automatic refresh is off.
    RefreshLog();
}

void Tfmtxzl::ExportLog()
{
    QString path = Ui().saveFileName(windowTitle(), QString(), QStringLiteral("*.txt"));
    if (path.isEmpty())
        return;
    // A name without an extension gets one: "log" becomes "log.txt", while "log.dat" stays.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    QSaveFile file(path);
    QByteArray text;
    for (const QString &line : std::as_const(shownLines_))
        text += line.toUtf8() + '\n';
    // The steps run in order and the first failure ends the chain. QSaveFile replaces the target
    // only in commit(), so an earlier file of that name survives a failed export.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        ShowInfo(file.errorString());
}

void Tfmtxzl::SelectAll()
{
    memo_->setFocus();
    memo_->selectAll();
}

void RegisterLinkActions()
{
    ActionRegistry::instance().add(QStringLiteral("N77Click"), [] {
        // Built anew for each opening, so the view choice and the refresh tick start from their
        // defaults.
        Tfmtxzl viewer(DialogParent());
        viewer.exec();
    });
}
