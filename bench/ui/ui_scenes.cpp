// Opens the real window in one of the scenes worth looking at, for
// screenshots (scripts/screenshot.sh). Not part of the application: it drops a
// generated folder onto the drop box and presses the buttons, like a user, with
// a stand-in QR reader whose answers are chosen by file name.
//   build/bench/ui/ui_scenes idle | dry-run | real-run | failed | running | open-files | load-failed
#include "app/BarButton.h"
#include "app/BottomBar.h"
#include "app/CheckButton.h"
#include "app/FilesArea.h"
#include "app/MyHomePage.h"
#include "files/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPromise>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>
#include <vector>

namespace {

// The folder dialog of the load-failed scene: it answers a folder that is gone.
class GoneFolderDialog : public FileDialogs
{
public:
    explicit GoneFolderDialog(QString folder) : _folder(std::move(folder)) { }
    void chooseFiles(const QString&, const QStringList&, std::function<void(const QStringList&)> done) override
    {
        done({});
    }
    void chooseDirectory(const QString&, std::function<void(const QString&)> done) override { done(_folder); }

private:
    QString _folder;
};

// The card photos carry a QR value; the shots after them carry none.
QString answerFor(const QString& path)
{
    if (path.contains(u"IMG_0101")) return QStringLiteral("Smith Wedding");
    if (path.contains(u"IMG_0106")) return QStringLiteral("Table 4");
    return QString();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QString scene = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("idle");

    QTemporaryDir folder;
    for (int i = 101; i <= 130; ++i)
        QFile(folder.filePath(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')))).open(QIODevice::WriteOnly);
    QFile(folder.filePath(QStringLiteral("_DSC0131.NEF"))).open(QIODevice::WriteOnly);

    // In the running scene the reader never answers from the sixth photo on,
    // so the run stays in progress.
    std::vector<std::shared_ptr<QPromise<ReadResult>>> pending;
    MyHomePageState::Services services;
    services.readQr = [&](const QString& path, qint64) {
        auto promise = std::make_shared<QPromise<ReadResult>>();
        promise->start();
        QFuture<ReadResult> future = promise->future();
        const bool stall = scene == u"running" && !path.contains(u"IMG_010");
        if (stall) {
            pending.push_back(promise);
        } else {
            // As the real reader does, a photo that is gone cannot be read.
            promise->addResult(QFileInfo::exists(path)
                    ? ReadResult::answer(answerFor(path))
                    : ReadResult::failure(ReadStatus::FileUnreadable, QStringLiteral("No such file or directory")));
            promise->finish();
        }
        return future;
    };

    GoneFolderDialog goneFolder(folder.filePath(QStringLiteral("Card 2 (removed)")));
    if (scene == u"load-failed") services.dialogs = &goneFolder;

    MyHomePage page(services);
    page.setWindowTitle(QStringLiteral("Velmora"));
    page.show();
    page.state().formatController.setText(QStringLiteral("{qr} {file-name}"));

    if (scene == u"open-files") {
        // The dialog opens in the working directory: show what its filter lets through.
        QFile(folder.filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
        QFile(folder.filePath(QStringLiteral("beach.Jpg"))).open(QIODevice::WriteOnly);
        QDir::setCurrent(folder.path());
        page.filesArea()->openFilesBox()->openFilesButton()->click();
    } else if (scene == u"load-failed") {
        page.filesArea()->openFilesBox()->openFolderButton()->click();
    } else if (scene != u"idle") {
        OpenFilesBox* box = page.filesArea()->openFilesBox();
        BottomBar* bottom = page.bottomBar();
        bool started = false;
        QObject::connect(&page.state(), &MyHomePageState::changed, &page, [&] {
            if (started || page.state().files.isEmpty()) return;
            started = true;
            if (scene == u"dry-run") bottom->dryRunButton()->click();
            // A photo that vanished after loading: its rename fails.
            if (scene == u"failed") QFile::remove(folder.filePath(QStringLiteral("IMG_0103.JPG")));
            bottom->runButton()->click();
        });
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(folder.path()) });
        QDragEnterEvent enter(box->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(QPointF(box->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
    }
    return application.exec();
}
