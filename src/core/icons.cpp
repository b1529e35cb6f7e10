/*
 * Paints the shared icons at run time and keeps each finished one for reuse. A role is looked up
 * in one table that gives a colour plus either a text glyph or a shape; the painter then lays a
 * shaded tile and puts the glyph or shape on it in white. Icons are painted on first request and
 * kept in a cache common to all callers, so requests belong on the GUI thread, where QPixmap is
 * used. Number-based requests are first turned into a role and then take the same path.
 */
#include "icons.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The pictures no installed font has a character for are drawn as shapes.
enum class Shape { Glyph, Copy, Power, Printer, Key, Hourglass };

struct Drawing {
    QColor colour;
    const char *glyph; // empty for a shape
    // The default lets a table entry for a text glyph leave this field out; an entry naming
    // another shape carries an empty glyph.
    Shape shape = Shape::Glyph;
};

// Both the painter and Tfmico::glyph() read this table, so a changed character shows in both
// places. Generic and a role without an entry end in the default bullet, so a new role shows a
// grey bullet until it gets a case here.
Drawing drawingOf(Tfmico::Role role)
{
    // Colours group the roles: blue records, green actions, red removal, amber devices.
    static const QColor blue(47, 111, 186), green(46, 139, 87), red(192, 57, 43), amber(211, 132, 0),
        grey(110, 110, 120), teal(22, 137, 145), purple(125, 60, 152);
    switch (role) {
    case Tfmico::Add: return {green, "+"};
    case Tfmico::Edit: return {blue, "✎"};
    case Tfmico::Delete: return {red, "×"};
    case Tfmico::Save: return {blue, "▣"};
    case Tfmico::Search: return {teal, "⌕"};
    case Tfmico::Export: return {green, "⇪"};
    case Tfmico::Print: return {grey, "", Shape::Printer};
    case Tfmico::Close: return {red, "", Shape::Power};
    case Tfmico::Refresh: return {teal, "↻"};
    case Tfmico::Link: return {amber, "⇄"};
    case Tfmico::Device: return {amber, "◧"};
    case Tfmico::Chart: return {purple, "∿"};
    case Tfmico::Settings: return {grey, "⚙"};
    case Tfmico::User: return {blue, "☺"};
    case Tfmico::Key: return {amber, "", Shape::Key};
    case Tfmico::Calendar: return {red, "▦"};
    case Tfmico::Calculator: return {grey, "±"};
    case Tfmico::Help: return {blue, "?"};
    case Tfmico::Log: return {grey, "≡"};
    case Tfmico::Database: return {teal, "◫"};
    case Tfmico::Backup: return {green, "⤓"};
    case Tfmico::Restore: return {amber, "⤒"};
    case Tfmico::Report: return {blue, "▤"};
    case Tfmico::Temperature: return {red, "℃"};
    case Tfmico::Pressure: return {purple, "◔"};
    case Tfmico::Flow: return {teal, "≈"};
    case Tfmico::Electric: return {amber, "ϟ"};
    case Tfmico::Steam: return {grey, "♨"};
    case Tfmico::Gas: return {teal, "○"};
    case Tfmico::Tools: return {grey, "⚒"};
    case Tfmico::Asset: return {purple, "▥"};
    case Tfmico::Business: return {green, "¥"};
    case Tfmico::Wait: return {amber, "", Shape::Hourglass};
    case Tfmico::Home: return {blue, "⌂"};
    case Tfmico::Copy: return {blue, "", Shape::Copy};
    case Tfmico::Ok: return {green, "✓"};
    case Tfmico::Cancel: return {red, "✗"};
    case Tfmico::Run: return {green, "▶"};
    case Tfmico::Stop: return {red, "■"};
    case Tfmico::Up: return {teal, "▲"};
    case Tfmico::Down: return {teal, "▼"};
    case Tfmico::Window: return {grey, "❐"};
    default: return {grey, "•"};
    }
}

