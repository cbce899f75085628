#include "FileLoader.h"

#include "WhenFinished.h"

#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcLoading, "velmora.loading")

FileLoader::FileLoader(QObject* parent) : QObject(parent) { }

void FileLoader::load(FolderReader::Request request, QStringList imageExtensions, Apply apply)
{
    const quint64 generation = ++_generation;
    const QFuture<FolderReader::Result> loading
        = QtConcurrent::run([request = std::move(request), imageExtensions = std::move(imageExtensions)] {
              return FolderReader::load(request, imageExtensions);
          });
    whenFinished(loading, this, [this, generation, apply = std::move(apply)](QFuture<FolderReader::Result> done) {
        if (generation != _generation) return;
        FolderReader::Result result = done.takeResult();
        if (!result.ok()) {
            qCWarning(lcLoading).noquote() << "Loading failed:" << result.error;
            return;
        }
        apply(std::move(result.files));
    });
}
