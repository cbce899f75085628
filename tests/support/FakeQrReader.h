#pragma once

#include "files/PathTerms.h"
#include "qr-reader-ffi/QRReaderFFI.h"

#include <QHash>
#include <QList>
#include <QPromise>

#include <memory>

// Stands in for the QR reader. In automatic mode every read answers at once
// with the text set for the file's base name (empty when none is set). In
// manual mode reads wait until the test answers them, in any order.
class FakeQrReader
{
public:
    struct Request
    {
        QString path;
        qint64 limit;
        std::shared_ptr<QPromise<QString>> promise;
        bool answered = false;
    };

    // Answers by base name.
    QHash<QString, QString> answers;
    bool manual = false;
    QList<Request> requests;

    ReadQrFunction function()
    {
        return [this](const QString& path, qint64 limit) {
            auto promise = std::make_shared<QPromise<QString>>();
            promise->start();
            requests.append({ path, limit, promise, false });
            if (!manual) answer(requests.size() - 1);
            return promise->future();
        };
    }

    // Answers request i with the text set for its file, or with text.
    void answer(qsizetype i) { answer(i, answers.value(PathTerms::baseName(requests[i].path))); }
    void answer(qsizetype i, const QString& text)
    {
        Request& request = requests[i];
        Q_ASSERT(!request.answered);
        request.answered = true;
        request.promise->addResult(text);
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
