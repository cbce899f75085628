#pragma once

#include <QElapsedTimer>
#include <QString>

// Where velmora-cli writes: results on standard output, errors and progress
// on standard error. Progress shows only when standard error is a terminal,
// as one line that is rewritten in place and never mixes with the results.
class Console
{
public:
    Console();

    // One line of results.
    void out(const QString& line);
    // One line of errors or warnings, prefixed with the program's name.
    void error(const QString& line);
    // done of count handled: the count, the rate and the time left.
    void progress(qsizetype done, qsizetype count);
    // Clears the progress line.
    void endProgress();
    bool showsProgress() const { return _terminal; }

    // The progress line's text for done of count after seconds: "86 of 200 ·
    // 4.1 photos/s · 28 s left".
    static QString progressText(qsizetype done, qsizetype count, double seconds);

private:
    void clearProgress();

    const bool _terminal;
    // Results and progress share the screen: a result line first clears
    // the progress line.
    const bool _resultsOnTerminal;
    bool _progressShown = false;
    QString _lastProgress;
    QElapsedTimer _started;
    QElapsedTimer _sinceDrawn;
};
