#include "ValueInName.h"

#include "files/PathTerms.h"
#include "files/UIFile.h"

#include <QStringView>

namespace ValueInName {

// A mark belongs to the letter it sits on: an accent that has no composed
// form goes on the word.
static bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// What cameras write before a file number (DCF names: capitals, digits and
// "_"; phones add "-"). Lower case is left out, so that "Anna_4" keeps Anna.
static bool isCameraCharacter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

// The character that ends just before at, or none (0) at the start.
static char32_t characterBefore(QStringView text, qsizetype at)
{
    if (at == 0) return 0;
    const QChar last = text[at - 1];
    if (last.isLowSurrogate() && at >= 2 && text[at - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[at - 2], last);
    return last.unicode();
}

// The character that starts at at, or none (0) at the end.
static char32_t characterAt(QStringView text, qsizetype at)
{
    if (at >= text.size()) return 0;
    const QChar first = text[at];
    if (first.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[at + 1]);
    return first.unicode();
}

bool holds(const QString& name, const QString& value)
{
    const QString word = value.normalized(QString::NormalizationForm_C);
    if (word.isEmpty()) return false;
    const QString composed = name.normalized(QString::NormalizationForm_C);
    const QString stem = PathTerms::baseNameWithoutExtension(composed);
    // The camera's name: its file number and what it wrote before it; none
    // where there is no number.
    const TextRange number = fileNumberIn(stem);
    qsizetype cameraStart = number.start;
    while (number.size > 0 && cameraStart > 0 && isCameraCharacter(stem[cameraStart - 1]))
        --cameraStart;
    const qsizetype cameraEnd = number.start + number.size;
    for (qsizetype at = stem.indexOf(word); at >= 0; at = stem.indexOf(word, at + 1)) {
        const qsizetype end = at + word.size();
        if (isWordCharacter(characterBefore(stem, at)) || isWordCharacter(characterAt(stem, end))) continue;
        if (at >= cameraStart && end <= cameraEnd) continue;
        return true;
    }
    return false;
}

} // namespace ValueInName
