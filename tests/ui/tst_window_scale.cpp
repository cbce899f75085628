#include "app/BarButton.h"
#include "app/BottomBar.h"
#include "app/FlatButton.h"
#include "app/MyHomePage.h"
#include "app/TopBar.h"

#include <QApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

// The first window at twice the pixel density: it fits its screen's free
// area with room to spare, and its Run button is on that screen.
class TestWindowScale : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstWindowFits();
};

void TestWindowScale::firstWindowFits()
{
    QStandardPaths::setTestModeEnabled(true);
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    MyHomePage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QRect available = page.screen()->availableGeometry();
    QVERIFY2(page.width() <= available.width() * 0.9 && page.height() <= available.height() * 0.9,
        qPrintable(QStringLiteral("%1x%2 on %3x%4")
                       .arg(page.width())
                       .arg(page.height())
                       .arg(available.width())
                       .arg(available.height())));
    QVERIFY(page.minimumWidth() <= page.width() && page.minimumHeight() <= page.height());
    QWidget* run = page.bottomBar()->runButton();
    const QRect onScreen(run->mapToGlobal(QPoint(0, 0)), run->size());
    QVERIFY(available.contains(onScreen));
    // Every button of the top bar whole, or one press away in its menu.
    const TopBar* bar = page.topBar();
    bool hidden = false;
    for (const BarButton* button : bar->buttons()) {
        hidden = hidden || !button->isVisible();
        if (!button->isVisible()) continue;
        QCOMPARE(button->width(), button->sizeHint().width());
        QVERIFY(button->geometry().right() < bar->width());
    }
    QCOMPARE(bar->moreButton()->isVisible(), hidden);
    // Shown as glyphs alone, the buttons are told apart by their glyphs.
    QList<Icons::Kind> glyphs;
    for (const BarButton* button : bar->buttons()) {
        QVERIFY2(button->glyph() && !glyphs.contains(*button->glyph()), qPrintable(button->text()));
        glyphs.append(*button->glyph());
    }
}

int main(int argc, char* argv[])
{
    // Before the application exists: the scale is read once.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    TestWindowScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_scale.moc"
