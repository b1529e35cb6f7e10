/*
 * Shows one picture in a modal dialog and lets the user zoom, move, drag and turn it. Every such
 * change goes into the dialog's ViewerGeometry first, and apply() then copies the resulting
 * rectangle to the picture control, which draws its image as large as fits inside it. The control
 * handles no moves itself: it turns mouse events into signals, which the dialog answers with a
 * drag or by opening the picture. The starting rectangle is taken at the first show, when the
 * stage's size can be read.
 */
#include "picture_viewer.h"

#include "attachments.h"
#include "publicfun.h"
#include "ui_seam.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr double kButtonZoom = 1.5; // "放大" / "缩小"
constexpr double kWheelZoom = 1.1;  // one wheel step
} // namespace

// --- geometry --------------------------------------------------------------------------------

int ViewerGeometry::roundUp(double value)
{
    return RoundToStep(true, 1, value);
}

// The design rectangle is kept apart from the current one so that reset() can come back to it
// exactly, whatever rounding the zooms have added.
void ViewerGeometry::start(const QRect &bounds)
{
    design = bounds;
    now = bounds;
    Scale = 1.0;
}

// The top left corner stays put, so the picture grows to the right and downwards. Scale takes the
// exact factor while the sides are rounded up: a side of 101 times 1.5 becomes 152, and zooming
// out again gives 102, not 101.
void ViewerGeometry::zoomIn(double factor)
{
    now.setSize(QSize(roundUp(now.width() * factor), roundUp(now.height() * factor)));
    Scale *= factor;
}

void ViewerGeometry::zoomOut(double factor)
{
    now.setSize(QSize(roundUp(now.width() / factor), roundUp(now.height() / factor)));
    Scale /= factor;
}

// Nothing limits the position, so the control can leave the visible stage; reset() brings it back.
void ViewerGeometry::moveBy(int dx, int dy)
{
    now.translate(dx, dy);
}

void ViewerGeometry::reset()
{
    now = design;
    Scale = 1.0;
}

// The design rectangle and Scale stay as they are, so a later reset() returns to the bounds from
// before the turn.
void ViewerGeometry::swapSides()
{
    now.setSize(now.size().transposed());
}

// --- picture control -------------------------------------------------------------------------

void PictureBox::setImage(const QImage &image)
{
    image_ = image;
    update();
}

QSize PictureBox::shownSize() const
{
    if (image_.isNull())
        return {};
    // As wide as the control allows at the control's height, otherwise as high as its width allows.
    const double w = width(), h = height();
    // Compares the proportions of control and image; qMax keeps a control of height 0 from
    // dividing by zero. A 400 x 300 image in a 944 x 584 control (1.62 against 1.33) is limited by
    // the height and drawn 779 x 584; in a 300 x 600 control it is limited by the width and drawn
    // 300 x 225.
    if (w / qMax(1.0, h) >= double(image_.width()) / image_.height())
        return {ViewerGeometry::roundUp(image_.width() * h / image_.height()), height()};
    return {width(), ViewerGeometry::roundUp(image_.height() * w / image_.width())};
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize shown = shownSize();
    painter.drawImage(QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown), image_);
}

// Positions are sent in global coordinates, which do not depend on where this control currently
// sits in the stage.
void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    Q_EMIT pressed(event->globalPosition().toPoint());
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging_)
        Q_EMIT dragged(event->globalPosition().toPoint());
}

// Only a release that ends a started drag is reported, so the dialog gets it after a matching
// press. The second release of a double-click is dropped here, because mouseDoubleClickEvent
// starts no drag.
void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    Q_EMIT released(event->globalPosition().toPoint());
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}

// --- viewer ----------------------------------------------------------------------------------

