#include "Console.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

// Often enough to look alive, rarely enough to cost nothing.
static constexpr qint64 redrawMs = 200;

static void writeLine(FILE* stream, const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

Console::Console() : _terminal(isatty(fileno(stderr)) != 0), _resultsOnTerminal(isatty(fileno(stdout)) != 0)
{
    _started.start();
}

void Console::out(const QString& line)
{
    if (_resultsOnTerminal) clearProgress();
    writeLine(stdout, line);
    // A line at a time, so that a script reading the output sees each file
    // as it is done.
    std::fflush(stdout);
}

void Console::error(const QString& line)
{
    clearProgress();
    std::fflush(stdout);
    writeLine(stderr, QStringLiteral("velmora-cli: ") + line);
}

void Console::progress(qsizetype done, qsizetype count)
{
    if (!_terminal) return;
    const bool recent = _sinceDrawn.isValid() && _sinceDrawn.elapsed() < redrawMs;
    if (_progressShown && recent && done < count) return;
    _lastProgress = progressText(done, count, double(_started.elapsed()) / 1000);
    const QByteArray bytes = "\r\033[K" + _lastProgress.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    _progressShown = true;
    _sinceDrawn.start();
}

void Console::endProgress()
{
    clearProgress();
    _lastProgress.clear();
}

void Console::clearProgress()
{
    if (!_progressShown) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    _progressShown = false;
}

QString Console::progressText(qsizetype done, qsizetype count, double seconds)
{
    QString text = QStringLiteral("%1 of %2").arg(done).arg(count);
    if (done <= 0 || seconds <= 0) return text;
    const double rate = double(done) / seconds;
    text += QStringLiteral(" \u00B7 %1 photos/s").arg(rate, 0, 'f', 1);
    const qint64 left = qint64(double(count - done) / rate + 0.5);
    if (done < count)
        text += left >= 60 ? QStringLiteral(" \u00B7 %1 min %2 s left").arg(left / 60).arg(left % 60)
                           : QStringLiteral(" \u00B7 %1 s left").arg(left);
    return text;
}
