/*
 * Lets the user choose how the calibrator is reached, and whether an auxiliary pressure device is
 * used, then hands the choice on. The constructor builds the controls and ends with FormShow,
 * which fills them from the saved settings, the port list and the HID state. From then on the
 * controls themselves hold the state: updatePanels derives from them what is visible, and choice()
 * reads them into a ConnectChoice. ActokExecute takes that choice through the port check, the
 * preparation of the link and the saving, and only then accepts the dialog.
 */
#include "connection_dialog.h"

#include "dblink.h"
#include "device_link.h"
#include "icons.h"
#include "publicfun.h"
#include "calibrator_state.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("system");
const QString kMainPortKey = QStringLiteral("comsb");
const QString kAuxPortKey = QStringLiteral("comylb");
const QString kAddressKey = QStringLiteral("eip");
const QString kDefaultPort = QStringLiteral("1");
const QString kDefaultAddress = QStringLiteral("192.168.000.000");

QLabel *note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #606060;"));
    return label;
}

QComboBox *portBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    // Pseudo-terminals and unusual devices are not listed: a path may be typed.
    box->setEditable(true);
    box->setMinimumWidth(130);
    return box;
}

// Shows the saved port when the list has it, otherwise the first entry.
void choosePort(QComboBox *box, const QString &saved)
{
    // With the entries A and B, a saved B selects index 1 and a saved name that is not listed
    // selects index 0. An empty list gives -1, which means no selection.
    const int at = box->findText(saved);
    box->setCurrentIndex(at >= 0 ? at : (box->count() > 0 ? 0 : -1));
    // With no ports listed the field starts empty, and a path can still be typed.
    if (box->count() == 0)
        box->setEditText(QString());
}
} // namespace

// A replaceable hook shared by all instances of the dialog; run() goes through it.
std::function<int(Tfmcon &)> Tfmcon::RunModal = [](Tfmcon &dialog) { return dialog.exec(); };