Tfmtpfd::Tfmtpfd(QWidget *parent)
    : QDialog(parent ? parent : DialogParent())
{
    setObjectName(QStringLiteral("fmtpfd"));
    setWindowTitle(QStringLiteral("图片放大"));
    setModal(true);
    resize(1000, 640);

    auto *bar = new QHBoxLayout;
    // Adds a button to the bar in call order; its caption also serves as the object name by which
    // it can be found.
    const auto button = [&](const QString &text, auto slot) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setObjectName(text);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
    };
    button(QStringLiteral("左转"), [this] { RotateCounterClockwise(); });
    button(QStringLiteral("右转"), [this] { RotateClockwise(); });
    bar->addSpacing(12);
    // A move changes only the geometry, so each of these handlers must call apply() to make it
    // visible. The step follows the zoom: at Scale 1.5 it is 45 pixels sideways and 30 up or down.
    button(QStringLiteral("左移"), [this] { geometry_.stepLeft(); apply(); });
    button(QStringLiteral("下移"), [this] { geometry_.stepDown(); apply(); });
    button(QStringLiteral("右移"), [this] { geometry_.stepRight(); apply(); });
    button(QStringLiteral("上移"), [this] { geometry_.stepUp(); apply(); });
    bar->addSpacing(12);
    button(QStringLiteral("放大"), [this] { zoomIn(); });
    button(QStringLiteral("缩小"), [this] { zoomOut(); });
    bar->addSpacing(12);
    button(QStringLiteral("回到原始"), [this] { restoreOriginal(); });
    bar->addWidget(new QLabel(QStringLiteral("使用鼠标进行滚动进行缩放，\n或用鼠标点住进行拖拉移动。"), this));
    bar->addStretch();
    button(QStringLiteral("退出"), [this] { reject(); });

    group_ = new QGroupBox(this);
    auto *groupLayout = new QVBoxLayout(group_);
    stage_ = new QWidget(group_);
    groupLayout->addWidget(stage_);
    // The picture control is placed by hand inside the stage: zoom and moves set its bounds.
    box_ = new PictureBox(stage_);
    box_->setObjectName(QStringLiteral("Image1"));
    frame_ = new QFrame(stage_);
    frame_->setFrameShape(QFrame::Box);
    frame_->setStyleSheet(QStringLiteral("color: #2060c0"));
    frame_->hide();

    connect(box_, &PictureBox::pressed, this, &Tfmtpfd::beginDrag);
    connect(box_, &PictureBox::dragged, this, &Tfmtpfd::dragTo);
    connect(box_, &PictureBox::released, this, &Tfmtpfd::endDrag);
    connect(box_, &PictureBox::doubleClicked, this, &Tfmtpfd::openExternally);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(group_, 1);
}

void Tfmtpfd::setPicture(const QImage &picture, const QString &caption)
{
    caption_ = caption;
    group_->setTitle(caption);
    box_->setImage(picture);
}

// Only the first show sets the bounds; showing the dialog again keeps the zoom and position. An
// empty stage counts as 960 x 600, which gives design bounds of 944 x 584 at (8, 8).
void Tfmtpfd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (started_)
        return;
    started_ = true;
    // The design bounds: the whole stage, less a margin.
    const QSize stage = stage_->size().isEmpty() ? QSize(960, 600) : stage_->size();
    geometry_.start(QRect(QPoint(8, 8), stage - QSize(16, 16)));
    apply();
}

void Tfmtpfd::apply()
{
    box_->setGeometry(geometry_.now);
}

void Tfmtpfd::zoomIn()
{
    geometry_.zoomIn(kButtonZoom);
    apply();
}

void Tfmtpfd::zoomOut()
{
    geometry_.zoomOut(kButtonZoom);
    apply();
}

void Tfmtpfd::restoreOriginal()
{
    geometry_.reset();
    apply();
}

// One event is one zoom step, however large its delta: a negative delta enlarges and a positive
// one shrinks. A purely sideways scroll has a delta of 0 here and leaves the size alone.
void Tfmtpfd::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta < 0)
        geometry_.zoomIn(kWheelZoom);
    else if (delta > 0)
        geometry_.zoomOut(kWheelZoom);
    apply();
    event->accept();
}

void Tfmtpfd::RotateClockwise()
{
    ShowWait();
    // The leading :: is needed to reach the free function, since the member of the same name hides
    // it. Image and rectangle turn together, so 944 x 584 becomes 584 x 944 and the picture keeps
    // its drawn size apart from rounding.
    box_->setImage(::RotateClockwise(box_->image()));
    geometry_.swapSides();
    apply();
    HideWait();
}

void Tfmtpfd::RotateCounterClockwise()
{
    ShowWait();
    box_->setImage(::RotateCounterClockwise(box_->image()));
    geometry_.swapSides();
    apply();
    HideWait();
}

// During a drag only the frame moves; the picture and the geometry stay put until endDrag(). The
// override cursor set here is taken off there, so the two calls must stay paired.
void Tfmtpfd::beginDrag(QPoint globalPos)
{
    pressAt_ = globalPos;
    QApplication::setOverrideCursor(Qt::ClosedHandCursor);
    frame_->setGeometry(QRect(geometry_.now.topLeft(), box_->shownSize()));
    frame_->show();
    frame_->raise();
}

void Tfmtpfd::dragTo(QPoint globalPos)
{
    // Measured from the press point and the unmoved rectangle, not from the previous mouse
    // position, so no error builds up over many move events.
    frame_->move(geometry_.now.topLeft() + (globalPos - pressAt_));
}

void Tfmtpfd::endDrag(QPoint globalPos)
{
    const QPoint offset = globalPos - pressAt_;
    geometry_.moveBy(offset.x(), offset.y());
    apply();
    frame_->hide();
    QApplication::restoreOverrideCursor();
}

void Tfmtpfd::openExternally()
{
    ShowWait();
    // The file gets the caption's name with its last suffix replaced: "a.b.jpg" becomes "a.b.png".
    // The image is saved with its turns but at its own resolution, as zooming never alters it. If
    // saving fails, nothing is opened.
    const QString path = ViewPath(ViewFolder(), QFileInfo(caption_).completeBaseName() + QStringLiteral(".png"));
    const bool written = box_->image().save(path, "PNG");
    HideWait();
    if (written)
        Ui().openDocument(path);
}
