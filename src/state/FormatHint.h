#pragma once

#include <QString>

// What the format field says about the format before a run; empty when all is well.
namespace FormatHint {

QString of(const QString& format);

} // namespace FormatHint
