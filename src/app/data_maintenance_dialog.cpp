/*
 * Builds the window that starts a backup or a restore, and the dialog that makes the operator
 * retype four digits before a restore goes on. The first holds no maintenance logic: its buttons
 * call RunBackup and RunRestore, and it hands the latter a callback that runs the second dialog
 * and reports whether it was accepted. The code is drawn in the confirmation dialog's constructor,
 * so every request for confirmation gets a new one. setCode keeps the string that okClicked later
 * checks and draws the pictures from it, so what is shown and what is compared agree.
 */
#include "data_maintenance_dialog.h"

#include "data_maintenance.h"
#include "dialog_parts.h"
#include "icons.h"
#include "publicfun.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kDigitPictureSize = 32;
}

Tfmsj::Tfmsj(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmsj"));
    setWindowTitle(QStringLiteral("数据维护"));

    btnBackup = new QPushButton(Tfmico::instance()->icon(Tfmico::Backup, 32), QStringLiteral("备份数据库"), this);
    btnRestore = new QPushButton(Tfmico::instance()->icon(Tfmico::Restore, 32), QStringLiteral("还原数据库"), this);
    btnExit = new QPushButton(Tfmico::instance()->icon(Tfmico::Close), QStringLiteral("退出"), this);
    // Push buttons in a QDialog are auto-default, so without this the Return key could start a
    // backup or a restore.
    for (QPushButton *b : {btnBackup, btnRestore, btnExit})
        b->setAutoDefault(false);
    btnBackup->setIconSize(QSize(32, 32));
    btnRestore->setIconSize(QSize(32, 32));

    auto *grid = new QGridLayout;
    grid->addWidget(btnBackup, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("备份数据库到安全的目录或者存储器（U 盘）等"), this), 0, 1);
    grid->addWidget(btnRestore, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("因数据操作失误，需要从备份处还原到当时状态，选择还\n原后，数据会恢复到备份时的情况，慎用此功能。\n（当前数据会被覆盖）"),
                               this),
                    1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);

    connect(btnBackup, &QPushButton::clicked, this, [] { RunBackup(); });
    connect(btnRestore, &QPushButton::clicked, this, [this] {
        RunRestore([this](const QString &reason) {
            // Built on the stack for each call; exec blocks until the operator answers, and
            // closing or cancelling the dialog gives false.
            Tfmtpyz confirm(this);
            confirm.setReason(reason);
            return confirm.exec() == QDialog::Accepted;
        });
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

Tfmtpyz::Tfmtpyz(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmtpyz"));
    setWindowTitle(QStringLiteral("确保数据安全，校验码验证，防止误操作"));

    lyy = new QLabel(this);
    lyy->setObjectName(QStringLiteral("lyy"));
    lyy->setWordWrap(true);
    auto *pictures = new QHBoxLayout;
    for (QToolButton *&button : digits) {
        button = new QToolButton(this);
        button->setIconSize(QSize(kDigitPictureSize, kDigitPictureSize));
        // The tiles are only pictures; without focus they stay out of the Tab order and leave it
        // to the entry field.
        button->setFocusPolicy(Qt::NoFocus);
        pictures->addWidget(button);
    }
    pictures->addStretch();
    RzEdit1 = new QLineEdit(this);
    RzEdit1->setObjectName(QStringLiteral("RzEdit1"));
    // Wider than the four digits, which leaves room for surrounding blanks that Accepts trims.
    RzEdit1->setMaxLength(16);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("验证原因"), lyy);
    form->addRow(QStringLiteral("验证码"), pictures);
    form->addRow(QStringLiteral("请确认"), new QLabel(QStringLiteral("请输入你看到的数字"), this));
    form->addRow(QString(), RzEdit1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    AddDialogButtons(this, layout, btnOk, QStringLiteral("确定"), Tfmico::Ok, btnCancel, QStringLiteral("取消验证"));
    connect(btnOk, &QPushButton::clicked, this, &Tfmtpyz::okClicked);
    setCode(ConfirmationCode::Draw(*QRandomGenerator::global()));
}

void Tfmtpyz::setReason(const QString &reason)
{
    lyy->setText(reason);
}

void Tfmtpyz::setCode(const QString &code)
{
    Code = code;
    for (int i = 0; i < 4; ++i) {
        // A missing or non-digit character gives -1 and clears its tile: "12" shows 1 and 2 and
        // leaves the last two tiles empty.
        const int digit = i < code.size() ? code.at(i).digitValue() : -1;
        digits[i]->setIcon(digit >= 0 ? QIcon(DigitPicture(digit)) : QIcon());
    }
}

void Tfmtpyz::okClicked()
{
    // After a mistake the dialog stays open with the same code, and the wrong entry is selected so
    // that typing replaces it.
    if (!ConfirmationCode::Accepts(Code, RzEdit1->text())) {
        ShowInfo(QStringLiteral("验证码错误！"));
        RzEdit1->setFocus();
        RzEdit1->selectAll();
        return;
    }
    accept();
}

QPixmap Tfmtpyz::DigitPicture(int digit)
{
    // Each digit has its own tile colour and a slight tilt, so the code reads as pictures rather
    // than as text a screen reader or a copy would pass on.
    static const QColor tiles[10] = {{198, 40, 40},  {173, 20, 87}, {106, 27, 154}, {40, 53, 147}, {21, 101, 192},
                                     {0, 131, 143},  {46, 125, 50}, {158, 157, 36}, {239, 108, 0}, {78, 52, 46}};
    // Keeps the index inside the ten tiles: 12 is drawn as 9, -1 as 0.
    const int d = qBound(0, digit, 9);
    QPixmap picture(kDigitPictureSize, kDigitPictureSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(tiles[d]);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1.5));
    // The faint stroke depends on the digit and is drawn before the origin moves: for 3 it runs
    // from (3, 14) to (29, 23).
    p.drawLine(QPointF(3, 8 + 2 * d), QPointF(29, 26 - d));
    // With the origin in the middle, the digit turns about its own centre and the rectangle from
    // -16 to 16 covers the whole picture. Even digits lean left, odd ones right.
    p.translate(16, 16);
    p.rotate(d % 2 == 0 ? -8 : 8);
    QFont font;
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(-16, -16, 32, 32), Qt::AlignCenter, QString::number(d));
    return picture;
}
