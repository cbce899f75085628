#include "FileLoader.h"

#include "concurrency/WhenFinished.h"

#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcLoading, "velmora.loading")

FileLoader::FileLoader(QObject* parent) : QObject(parent) { }

void FileLoader::load(FolderReader::Request request, QStringList imageExtensions, Done done)
{
    const quint64 generation = ++_generation;
    const QFuture<FolderReader::Result> loading
        = QtConcurrent::run([request = std::move(request), imageExtensions = std::move(imageExtensions)] {
              return FolderReader::load(request, imageExtensions);
          });
    whenFinished(loading, this, [this, generation, done = std::move(done)](QFuture<FolderReader::Result> finished) {
        if (generation != _generation) return;
        FolderReader::Result result = finished.takeResult();
        if (!result.ok()) qCWarning(lcLoading).noquote() << "Loading failed:" << result.error;
        done(std::move(result));
    });
}
