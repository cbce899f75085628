#pragma once

#include "rename/PlatformName.h"

#include <QString>

// What the format field says about the format before a run; empty when all is
// well. The format itself stays as typed: the hint only warns.
namespace FormatHint {

QString of(const QString& format, PlatformName::Platform platform = PlatformName::current());

} // namespace FormatHint
