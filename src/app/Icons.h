#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QStringView>

#include <optional>

class QPainter;

// The window's icons, drawn from vector paths so that they stay sharp at any
// size and device pixel ratio, in whatever colour the state asks for.
namespace Icons {

enum class Kind {
    Close,
    Undo,
    Image,
    Folder,
    CheckCircle,
    ErrorCircle,
    Play,
    Stop,
    CheckedBox,
    EmptyBox,
    // A small QR code: the mark of a card photo.
    QrCode,
    // A list with ticks: the roster.
    Roster,
    // A page with lines: the report.
    Report,
    // A framed head and shoulders: the portraits a yearbook takes (PSPA).
    Portraits,
    // Three sliders: the shoot's options.
    Options,
    // A clock whose rim turns back: the runs kept.
    History,
};

// The icon of a command's glyph name ("undo", "qr-code"); none for a name
// that has no icon.
std::optional<Kind> named(QStringView name);

// Paints the icon centred in rect, as large as the smaller side allows.
void paint(QPainter& painter, const QRectF& rect, Kind kind, const QColor& color);

// The same drawing as a QIcon, for item views and anything else that takes one.
QIcon icon(Kind kind, const QColor& color);

} // namespace Icons
