#pragma once
// The picture viewer Tfmtpfd ("图片浏览"): zoom by buttons and wheel, moves by steps that grow
// with the zoom, dragging with a frame, quarter turns, and opening the picture with the
// desktop's viewer on a double-click.
#include <QDialog>
#include <QImage>
#include <QRect>

class QGroupBox;
class QFrame;

// Where the picture control sits and how far it is zoomed; sizes round up to whole pixels.
struct ViewerGeometry {
    QRect design;       // W0, H0, L0, T0
    QRect now;
    double Scale = 1.0;

    void start(const QRect &bounds);
    void zoomIn(double factor);
    void zoomOut(double factor);
    void moveBy(int dx, int dy);
    // The steps of the move buttons: 30 sideways, 20 up or down, times the zoom.
    void stepLeft() { moveBy(-roundUp(30 * Scale), 0); }
    void stepRight() { moveBy(roundUp(30 * Scale), 0); }
    void stepDown() { moveBy(0, roundUp(20 * Scale)); }
    void stepUp() { moveBy(0, -roundUp(20 * Scale)); }
    void reset();
    void swapSides();
    static int roundUp(double value);
};

// The control that shows the picture stretched proportionally and centred.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setImage(const QImage &image);
    const QImage &image() const { return image_; }
    // The size the picture is drawn at inside the control.
    QSize shownSize() const;

Q_SIGNALS:
    void pressed(QPoint globalPos);
    void dragged(QPoint globalPos);
    void released(QPoint globalPos);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage image_;
    bool dragging_ = false;
};

class Tfmtpfd : public QDialog {
    Q_OBJECT
public:
    explicit Tfmtpfd(QWidget *parent = nullptr);

    // The picture and the group's caption (its file name).
    void setPicture(const QImage &picture, const QString &caption);
    double Scale() const { return geometry_.Scale; }
    const ViewerGeometry &viewerGeometry() const { return geometry_; }
    PictureBox *picture() const { return box_; }

    void zoomIn();
    void zoomOut();
    void RotateClockwise();
    void RotateCounterClockwise();
    void restoreOriginal();
    // The double-click: the picture opened with the desktop's viewer.
    void openExternally();

protected:
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void apply();
    void beginDrag(QPoint globalPos);
    void dragTo(QPoint globalPos);
    void endDrag(QPoint globalPos);

    QGroupBox *group_ = nullptr;
    QWidget *stage_ = nullptr;
    PictureBox *box_ = nullptr;
    QFrame *frame_ = nullptr;
    ViewerGeometry geometry_;
    QString caption_;
    QPoint pressAt_;
    bool started_ = false;
};
