#include "CardSheetRequest.h"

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
    for (const Paper paper : { Paper::A4, Paper::Letter }) {
        if (name.compare(paperName(paper), Qt::CaseInsensitive) == 0) return paper;
    }
    return std::nullopt;
}

} // namespace CardSheetOptions