// A shape on the 16-unit grid of the tile, scaled by m, in white on the tile's colour.
void drawShape(QPainter &painter, Shape shape, qreal m, const QColor &colour)
{
    // Coordinates are given in sixteenths of the tile: at(8, 8) is the centre, which is pixel
    // 16,16 on a 32-pixel icon, where m is 2.
    const auto at = [m](qreal x, qreal y) { return QPointF(x * m, y * m); };
    const auto box = [m](qreal x, qreal y, qreal w, qreal h) { return QRectF(x * m, y * m, w * m, h * m); };
    // The pen width scales with m too, so outlines keep their proportion: 1.4 pixels at size 16,
    // 2.8 at size 32.
    painter.setPen(QPen(Qt::white, 1.4 * m, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    switch (shape) {
    case Shape::Copy: // two sheets, the front one over the back one
        painter.drawRoundedRect(box(3.5, 3, 7, 7.5), m, m);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box(6, 5.5, 6.5, 7.5), m, m);
        break;
    case Shape::Power: { // a ring open at the top with a bar through the opening
        QPainterPath ring;
        const QRectF round = box(3.5, 4, 9, 9);
        // Qt counts angles anticlockwise from three o'clock. Starting at 120 and sweeping 300
        // degrees ends at 420, that is 60, which leaves the gap between 60 and 120 at the top for
        // the bar. Without the move the path would begin with a line from the origin.
        ring.arcMoveTo(round, 120);
        ring.arcTo(round, 120, 300);
        painter.drawPath(ring);
        painter.drawLine(at(8, 2.8), at(8, 8));
        break;
    }
    case Shape::Printer: // the paper in, the body, the sheet out
        painter.drawRect(box(5, 3, 6, 3.5));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box(2.8, 6.5, 10.4, 5), m, m);
        // The outgoing sheet overlaps the white body, so it is filled with the tile's colour to
        // stand out from it.
        painter.setBrush(colour);
        painter.drawRect(box(5, 10, 6, 3.3));
        break;
    case Shape::Key: // the bow, the shaft and two teeth
        painter.drawEllipse(at(5.3, 8), 2.5 * m, 2.5 * m);
        painter.drawLine(at(7.8, 8), at(13.2, 8));
        painter.drawLine(at(11, 8), at(11, 10.5));
        painter.drawLine(at(13.2, 8), at(13.2, 10.2));
        break;
    case Shape::Hourglass: { // two bulbs, the sand run into the lower one
        painter.drawLine(at(4, 3), at(12, 3));
        painter.drawLine(at(4, 13), at(12, 13));
        // The point (8, 8) appears twice, so the outline pinches there into two triangles that
        // meet at the waist.
        painter.drawPolygon(QPolygonF({at(5, 3), at(11, 3), at(8, 8), at(11, 13), at(5, 13), at(8, 8)}));
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygonF({at(6, 13), at(10, 13), at(8, 10.3)}));
        break;
    }
    case Shape::Glyph:
        break;
    }
}

QPixmap draw(Tfmico::Role role, int size)
{
    const Drawing d = drawingOf(role);
    QPixmap pixmap(size, size);
    // A new QPixmap has undefined contents; the fill makes the corners outside the rounded tile
    // transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    const qreal m = size / 16.0;
    // The half-unit inset leaves room for the border, whose 0.6-unit pen reaches 0.3 units outside
    // the path. At size 32 the tile runs from 1 to 31.
    tile.addRoundedRect(QRectF(m * 0.5, m * 0.5, size - m, size - m), 3 * m, 3 * m);
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0, d.colour.lighter(135));
    fill.setColorAt(1, d.colour);
    painter.fillPath(tile, fill);
    painter.setPen(QPen(d.colour.darker(140), m * 0.6));
    painter.drawPath(tile);
    if (d.shape != Shape::Glyph) {
        drawShape(painter, d.shape, m, d.colour);
        return pixmap;
    }
    QFont font = painter.font();
    // The glyph height follows the icon size in pixels, not points, so screen resolution does not
    // change it: 11 pixels at size 16, 23 at size 32.
    font.setPixelSize(int(size * 0.72));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QString::fromUtf8(d.glyph));
    return pixmap;
}

} // namespace

// The static initialiser runs once, on the first call. The application object becomes the parent
// and deletes the holder, so call this after the application is created and do not use the pointer
// once it is gone.
Tfmico *Tfmico::instance()
{
    static Tfmico *holder = [] {
        auto *ico = new Tfmico;
        ico->setObjectName(QStringLiteral("fmico"));
        ico->setParent(QCoreApplication::instance());
        return ico;
    }();
    return holder;
}

QIcon Tfmico::icon(Role role, int size) const
{
    static QHash<quint64, QIcon> cache;
    // The role sits above the low 16 bits and the size within them, so sizes below 65536 never
    // collide with another role. Add at 16 pixels gives 1 * 65536 + 16 = 65552.
    const quint64 key = (quint64(role) << 16) | quint64(size);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QIcon(draw(role, size)));
    return *it;
}

QString Tfmico::glyph(Role role)
{
    return QString::fromUtf8(drawingOf(role).glyph);
}

QIcon Tfmico::iconAt(int index, int size) const
{
    // This number lies beyond RoleCount, so it must be tested before the range check, which would
    // turn it into Generic.
    if (index == WindowListIndex)
        return icon(Window, size);
    // Numbers are the enum's own values, so reordering Role changes the picture of stored numbers:
    // 4 gives Save, while -1 or RoleCount gives Generic.
    return icon(index > 0 && index < RoleCount ? Role(index) : Generic, size);
}
