// The shoot's options: the order a load gives the photos, and what a run does
// with the card photos.
#include "MyHomePageState.h"

#include "tools/ToolDialogs.h"

#include <QPointer>

#include <algorithm>

void MyHomePageState::_chooseShootOptions()
{
    if (!canLoad() || !_services.toolDialogs) return;
    QPointer<MyHomePageState> self(this);
    _services.toolDialogs->chooseShootOptions(
        shootOptions, cameraBodies(), [self](const std::optional<ShootOptions>& chosen) {
            if (self && chosen) self->setShootOptions(*chosen);
        });
}

void MyHomePageState::setShootOptions(const ShootOptions& options)
{
    const bool reorder = options.order != shootOptions.order
        || (options.order == FolderReader::Request::Order::CaptureTime
            && !(options.clockOffsets == shootOptions.clockOffsets));
    // A list in another order is another list: loaded again, unless a run
    // renamed its photos, whose old paths a load would no longer find. Then
    // the order holds from the next load on.
    const bool renamed
        = std::any_of(files.cbegin(), files.cend(), [](const UIFile& file) { return file.outcome.isDone(); });
    const bool reload = reorder && _listRequest && !files.isEmpty() && !renamed;
    setState([&] {
        shootOptions = options;
        if (reorder && !files.isEmpty() && !reload)
            toolNotice
                = { QStringLiteral("The new order holds from the next load: these photos have been renamed"), false };
    });
    if (preferences) preferences->setShootOptions(options);
    if (reload) _startLoad(*_listRequest);
}

// Each body by its model, or by its serial number where two bodies of one
// model took part: the names a clock offset is set by.
QStringList MyHomePageState::cameraBodies() const
{
    QList<std::pair<QString, QString>> bodies;
    for (const UIFile& file : files) {
        const std::pair<QString, QString> body { file.capture.model, file.capture.serial };
        if (!body.first.isEmpty() && !bodies.contains(body)) bodies.append(body);
    }
    QStringList names;
    for (const auto& [model, serial] : std::as_const(bodies)) {
        const auto sameModel = std::count_if(
            bodies.cbegin(), bodies.cend(), [&model](const auto& other) { return other.first == model; });
        const QString name = sameModel > 1 && !serial.isEmpty() ? serial : model;
        if (!names.contains(name)) names.append(name);
    }
    return names;
}
