#pragma once
// The splash window: a borderless picture in the middle of the screen, animated by a 50 ms
// timer, that closes itself after 16 ticks (about 0.8 s) and so ends its modal display.
#include <QDialog>
#include <QPointer>

class QTimer;

class Tfmfirst : public QDialog {
    Q_OBJECT
public:
    explicit Tfmfirst(QWidget *parent = nullptr);

    static constexpr int kTickMs = 50;     // one frame of the animation
    static constexpr int kTicksShown = 16; // then the splash closes
    int ticks() const { return ticks_; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Timer1Timer();

    QTimer *Timer1;
    int ticks_ = 0;
};

extern QPointer<Tfmfirst> fmfirst;
