#include "Commands.h"

#include "CommandOptions.h"
#include "Console.h"
#include "ExitCode.h"
#include "Usage.h"

#include "cards/CardSheetWriter.h"
#include "tools/OutputPath.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace Commands {

int cards(int argc, char** argv, const QStringList& arguments)
{
    // Text is laid out with the platform's fonts, which needs a GUI
    // application. On Linux, one that opens no window, so that a server
    // without a display makes sheets too (Debian's Qt always has the
    // offscreen plugin); Windows and macOS have their own without a display.
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QGuiApplication application(argc, argv);
    Console console;

    QCommandLineParser parser;
    const QCommandLineOption perPage(QStringLiteral("per-page"), {}, QStringLiteral("N"), QStringLiteral("4"));
    const QCommandLineOption page(QStringLiteral("page"), {}, QStringLiteral("A4|Letter"), QStringLiteral("A4"));
    const QCommandLineOption column(QStringLiteral("column"), {}, QStringLiteral("NAME"));
    const QCommandLineOption text(QStringLiteral("text"), {}, QStringLiteral("TEXT"));
    const QCommandLineOption force(QStringLiteral("force"));
    parser.addOptions({ perPage, page, column, text, force, CommandOptions::help() });
    const QString command = QStringLiteral("cards");
    if (const std::optional<int> exit = CommandOptions::parse(parser, arguments, command, Usage::cards(), console))
        return *exit;
    const auto usageError = [&](const QString& why) { return CommandOptions::usageError(console, command, why); };

    CardSheetRequest request;
    bool number = false;
    request.perPage = parser.value(perPage).toInt(&number);
    if (!number || !CardSheetOptions::isPerPage(request.perPage))
        return usageError(
            QStringLiteral("--per-page takes 1, 2, 4 or 8, not \u201C%1\u201D").arg(parser.value(perPage)));
    const std::optional<Paper> paper = CardSheetOptions::paperNamed(parser.value(page));
    if (!paper)
        return usageError(QStringLiteral("--page takes A4 or Letter, not \u201C%1\u201D").arg(parser.value(page)));
    request.paper = *paper;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2) return usageError(QStringLiteral("give a LIST and an OUT.pdf"));
    request.list = { positional[0], parser.value(column) };
    request.outPath = positional[1];
    request.replace = parser.isSet(force);
    request.caption = parser.value(text).trimmed();
    if (parser.isSet(text) && !parser.isSet(column))
        return usageError(QStringLiteral("--text needs --column: the column the codes hold"));
    if (!QFileInfo(request.list.path).isFile()) {
        console.error(QStringLiteral("%1: no such file").arg(QDir::toNativeSeparators(request.list.path)));
        return ExitCode::usage;
    }
    if (const QString refused = OutputPath::refusal(CardSheetWriter::targetOf(request)); !refused.isEmpty()) {
        console.error(refused);
        return ExitCode::usage;
    }
    // A list that cannot be read, or lacks the column, is the same usage
    // error as for rename's roster, said before any sheet is begun: read as
    // the sheet reads it, a roster with --text.
    QList<CardText> cards;
    if (const QString unread = CardSheetWriter::cardsOf(request, cards); !unread.isEmpty()) {
        console.error(unread);
        return ExitCode::usage;
    }

    const CardSheetResult result = CardSheetWriter::write(request);
    if (!result.ok()) {
        console.error(result.error);
        return ExitCode::failed;
    }
    if (!result.warning.isEmpty()) console.error(result.warning);
    console.out(CardSheetOptions::describe(result, request));
    return ExitCode::ok;
}

} // namespace Commands
