/*
 * Puts a card sheet's options and outcome into words, and checks a layout or a paper name given
 * from outside.
 */
#include "CardSheetRequest.h"

#include <QDir>

#include <algorithm>
#include <iterator>

namespace CardSheetOptions {

bool isPerPage(int perPage)
{
    return std::find(std::begin(perPageChoices), std::end(perPageChoices), perPage) != std::end(perPageChoices);
}

QString paperName(Paper paper)
{
    return paper == Paper::Letter ? QStringLiteral("Letter") : QStringLiteral("A4");
}

std::optional<Paper> paperNamed(const QString& name)
{
    // Matched against paperName, so the two stay in step: "letter" gives Letter, "A5" gives
    // nothing. A new Paper has to join this list to be found.
    for (const Paper paper : { Paper::A4, Paper::Letter }) {
        if (name.compare(paperName(paper), Qt::CaseInsensitive) == 0) return paper;
    }
    return std::nullopt;
}

QString describe(const CardSheetResult& result, const CardSheetRequest& request)
{
    // The path goes in last, since a later arg would fill in a %1 that stands in the path itself.
    return QStringLiteral("%1 %2 on %3 %4 (%5, %6 a page): %7")
        .arg(result.cards)
        .arg(result.cards == 1 ? QStringLiteral("card") : QStringLiteral("cards"))
        .arg(result.pages)
        .arg(result.pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"))
        .arg(paperName(request.paper))
        .arg(request.perPage)
        .arg(QDir::toNativeSeparators(request.outPath));
}

} // namespace CardSheetOptions
