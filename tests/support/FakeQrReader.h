#pragma once

#include "files/PathTerms.h"
#include "qr-reader-ffi/ReadResult.h"

#include <QHash>
#include <QList>
#include <QPromise>

#include <memory>

// Stands in for the QR reader. In automatic mode every read answers at once
// by the file's base name: with the text set in answers (empty when none is
// set), or as a file that could not be read when its name is in unreadable,
// or with the failure set in failed.
// In manual mode reads wait until the test answers them, in any order.
class FakeQrReader
{
public:
    struct Request
    {
        QString path;
        qint64 limit;
        std::shared_ptr<QPromise<ReadResult>> promise;
        bool answered = false;
    };

    // Answers by base name.
    QHash<QString, QString> answers;
    // Base names of files that cannot be read, with the reason.
    QHash<QString, QString> unreadable;
    // Base names whose read fails with the given result.
    QHash<QString, ReadResult> failed;
    bool manual = false;
    QList<Request> requests;

    ReadQrFunction function()
    {
        return [this](const QString& path, qint64 limit) {
            auto promise = std::make_shared<QPromise<ReadResult>>();
            promise->start();
            requests.append({ path, limit, promise, false });
            if (!manual) answer(requests.size() - 1);
            return promise->future();
        };
    }

    // Answers request i as automatic mode would.
    void answer(qsizetype i)
    {
        const QString name = PathTerms::baseName(requests[i].path);
        if (unreadable.contains(name))
            finish(i, ReadResult::failure(ReadStatus::FileUnreadable, unreadable.value(name)));
        else if (failed.contains(name))
            finish(i, failed.value(name));
        else
            answer(i, answers.value(name));
    }
    void answer(qsizetype i, const QString& text) { finish(i, ReadResult::answer(text)); }
    void finish(qsizetype i, const ReadResult& result)
    {
        Request& request = requests[i];
        Q_ASSERT(!request.answered);
        request.answered = true;
        request.promise->addResult(result);
        request.promise->finish();
    }
    QList<qsizetype> pending() const
    {
        QList<qsizetype> open;
        for (qsizetype i = 0; i < requests.size(); ++i) {
            if (!requests[i].answered) open.append(i);
        }
        return open;
    }
    QStringList requestedNames() const
    {
        QStringList names;
        for (const Request& request : requests)
            names.append(PathTerms::baseName(request.path));
        return names;
    }
};
