// velmora-cli: the window's engine from a shell or a script.
#include "Commands.h"
#include "Console.h"
#include "ExitCode.h"
#include "Usage.h"

#include <QString>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

int main(int argc, char** argv)
{
#ifdef Q_OS_WIN
    // Names and codes are printed as UTF-8.
    SetConsoleOutputCP(CP_UTF8);
#endif
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // What each command's parser reads: its own name first, as a program's.
    QStringList arguments { QStringLiteral("velmora-cli ") + command };
    for (int i = 2; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    if (command == u"rename") return Commands::rename(argc, argv, arguments);
    if (command == u"cards") return Commands::cards(argc, argv, arguments);
    if (command == u"undo") return Commands::undo(argc, argv, arguments);
    if (command == u"export-pspa") return Commands::exportPspa(argc, argv, arguments);
    Console console;
    if (command == u"--help" || command == u"-h" || command == u"help") {
        console.out(Usage::general().chopped(1));
        return ExitCode::ok;
    }
    if (command == u"--version") {
        console.out(Usage::version());
        return ExitCode::ok;
    }
    console.error(command.isEmpty() ? QStringLiteral("no command given")
                                    : QStringLiteral("no command \u201C%1\u201D").arg(command));
    std::fputs(qPrintable(Usage::general()), stderr);
    return ExitCode::usage;
}
