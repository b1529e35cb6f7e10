#include "icons.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

struct Drawing {
    QColor colour;
    const char *glyph;
};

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
    case Tfmico::Print: return {grey, "⎙"};
    case Tfmico::Close: return {red, "⏻"};
    case Tfmico::Refresh: return {teal, "↻"};
    case Tfmico::Link: return {amber, "⇄"};
    case Tfmico::Device: return {amber, "◧"};
    case Tfmico::Chart: return {purple, "∿"};
    case Tfmico::Settings: return {grey, "⚙"};
    case Tfmico::User: return {blue, "☺"};
    case Tfmico::Key: return {amber, "⚿"};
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
    case Tfmico::Wait: return {amber, "⌛"};
    case Tfmico::Home: return {blue, "⌂"};
    case Tfmico::Copy: return {blue, "⧉"};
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

QPixmap draw(Tfmico::Role role, int size)
{
    const Drawing d = drawingOf(role);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    const qreal m = size / 16.0;
    tile.addRoundedRect(QRectF(m * 0.5, m * 0.5, size - m, size - m), 3 * m, 3 * m);
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0, d.colour.lighter(135));
    fill.setColorAt(1, d.colour);
    painter.fillPath(tile, fill);
    painter.setPen(QPen(d.colour.darker(140), m * 0.6));
    painter.drawPath(tile);
    QFont font = painter.font();
    font.setPixelSize(int(size * 0.72));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QString::fromUtf8(d.glyph));
    return pixmap;
}

} // namespace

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
    const quint64 key = (quint64(role) << 16) | quint64(size);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QIcon(draw(role, size)));
    return *it;
}

QIcon Tfmico::iconAt(int index, int size) const
{
    if (index == WindowListIndex)
        return icon(Window, size);
    return icon(index > 0 && index < RoleCount ? Role(index) : Generic, size);
}
