/*
 * Draws the login window, turns its fields into a LoginRequest and acts on what Login answers.
 * load fills the lists and the remembered account; from then on usesRememberedToken decides
 * whether the stored login stands in for a typed password. The outcome closes the dialog, sends
 * the operator back to the password field or opens the dialog for a first password, which submits
 * through a callback while it is still open. The remaining functions run the login modally and
 * register the actions that open three further windows.
 */
#include "login.h"

#include "account_window.h"
#include "accounts.h"
#include "action_registry.h"
#include "data_maintenance_dialog.h"
#include "dblink.h"
#include "dialog_parts.h"
#include "lunar.h"
#include "settings_dialog.h"
#include "ui_seam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef QK_VERSION
#define QK_VERSION "1.0.0"
#endif

namespace {
constexpr int kLoginWidth = 757;
constexpr int kLoginHeight = 481;
// Button text: dark red (Delphi colour 64), white under the mouse.
const char *const kImageButtonStyle =
    "QPushButton { color: rgb(64, 0, 0); font-weight: bold; background: rgba(255, 255, 255, 170);"
    " border: 1px solid rgba(255, 255, 255, 220); border-radius: 4px; padding: 4px 18px; }"
    "QPushButton:hover { color: white; background: rgba(30, 80, 140, 200); }";

// The version set on the application wins; QK_VERSION serves only when that is empty, and is
// itself "1.0.0" unless the build defines it.
QString programVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(QK_VERSION) : version;
}
} // namespace

Tfmlogin::Tfmlogin(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("fmlogin"));
    setFixedSize(kLoginWidth, kLoginHeight);

    RzLabel3 = new QLabel(this);
    RzLabel3->setObjectName(QStringLiteral("RzLabel3"));
    RzLabel3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RzLabel3->setStyleSheet(QStringLiteral("color: white;"));
    RzLabel3->setGeometry(20, 12, kLoginWidth - 40, 22);

    auto *panel = new QWidget(this);
    // paintEvent draws the light background for these fields at (390, 160), 340 by 270, which is
    // 10 pixels more on each side. Move or resize both together.
    panel->setGeometry(400, 170, 320, 250);
    auto *form = new QFormLayout;
    ezh = new QComboBox(panel);
    ezh->setObjectName(QStringLiteral("ezh"));
    emm = new QLineEdit(panel);
    emm->setObjectName(QStringLiteral("emm"));
    MakePasswordField(emm);
    cb1 = new QCheckBox(QStringLiteral("记住密码"), panel);
    cb1->setObjectName(QStringLiteral("cb1"));
    esrf = new QComboBox(panel);
    esrf->setObjectName(QStringLiteral("esrf"));
    form->addRow(QStringLiteral("账户"), ezh);
    form->addRow(QStringLiteral("密码"), emm);
    form->addRow(QString(), cb1);
    form->addRow(QStringLiteral("输入法"), esrf);

    hint = new QLabel(QStringLiteral("提示：“%1”首次登录时须设定密码（输入两次）。").arg(AdministratorAccount()), panel);
    hint->setObjectName(QStringLiteral("hint"));
    hint->setStyleSheet(QStringLiteral("color: gray;"));
    hint->setWordWrap(true);

    RzBitBtn1 = new QPushButton(QStringLiteral("OK"), panel);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn1->setDefault(true);
    suiImageButton1 = new QPushButton(QStringLiteral("Close"), panel);
    suiImageButton1->setObjectName(QStringLiteral("suiImageButton1"));
    suiImageButton1->setAutoDefault(false);
    for (QPushButton *button : {RzBitBtn1, suiImageButton1}) {
        button->setStyleSheet(QString::fromLatin1(kImageButtonStyle));
        button->setCursor(Qt::PointingHandCursor);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(suiImageButton1);

    auto *column = new QVBoxLayout(panel);
    column->addLayout(form);
    column->addWidget(hint);
    column->addStretch();
    column->addLayout(buttons);

    connect(RzBitBtn1, &QPushButton::clicked, this, &Tfmlogin::okClicked);
    connect(suiImageButton1, &QPushButton::clicked, this, &QDialog::reject);
    // Whether the remembered login applies depends on the account and on the password text, so a
    // change of either refreshes the placeholder.
    connect(ezh, &QComboBox::currentTextChanged, this, &Tfmlogin::updateRememberedHint);
    connect(emm, &QLineEdit::textChanged, this, &Tfmlogin::updateRememberedHint);
    for (QWidget *w : {static_cast<QWidget *>(ezh), static_cast<QWidget *>(emm), static_cast<QWidget *>(esrf)})
        w->installEventFilter(this);

    // okClicked reaches the first-password dialog only through this callable, and treats an empty
    // one like a cancelled dialog.
    askNewPassword = [this](const QString &account, const QString &typed, const FirstPasswordSubmit &submit) {
        Tfmszmm dialog(account, submit, this, typed);
        return dialog.exec() == QDialog::Accepted;
    };
    load();
    // Placed before it shows, so that its frameless window is created where it stands: the
    // first password's dialog and the lists' drop-downs then open over it.
    CentreOver(this, parent);
}

