#pragma once

#include "rename/ShootOptions.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <variant>

class QCommandLineParser;

// The options of rename that say how a shoot is handled beyond its format:
// --order, --camera-offset and --card-photos.
namespace ShootArguments {

QList<QCommandLineOption> options();

// The shoot's options as the parser found them, or why they are wrong.
std::variant<ShootOptions, QString> read(const QCommandLineParser& parser);

} // namespace ShootArguments
