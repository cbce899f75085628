#include "QrText.h"

#include <QTextBoundaryFinder>

namespace QrText {

static bool isWhiteSpace(char16_t c)
{
    return (c >= 0x0009 && c <= 0x000D) || c == 0x0020 || c == 0x0085 || c == 0x00A0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000
        || c == 0xFEFF;
}

QString trimmed(const QString& answer)
{
    qsizetype start = 0;
    qsizetype end = answer.size();
    while (start < end && isWhiteSpace(answer[start].unicode()))
        ++start;
    while (end > start && isWhiteSpace(answer[end - 1].unicode()))
        --end;
    return answer.mid(start, end - start);
}

static bool isUnsafeInName(char32_t c)
{
    switch (c) {
    case u'/':
    case u'\\':
    case u':':
    case u'*':
    case u'?':
    case u'"':
    case u'<':
    case u'>':
    case u'|':
        return true;
    default:
        break;
    }
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool bidiOverride = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    return control || bidiOverride;
}

// Line and paragraph separators and the format characters (zero-width
// spaces, soft hyphens, byte order marks, joiners) show as nothing in a name.
static bool isInvisible(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

struct CodePoint
{
    char32_t value;
    qsizetype length;
};

static CodePoint codePointAt(const QString& text, qsizetype at)
{
    if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return { QChar::surrogateToUcs4(text[at], text[at + 1]), 2 };
    return { text[at].unicode(), 1 };
}

// A zero-width joiner that binds two pictographs into one emoji (a family, a
// flame heart) is part of what the emoji shows: the grapheme goes on after it.
static bool joinsEmoji(const QString& value, qsizetype at, QTextBoundaryFinder& graphemes)
{
    const qsizetype next = at + 1;
    if (value[at] != QChar(0x200D) || next >= value.size()) return false;
    graphemes.setPosition(next);
    return !graphemes.isAtBoundary() && QChar::category(codePointAt(value, next).value) == QChar::Symbol_Other;
}

QString cleaned(const QString& value)
{
    if (value == u"." || value == u"..") return QStringLiteral("_");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, value);
    QString result;
    result.reserve(value.size());
    for (qsizetype at = 0; at < value.size();) {
        const CodePoint c = codePointAt(value, at);
        if (isUnsafeInName(c.value) || (isInvisible(c.value) && !joinsEmoji(value, at, graphemes)))
            result += u'_';
        else
            result += QStringView(value).mid(at, c.length);
        at += c.length;
    }
    // A name that starts with a dot is hidden.
    if (result.startsWith(u'.')) result[0] = u'_';
    return result;
}

} // namespace QrText
