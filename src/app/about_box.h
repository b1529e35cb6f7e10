#pragma once
// The about box: program title, picture, version and support text; closing fades it out
// (5 of 255 opacity per 1 ms tick) before it closes.
#include <QDialog>

class QLabel;
class QTimer;

class TFmabout : public QDialog {
    Q_OBJECT
public:
    explicit TFmabout(QWidget *parent = nullptr);

    static constexpr int kFadeStep = 5;  // of 255 per tick
    static constexpr int kFadeTickMs = 1;

    QLabel *Label2; // "版本:" + the program's version

    // The button "关闭" and a click on the panels: starts the fade-out.
    void Action1Execute();

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void Timer1Timer();

    QTimer *Timer1;
    int alpha_ = 255;
};
