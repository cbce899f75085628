#include "FormatHint.h"

namespace FormatHint {

QString of(const QString& format)
{
    // The run's own test: the formatter as written, case and all.
    if (!format.contains(u"{qr}"))
        return QStringLiteral("No {qr} in the format: a run will rename no file. Press QR Data to add it.");
    return {};
}

} // namespace FormatHint
