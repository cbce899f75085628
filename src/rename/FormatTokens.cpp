#include "FormatTokens.h"

namespace FormatTokens {

const QList<Token>& all()
{
    static const QList<Token> tokens {
        { QStringLiteral("{qr}"), QStringLiteral("QR Data"), QStringLiteral("the text of the last QR code read"),
            [](const Values& values) { return values.qr; } },
        { QStringLiteral("{file-name}"), QStringLiteral("File Name"),
            QStringLiteral("the file's name without its extension"), [](const Values& values) { return values.stem; } },
        { QStringLiteral("{file-number}"), QStringLiteral("File Number"),
            QStringLiteral("the last number in the file's name, as written"),
            [](const Values& values) { return values.fileNumberText; } },
    };
    return tokens;
}

const Token& value()
{
    return all().first();
}

QString filled(const QString& format, const Values& values)
{
    QString result = format;
    for (const Token& token : all())
        result.replace(token.text, token.fill(values));
    return result;
}

QString withoutTokens(const QString& format)
{
    QString text = format;
    for (const Token& token : all())
        text.remove(token.text);
    return text;
}

} // namespace FormatTokens
