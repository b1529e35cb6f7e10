#pragma once
// The wait popup: a small borderless box on top of the main window that says the program is
// busy during searches, exports, uploads and computations (and before any window, the start's
// upgrade of an older database: then in the middle of the screen), with the busy cursor meanwhile.
#include <QWidget>

class QLabel;

class TFmwait : public QWidget {
    Q_OBJECT
public:
    static TFmwait *instance(); // created on first use, lives for the whole run
    static bool exists();
    static QString defaultText() { return QStringLiteral("正在对数据进行处理，请稍侯..."); }

    void showText(const QString &text);
    void hideWait();
    QString text() const;
    // How often it was hidden so far.
    int hides() const { return hides_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit TFmwait(QWidget *parent = nullptr);
    QLabel *label_;
    bool small_ = false;
    bool cursorSet_ = false;
    int hides_ = 0;
};

// Keeps the wait popup out of the way of a modal box while it lives: the popup stays on top of
// every window, so a box opened under it could not be clicked. The popup comes back when the box
// is closed, unless it was hidden meanwhile (the work it stood for is over).
class WaitPopupAside {
public:
    WaitPopupAside();
    ~WaitPopupAside();
    WaitPopupAside(const WaitPopupAside &) = delete;
    WaitPopupAside &operator=(const WaitPopupAside &) = delete;

private:
    bool aside_ = false;
    QString text_;
    int hides_ = 0;
};
