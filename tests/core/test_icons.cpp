// The pictures of menus, buttons and tool bars: a character drawn on a tile must be one that a
// font the program finds has, or the user sees an empty box.
#include "icons.h"
#include "test_registry.h"

#include <QFontDatabase>
#include <QImage>
#include <QRawFont>
#include <QTest>

class TestIcons : public QObject {
    Q_OBJECT
private slots:
    // Every role of the picture list, so a role added later is walked too.
    void everyCharacterHasAFont_data()
    {
        QTest::addColumn<int>("role");
        for (int role = 0; role < Tfmico::RoleCount; ++role)
        {
            const QString glyph = Tfmico::glyph(Tfmico::Role(role));
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(role).arg(glyph.isEmpty() ? QStringLiteral("shape") : glyph)))
                << role;
        }
    }
    void everyCharacterHasAFont()
    {
        QFETCH(int, role);
        const QString glyph = Tfmico::glyph(Tfmico::Role(role));
        for (const uint character : glyph.toUcs4()) {
            QStringList covering;
            for (const QString &family : QFontDatabase::families())
                if (QRawFont::fromFont(QFont(family)).supportsCharacter(character))
                    covering << family;
            QVERIFY2(!covering.isEmpty(), qPrintable(QStringLiteral("U+%1 has no font").arg(character, 4, 16, QChar('0'))));
        }
        // Whether a character or shapes, the tile carries a white drawing.
        const QImage image = Tfmico::instance()->icon(Tfmico::Role(role), 32).pixmap(32).toImage();
        int white = 0;
        for (int y = 4; y < 28; ++y)
            for (int x = 4; x < 28; ++x)
                white += qGray(image.pixel(x, y)) > 230 ? 1 : 0;
        QVERIFY2(white >= 6, qPrintable(QStringLiteral("%1 white pixels").arg(white)));
    }
};

QK_TEST(TestIcons)

#include "test_icons.moc"