Tfmcon::Tfmcon(DeviceLink *device, QWidget *parent) : QDialog(parent), device_(device)
{
    setObjectName(QStringLiteral("fmcon"));
    setWindowTitle(QStringLiteral("通信方式设置"));
    auto *layout = new QVBoxLayout(this);
    // At least the designed size, and never narrower than its texts (the hints beside the
    // transports are longer in some fonts than the design allowed for).
    setMinimumSize(540, 355);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    Label4 = new QLabel(QStringLiteral("主控制设备"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    layout->addWidget(Label4);

    auto *grid = new QGridLayout;
    USB = new QRadioButton(QStringLiteral("USB  ( Hid )"), this);
    USB->setObjectName(QStringLiteral("USB"));
    // Only a starting state: FormShow, called at the end of the constructor, sets the transport
    // again.
    USB->setChecked(true);
    grid->addWidget(USB, 0, 0);
    grid->addWidget(note(QStringLiteral("适用 QK41X、QK02X 、QK086、QK096"), this), 0, 2);

    RzRadioButton1 = new QRadioButton(QStringLiteral("串口 ( RS232 )  "), this);
    RzRadioButton1->setObjectName(QStringLiteral("RzRadioButton1"));
    RCOM = portBox(QStringLiteral("RCOM"), this);
    grid->addWidget(RzRadioButton1, 1, 0);
    grid->addWidget(RCOM, 1, 1);
    grid->addWidget(note(QStringLiteral("适用 QK4XX、QK3XXX、QK41X 、QK086 、QK02X "), this), 1, 2);

    Rwifi = new QRadioButton(QStringLiteral("网络   "), this);
    Rwifi->setObjectName(QStringLiteral("Rwifi"));
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *ipRow = new QHBoxLayout(Panel2);
    ipRow->setContentsMargins(0, 0, 0, 0);
    Label3 = new QLabel(QStringLiteral("  IP"), Panel2);
    Label3->setObjectName(QStringLiteral("Label3"));
    eip = new QLineEdit(Panel2);
    eip->setObjectName(QStringLiteral("eip"));
    // Four groups of three digits with fixed dots, 15 characters in all, which is why the default
    // address is padded with zeros.
    eip->setInputMask(QStringLiteral("999.999.999.999;_"));
    eip->setMaxLength(15);
    eip->setText(kDefaultAddress);
    ipRow->addWidget(Label3);
    ipRow->addWidget(eip);
    Panel2->hide();
    grid->addWidget(Rwifi, 2, 0);
    grid->addWidget(Panel2, 2, 1);
    grid->addWidget(note(QStringLiteral("适用 QK41X(需网络支持 )"), this), 2, 2);
    layout->addLayout(grid);

    auto *transports = new QButtonGroup(this);
    transports->addButton(USB);
    transports->addButton(RzRadioButton1);
    transports->addButton(Rwifi);
    // clicked reports user actions only. A setChecked() from code does not reach these slots, so
    // such code has to call updatePanels itself, as FormShow does.
    connect(USB, &QRadioButton::clicked, this, &Tfmcon::USBClick);
    connect(RzRadioButton1, &QRadioButton::clicked, this, &Tfmcon::RzRadioButton1Click);
    connect(Rwifi, &QRadioButton::clicked, this, &Tfmcon::RwifiClick);

    layout->addSpacing(12);
    RzCheckBox2 = new QCheckBox(QStringLiteral("辅助压力设备 "), this);
    RzCheckBox2->setObjectName(QStringLiteral("RzCheckBox2"));
    RzCheckBox2->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    layout->addWidget(RzCheckBox2);
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *auxRow = new QHBoxLayout(Panel4);
    auxRow->setContentsMargins(0, 0, 0, 0);
    RzCheckBox1 = new QCheckBox(QStringLiteral("串口 ( RS232 )  "), Panel4);
    RzCheckBox1->setObjectName(QStringLiteral("RzCheckBox1"));
    RzCheckBox1->setChecked(true);
    comylb = portBox(QStringLiteral("comylb"), Panel4);
    auxRow->addWidget(RzCheckBox1);
    auxRow->addWidget(comylb);
    auxRow->addWidget(note(QStringLiteral("QK3555，与QK455系列配合双串口通讯用"), Panel4), 1);
    Panel4->hide();
    layout->addWidget(Panel4);
    connect(RzCheckBox2, &QCheckBox::clicked, this, &Tfmcon::RzCheckBox2Click);
    layout->addStretch(1);

    Actok = new QAction(QStringLiteral("连机"), this);
    Actok->setObjectName(QStringLiteral("Actok"));
    connect(Actok, &QAction::triggered, this, &Tfmcon::ActokExecute);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    RzBitBtn1 = new QPushButton(Tfmico::instance()->icon(Tfmico::Link), QStringLiteral("联机"), this);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn1->setDefault(true);
    // The button goes through the action, so the button and any other trigger of Actok run the
    // same ActokExecute.
    connect(RzBitBtn1, &QPushButton::clicked, Actok, &QAction::trigger);
    RzBitBtn2 = new QPushButton(QStringLiteral("关闭"), this);
    RzBitBtn2->setObjectName(QStringLiteral("RzBitBtn2"));
    connect(RzBitBtn2, &QPushButton::clicked, this, &Tfmcon::RzBitBtn2Click);
    buttons->addWidget(RzBitBtn1);
    buttons->addWidget(RzBitBtn2);
    layout->addLayout(buttons);

    // Must stay last, because it uses controls from every part of the layout above.
    FormShow();
}

int Tfmcon::run()
{
    // An emptied hook falls back to the normal modal loop.
    return RunModal ? RunModal(*this) : exec();
}

// Meant to run once per dialog: addItems appends, so a second call would list every port twice.
void Tfmcon::FormShow()
{
    QString mainPort = kDefaultPort;
    QString auxPort = kDefaultPort;
    // Without a data module the defaults set above and the address from the constructor remain.
    if (dm) {
        eip->setText(dm->RzReg.ReadString(kSection, kAddressKey, kDefaultAddress));
        mainPort = dm->RzReg.ReadString(kSection, kMainPortKey, kDefaultPort);
        auxPort = dm->RzReg.ReadString(kSection, kAuxPortKey, kDefaultPort);
    }
    const QStringList ports = ListSerialPorts();
    RCOM->addItems(ports);
    comylb->addItems(ports);
    // An attached HID calibrator is the likely choice.
    const bool hid = device_ && device_->link()->HidPresent;
    (hid ? USB : RzRadioButton1)->setChecked(true);
    // Has to follow addItems, since the saved name is looked up in the filled list.
    choosePort(RCOM, mainPort);
    choosePort(comylb, auxPort);
    updatePanels();
}

void Tfmcon::updatePanels()
{
    // Hiding a panel does not clear it: the address and the auxiliary port keep their values and
    // choice() still reads them.
    Panel2->setVisible(Rwifi->isChecked());
    Panel4->setVisible(RzCheckBox2->isChecked());
}

void Tfmcon::RwifiClick()
{
    updatePanels();
}

void Tfmcon::RzRadioButton1Click()
{
    updatePanels();
}

void Tfmcon::USBClick()
{
    updatePanels();
}

void Tfmcon::RzCheckBox2Click()
{
    // The inner box follows the outer one on each click. The user may clear the inner one
    // afterwards, which gives auxDevice true with auxSerial false.
    RzCheckBox1->setChecked(RzCheckBox2->isChecked());
    updatePanels();
}

void Tfmcon::RzBitBtn2Click()
{
    reject();
}

// Every field is filled whatever the transport, so a main port is present for HID and network too;
// the reader of the choice has to look at transport first. HID is the result when neither of the
// other two buttons is checked.
ConnectChoice Tfmcon::choice() const
{
    ConnectChoice c;
    c.transport = Rwifi->isChecked()            ? ConnectChoice::Transport::Network
                  : RzRadioButton1->isChecked() ? ConnectChoice::Transport::Serial
                                                : ConnectChoice::Transport::Hid;
    // The port may have been typed, so blanks around it are removed before it is compared, used or
    // saved.
    c.mainPort = RCOM->currentText().trimmed();
    c.auxDevice = RzCheckBox2->isChecked();
    c.auxSerial = RzCheckBox1->isChecked();
    c.auxPort = comylb->currentText().trimmed();
    c.address = eip->text();
    return c;
}

void Tfmcon::ActokExecute()
{
    const ConnectChoice c = choice();
    // Comes before the preparation, so a conflict leaves the link untouched and the dialog open
    // for another choice.
    if (PortsConflict(c)) {
        ShowInfo(kPortConflictMessage);
        return;
    }
    // When the preparation fails the dialog stays open and nothing is saved. With a null device
    // this step is skipped, and the choice is still saved and accepted.
    if (device_ && !PrepareConnection(*device_, c))
        return;
    if (dm) {
        QList<QPair<QString, QString>> values{{kMainPortKey, c.mainPort}, {kAuxPortKey, c.auxPort}};
        // The address is written only when the network was chosen; otherwise the saved one stays
        // as it was. Both port names are written for every transport.
        if (c.transport == ConnectChoice::Transport::Network)
            values.append({kAddressKey, c.address});
        (void)dm->RzReg.WriteValues(kSection, values);
    }
    accept();
}
