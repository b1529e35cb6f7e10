#pragma once
// "通信方式设置": the transport of the main calibrator (USB-HID, serial port or network) and
// the optional auxiliary pressure device on a second serial port. Created for each use of the
// connect action; on "联机" it checks the ports, saves the choices and prepares the link
// (the network socket is opened here), then closes with OK.
#include "identify.h"

#include <QDialog>

#include <functional>

class DeviceLink;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Tfmcon : public QDialog {
    Q_OBJECT
public:
    // device: the link to prepare (the main window's); may be null before a link exists.
    explicit Tfmcon(DeviceLink *device, QWidget *parent = nullptr);

    // Shows the dialog modally; tests replace it to choose and accept without a screen.
    static std::function<int(Tfmcon &)> RunModal;
    int run();

    void FormShow();
    void ActokExecute();
    void RwifiClick();
    void RzRadioButton1Click();
    void USBClick();
    void RzCheckBox2Click();
    void RzBitBtn2Click();

    // The choices as the controls hold them.
    ConnectChoice choice() const;

    QLabel *Label4;
    QRadioButton *USB;
    QRadioButton *RzRadioButton1;
    QComboBox *RCOM;
    QRadioButton *Rwifi;
    QWidget *Panel2;
    QLabel *Label3;
    QLineEdit *eip;
    QCheckBox *RzCheckBox2;
    QWidget *Panel4;
    QCheckBox *RzCheckBox1;
    QComboBox *comylb;
    QAction *Actok;
    QPushButton *RzBitBtn1;
    QPushButton *RzBitBtn2;

private:
    void updatePanels();
    DeviceLink *device_;
};
