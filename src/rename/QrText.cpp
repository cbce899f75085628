#include "QrText.h"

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

static bool isUnsafeInName(char16_t c)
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

QString cleaned(const QString& value)
{
    if (value == u"." || value == u"..") return QStringLiteral("_");
    QString result = value;
    for (QChar& c : result) {
        if (isUnsafeInName(c.unicode())) c = u'_';
    }
    return result;
}

} // namespace QrText
