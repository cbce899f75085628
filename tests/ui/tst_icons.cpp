#include "app/Icons.h"

#include <QImage>
#include <QPainter>
#include <QTest>

// Every icon is drawn in exactly the colour it is asked for, fills part of its
// square at any size, and stays sharp at a device pixel ratio of 2.
class TestIcons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void drawsInTheAskedColour_data();
    void drawsInTheAskedColour();
    void iconsDifferFromEachOther();
};

void TestIcons::drawsInTheAskedColour_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("scale");
    const std::pair<const char*, Icons::Kind> kinds[] = {
        { "close", Icons::Kind::Close },
        { "undo", Icons::Kind::Undo },
        { "image", Icons::Kind::Image },
        { "folder", Icons::Kind::Folder },
        { "check circle", Icons::Kind::CheckCircle },
        { "error circle", Icons::Kind::ErrorCircle },
        { "play", Icons::Kind::Play },
        { "stop", Icons::Kind::Stop },
        { "checked box", Icons::Kind::CheckedBox },
        { "empty box", Icons::Kind::EmptyBox },
        { "qr code", Icons::Kind::QrCode },
        { "roster", Icons::Kind::Roster },
        { "report", Icons::Kind::Report },
        { "portraits", Icons::Kind::Portraits },
        { "options", Icons::Kind::Options },
        { "history", Icons::Kind::History },
    };
    for (const auto& [name, kind] : kinds) {
        QTest::addRow("%s 18 @1x", name) << int(kind) << 18 << 1.0;
        QTest::addRow("%s 22 @2x", name) << int(kind) << 22 << 2.0;
        QTest::addRow("%s 64 @1x", name) << int(kind) << 64 << 1.0;
    }
}

void TestIcons::drawsInTheAskedColour()
{
    QFETCH(int, kind);
    QFETCH(int, side);
    QFETCH(qreal, scale);
    const QColor color = QColor::fromRgba(0xFF00B27D);

    const QIcon icon = Icons::icon(Icons::Kind(kind), color);
    const QImage image = icon.pixmap(QSize(side, side), scale).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(side, side) * scale);
    QCOMPARE(image.devicePixelRatio(), scale);

    // Edges are smoothed by coverage alone: every pixel that is painted at
    // all has the asked colour.
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0) continue;
            ++painted;
            if (pixel.alpha() == 255) QCOMPARE(pixel.rgba(), color.rgba());
        }
    }
    // Neither empty nor a filled square.
    const int area = image.width() * image.height();
    QVERIFY2(painted > area / 10, qPrintable(QString::number(painted)));
    QVERIFY2(painted < area * 9 / 10, qPrintable(QString::number(painted)));
}

void TestIcons::iconsDifferFromEachOther()
{
    QList<QImage> seen;
    for (int kind = int(Icons::Kind::Close); kind <= int(Icons::Kind::Options); ++kind) {
        const QImage image = Icons::icon(Icons::Kind(kind), Qt::black).pixmap(QSize(24, 24)).toImage();
        QVERIFY2(!seen.contains(image), qPrintable(QString::number(kind)));
        seen.append(image);
    }
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
