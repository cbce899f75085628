#include "MyApp.h"

#include "DarkPalette.h"
#include "MyHomePage.h"
#include "engine/Preferences.h"

#include <QApplication>
#include <QLocale>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>

// The blue swatch of the light theme; shade 500 is the primary colour.
static constexpr QRgb primarySwatch[] = { 0xFFE3F2FD, 0xFFBBDEFB, 0xFF90CAF9, 0xFF64B5F6, 0xFF42A5F5, 0xFF2196F3,
    0xFF1E88E5, 0xFF1976D2, 0xFF1565C0, 0xFF0D47A1 };
static constexpr QRgb primaryColor = primarySwatch[5];

std::unique_ptr<QWidget> MyApp::build(QApplication& application) const
{
    Preferences::nameTheStore();
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    // A light theme that looks the same on every platform; the window's own
    // sections paint their colours over it.
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette palette = application.style()->standardPalette();
    palette.setColor(QPalette::Highlight, QColor::fromRgba(primaryColor));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor::fromRgba(primaryColor));
    application.setPalette(palette);
    // Tooltips open over the dark window: dark too.
    QToolTip::setPalette(DarkPalette::palette());

    auto window = std::make_unique<MyHomePage>();
    window->setWindowTitle(QStringLiteral("Velmora"));
    return window;
}
