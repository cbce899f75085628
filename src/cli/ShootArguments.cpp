/*
 * Declares the options for order, camera clocks and card photos, and reads them into a
 * ShootOptions. read() stops at the first thing wrong and returns its message as the QString of
 * the variant; printing it is left to the caller. The order is read before the camera offsets
 * because they are valid with one order alone.
 */
#include "ShootArguments.h"

#include <QCommandLineParser>

namespace ShootArguments {

static const QString orderName = QStringLiteral("order");
static const QString offsetName = QStringLiteral("camera-offset");
static const QString cardPhotosName = QStringLiteral("card-photos");

QList<QCommandLineOption> options()
{
    return { QCommandLineOption(orderName, {}, QStringLiteral("ORDER")),
        QCommandLineOption(offsetName, {}, QStringLiteral("BODY=SECONDS")),
        QCommandLineOption(cardPhotosName, {}, QStringLiteral("WHAT")) };
}

// The choice the option names, the default when it is not given.
template <typename Choice>
static std::variant<Choice, QString> choice(
    const QCommandLineParser& parser, const QString& option, const QList<ShootOptions::Name<Choice>>& names)
{
    // The first entry of the list is the default, so reordering the names in ShootOptions changes
    // what a run without the option does.
    if (!parser.isSet(option)) return names.first().choice;
    const QString value = parser.value(option);
    if (const std::optional<Choice> known = ShootOptions::named(names, value)) return *known;
    return QStringLiteral("--%1 takes %2, not \u201C%3\u201D").arg(option, ShootOptions::choices(names), value);
}

std::variant<ShootOptions, QString> read(const QCommandLineParser& parser)
{
    ShootOptions shoot;
    const auto order = choice(parser, orderName, ShootOptions::orderNames());
    if (const QString* error = std::get_if<QString>(&order)) return *error;
    shoot.order = std::get<ShootOptions::Order>(order);
    const auto cardPhotos = choice(parser, cardPhotosName, ShootOptions::cardPhotosNames());
    if (const QString* error = std::get_if<QString>(&cardPhotos)) return *error;
    shoot.cardPhotos = std::get<CardPhotos>(cardPhotos);

    const QStringList offsets = parser.values(offsetName);
    // Tested on the order as resolved, so an offset is also refused when --order is left out and
    // the default is not capture time.
    if (!offsets.isEmpty() && shoot.order != ShootOptions::Order::CaptureTime)
        return QStringLiteral("--camera-offset needs --order time");
    // The option may be repeated, once for each camera body; the offsets are set in the order
    // given.
    for (const QString& offset : offsets) {
        // A model may hold "=" itself: the seconds follow the last one.
        const qsizetype split = offset.lastIndexOf(u'=');
        bool isNumber = false;
        // Without "=" split is -1, and with no body before it 0; both skip the conversion and
        // leave isNumber false. "A=B=-3600" splits at 3 into the body "A=B" and -3600 seconds.
        // "ILCE-7M4=1.5" fails in toLongLong, as does a number too large for 64 bits.
        const qint64 seconds = split > 0 ? offset.mid(split + 1).toLongLong(&isNumber) : 0;
        if (!isNumber)
            return QStringLiteral("--camera-offset takes BODY=SECONDS (a model or serial number and whole seconds, "
                                  "e.g. \u201CILCE-7M4=-3600\u201D), not \u201C%1\u201D")
                .arg(offset);
        shoot.clockOffsets.set(offset.left(split).trimmed(), seconds);
    }
    return shoot;
}

} // namespace ShootArguments