QString Tfmlogin::VersionLine(const QDate &today)
{
    return QStringLiteral("版本：") + programVersion() + QStringLiteral("   ") + LunarDateText(today);
}

void Tfmlogin::load()
{
    RzLabel3->setText(VersionLine(QDate::currentDate()));
    esrf->addItems(InputMethodChoices(dm->RzReg.ReadString(QStringLiteral("system"), QStringLiteral("srf"))));
    ezh->addItems(AccountNames());
    // Starts on the first account, or on none when the list is empty; a remembered account that is
    // still listed replaces it below.
    ezh->setCurrentIndex(ezh->count() > 0 ? 0 : -1);

    const RememberedLogin remembered = ReadRememberedLogin();
    cb1->setChecked(remembered.checked);
    if (remembered.checked) {
        const int index = ezh->findText(remembered.account);
        if (index >= 0)
            ezh->setCurrentIndex(index);
        // Kept even when the account is no longer in the list. The token then stays unused,
        // because usesRememberedToken compares this name with the account selected.
        rememberedAccount_ = remembered.account;
        tokenAvailable_ = !remembered.token.isEmpty();
    }
    // A stored input method that is not among the choices leaves the list's own selection as it
    // is.
    const int ime = esrf->findText(dm->RzReg.ReadString(QStringLiteral("system"), QStringLiteral("srf")));
    if (ime >= 0)
        esrf->setCurrentIndex(ime);
    // The selection changes above fired this before the remembered account and token were set, so
    // the placeholder has to be worked out again.
    updateRememberedHint();
}

// All three conditions must hold at the moment of asking. With a token stored for one account,
// choosing another or typing a single character turns it off; going back to that account with an
// empty field turns it on again.
bool Tfmlogin::usesRememberedToken() const
{
    return tokenAvailable_ && emm->text().isEmpty() && ezh->currentText() == rememberedAccount_;
}

void Tfmlogin::updateRememberedHint()
{
    emm->setPlaceholderText(usesRememberedToken() ? QStringLiteral("已记住密码") : QString());
}

void Tfmlogin::okClicked()
{
    LoginRequest request;
    request.account = ezh->currentText();
    request.password = emm->text();
    request.remember = cb1->isChecked();
    request.inputMethod = esrf->currentText();
    request.useRememberedToken = usesRememberedToken();

    switch (Login(request)) {
    case LoginOutcome::LoggedIn:
        accept();
        return;
    case LoginOutcome::Refused:
        // A refused token is not tried again in this dialog: the placeholder disappears, and a
        // further attempt with an empty field is sent as an empty password.
        if (request.useRememberedToken)
            tokenAvailable_ = false;
        updateRememberedHint();
        emm->setFocus();
        emm->selectAll();
        return;
    case LoginOutcome::PasswordNotSet: {
        // Works on a copy of the request, so each try takes the password from the dialog and keeps
        // the account, the remember choice and the input method picked at the login.
        const auto submit = [request](const QString &password, const QString &repeated) {
            LoginRequest first = request;
            first.password = password;
            return SetFirstPassword(first, repeated);
        };
        // Login is not called again here, so success of SetFirstPassword has to count as being
        // logged in.
        if (askNewPassword && askNewPassword(request.account, request.password, submit))
            accept();
        return;
    }
    }
}

// With the cursor in the password field, Return alone logs in when a remembered login applies.
void Tfmlogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    emm->setFocus();
}

// Return in the account or input method list moves on to the password, and in the password field
// it submits. The key is swallowed by returning true; otherwise QDialog could press the default
// button as well and run okClicked a second time.
bool Tfmlogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == emm)
                okClicked();
            else
                emm->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Stores where inside the window the mouse went down. With the window at (100, 80) and a press at
// (130, 95) the offset is (30, 15); dragging to (230, 195) then puts the window at (200, 180).
void Tfmlogin::mousePressEvent(QMouseEvent *event)
{
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void Tfmlogin::mouseMoveEvent(QMouseEvent *event)
{
    // The dialog has no frame; it moves by dragging its background.
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - dragOffset_);
    QDialog::mouseMoveEvent(event);
}

