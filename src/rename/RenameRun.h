#pragma once

#include "NewPathRule.h"

#include <QFutureWatcher>
#include <QObject>
#include <QSet>
#include <QString>

#include <deque>

class MyHomePageState;
class UIFile;

// One rename run over the state's files: reads each file's QR code, carries
// the value on, names and renames the files, and reports progress. Reads of
// the files ahead run in parallel, but every answer is handled in list order,
// exactly as if the files were read one at a time.
class RenameRun : public QObject
{
    Q_OBJECT
public:
    RenameRun(MyHomePageState& state, QObject* parent = nullptr);

    // Reads the format, saves it, and walks up to the first read.
    void start();

private:
    struct Read
    {
        qsizetype index;
        QString path;
        QFutureWatcher<QString>* watcher;
        bool done = false;
        bool failed = false;
        QString answer;
    };
    struct Choice
    {
        QString path;
        int copy = 1;
    };

    bool isCurrent() const;
    void saveFormat() const;
    void walk();
    void readAhead();
    void onReadFinished(QFutureWatcher<QString>* watcher);
    void carry(const QString& value);
    void handle(UIFile& file, const QString& answer);
    void giveNewName(UIFile& file);
    Choice chooseFreePath(const NewName& newName, const QString& from) const;
    void abandon(const QString& why);
    void finish();

    MyHomePageState& _state;
    QString _format;
    bool _formatHasQr = false;
    QString _currentQr;
    // _currentQr as it may stand in a file name.
    QString _cleanQr;
    qint64 _qrLimit = 1500;
    qsizetype _count = 0;
    qsizetype _doneCount = 0;
    qsizetype _position = 0;
    qsizetype _nextToRead = 0;
    int _window = 1;
    std::deque<Read> _reads;
    // Paths this run has given out or moved files away from, so that no two
    // files get one name, and a dry run picks the names a real run would.
    QSet<QString> _claimed;
    bool _ended = false;
};
