#include "NameElision.h"

#include <QRegularExpression>

namespace NameElision {

QString keptEnd(const QString& name)
{
    // An extension is short and holds no separator or space; the pictures
    // of the shot follow it as " + CR3".
    static const QRegularExpression end(QStringLiteral("\\.[^./\\\\ ]{1,8}( \\+ [^ ]{1,8})*$"));
    const QRegularExpressionMatch found = end.match(name);
    // A name that is all extension (".hidden") keeps nothing apart.
    return found.hasMatch() && found.capturedStart() > 0 ? found.captured() : QString();
}

QString elided(const QFontMetrics& metrics, const QString& name, int width)
{
    if (metrics.horizontalAdvance(name) <= width) return name;
    const QString end = keptEnd(name);
    const int room = width - metrics.horizontalAdvance(end);
    // Too narrow for anything of the name before its end: cut as any text.
    if (end.isEmpty() || room < metrics.horizontalAdvance(QStringLiteral("\u2026")) * 2)
        return metrics.elidedText(name, Qt::ElideRight, width);
    return metrics.elidedText(name.chopped(end.size()), Qt::ElideRight, room) + end;
}

} // namespace NameElision
