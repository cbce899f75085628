#include "CommandOptions.h"

#include "Console.h"
#include "ExitCode.h"

#include <QCommandLineParser>

namespace CommandOptions {

QCommandLineOption help()
{
    return QCommandLineOption(QStringList { QStringLiteral("h"), QStringLiteral("help") });
}

QCommandLineOption json()
{
    return QCommandLineOption(QStringLiteral("json"));
}

int usageError(Console& console, const QString& command, const QString& why)
{
    console.error(QStringLiteral("%1: %2 (velmora-cli %1 --help tells the options)").arg(command, why));
    return ExitCode::usage;
}

std::optional<int> parse(QCommandLineParser& parser, const QStringList& arguments, const QString& command,
    const QString& usage, Console& console)
{
    if (!parser.parse(arguments)) return usageError(console, command, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        console.out(usage.chopped(1));
        return ExitCode::ok;
    }
    return std::nullopt;
}

std::optional<CodeKeyRule> codePartNamed(const QString& text)
{
    CodeKeyRule rule;
    if (text.isEmpty() || text == u"whole") return rule;
    if (text == u"first") {
        rule.part = CodeKeyRule::Part::FirstPart;
        return rule;
    }
    static const QString query = QStringLiteral("query:");
    if (text.startsWith(query) && !text.mid(query.size()).trimmed().isEmpty()) {
        rule.part = CodeKeyRule::Part::QueryParameter;
        rule.parameter = text.mid(query.size()).trimmed();
        return rule;
    }
    return std::nullopt;
}

} // namespace CommandOptions