void Tfmlogin::paintEvent(QPaintEvent *)
{
    // The background picture: a blue gradient with the program's name, drawn here so it scales
    // crisply and needs no file.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, width(), height());
    sky.setColorAt(0.0, QColor(12, 44, 92));
    sky.setColorAt(0.55, QColor(22, 92, 150));
    sky.setColorAt(1.0, QColor(18, 130, 160));
    p.fillRect(rect(), sky);

    p.setPen(Qt::NoPen);
    // Five overlapping circles climb to the right while they shrink and grow more opaque: the
    // radius goes from 260 to 100, the alpha from 14 to 38.
    for (int i = 0; i < 5; ++i) {
        p.setBrush(QColor(255, 255, 255, 14 + 6 * i));
        p.drawEllipse(QPointF(120 + 40 * i, 420 - 25 * i), 260 - 40 * i, 260 - 40 * i);
    }
    // A dial face: the calibrator's world.
    const QPointF centre(190, 250);
    p.setPen(QPen(QColor(255, 255, 255, 160), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 90, 90);
    // Eleven ticks, 27 degrees apart, span -135 to 135 degrees from the top. Ticks 0, 5 and 10 are
    // 16 long, the others 8. Saving and restoring the painter keeps one tick's rotation from
    // adding to the next.
    for (int tick = 0; tick <= 10; ++tick) {
        p.save();
        p.translate(centre);
        p.rotate(-135 + 27 * tick);
        p.drawLine(QPointF(0, -80), QPointF(0, tick % 5 == 0 ? -64 : -72));
        p.restore();
    }
    p.setPen(QPen(QColor(255, 200, 80), 4, Qt::SolidLine, Qt::RoundCap));
    // Points 45 degrees right of the top, between ticks 6 (27 degrees) and 7 (54 degrees).
    p.drawLine(centre, centre + QPointF(48, -48));
    p.setBrush(QColor(255, 200, 80));
    p.drawEllipse(centre, 6, 6);

    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(26);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(380, 60, 360, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("智能管理软件"));
    QFont sub = font();
    sub.setPointSize(11);
    p.setFont(sub);
    p.setPen(QColor(220, 235, 250));
    p.drawText(QRect(382, 110, 360, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("多功能过程校验仪 · 检定与校准管理"));

    // The panel behind the fields.
    QPainterPath panel;
    panel.addRoundedRect(QRectF(390, 160, 340, 270), 10, 10);
    p.fillPath(panel, QColor(255, 255, 255, 225));
}

// A password already typed at the login fills the first field and the focus goes to the second, so
// only the repeat is left to enter. With nothing typed, both fields start empty and the first has
// the focus.
Tfmszmm::Tfmszmm(const QString &account, Tfmlogin::FirstPasswordSubmit submit, QWidget *parent, const QString &typed)
    : QDialog(parent)
    , submit_(std::move(submit))
{
    setObjectName(QStringLiteral("fmszmm"));
    setWindowTitle(QStringLiteral("设置密码"));
    auto *layout = new QVBoxLayout(this);
    const QString ask = typed.isEmpty()
                            ? QStringLiteral("账户“%1”尚未设置密码，请输入新密码两次：")
                            : QStringLiteral("账户“%1”尚未设置密码，刚才输入的密码将作为新密码，请再输入一次确认：");
    layout->addWidget(new QLabel(ask.arg(account), this));
    auto *form = new QFormLayout;
    first = new QLineEdit(this);
    second = new QLineEdit(this);
    MakePasswordField(first);
    MakePasswordField(second);
    form->addRow(QStringLiteral("新密码"), first);
    form->addRow(QStringLiteral("确认密码"), second);
    layout->addLayout(form);
    first->setText(typed);
    (typed.isEmpty() ? first : second)->setFocus();
    auto *box = new QDialogButtonBox(this);
    okButton = box->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    box->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // The dialog closes only when the submit callback reports success. A refusal leaves it open
    // with both entries in place for another try, and an empty callback never accepts.
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        if (submit_ && submit_(first->text(), second->text()))
            accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    // Over the login, from where the login stands.
    CentreOver(this, parent);
}

// Blocks until the dialog ends; false means it was closed without a login.
bool ExecLoginDialog()
{
    Tfmlogin dialog(DialogParent());
    return dialog.exec() == QDialog::Accepted;
}

// The two dialogs made here live on the stack and run modally, so each trigger starts with a new
// one and nothing typed in it carries over in the widgets.
void RegisterAccountActions()
{
    ActionRegistry &registry = ActionRegistry::instance();
    registry.add(QStringLiteral("act_xt_czy"), [] { TFmyccl::Open(); });
    registry.add(QStringLiteral("act_xt_sj"), [] {
        Tfmsj dialog(DialogParent());
        dialog.exec();
    });
    registry.add(QStringLiteral("N35Click"), [] {
        TFmsrfsz dialog(DialogParent());
        dialog.exec();
    });
}
