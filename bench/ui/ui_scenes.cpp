// Opens the real window in one of the scenes worth looking at, for
// screenshots (scripts/screenshot.sh). Not part of the application: it drops a
// generated folder onto the drop box and presses the buttons, like a user, with
// a stand-in QR reader whose answers are chosen by file name.
//   build/bench/ui/ui_scenes idle | dry-run | real-run | failed | running | open-files | load-failed
//                            | missed-card | viewer | no-qr | roster | cards | typo | small-card | quit
//                            | roster-fields | history
// VELMORA_SCENE_JOURNALS, when set, is the folder of the window's run
// journals, in place of the test folder the scenes keep them in.
// roster-fields is a real run with the real reader over photos of QR cards
// whose codes hold pupils' keys, named and sorted from a roster CSV.
#include "app/BarButton.h"
#include "app/BottomBar.h"
#include "app/CheckButton.h"
#include "app/FileTable.h"
#include "app/FileTableModel.h"
#include "app/FilesArea.h"
#include "app/ListDialog.h"
#include "app/MyHomePage.h"
#include "app/ShootOptionsDialog.h"
#include "app/TopBar.h"
#include "cards/QrMatrix.h"
#include "files/FileDialogs.h"
#include "tools/ToolDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPromise>
#include <QRandomGenerator>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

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

// The tool dialogs of the roster scene: the roster is the folder's
// pupils.txt, the report goes beside it.
class SceneToolDialogs : public ToolDialogs
{
public:
    explicit SceneToolDialogs(QString folder) : _folder(std::move(folder)) { }
    void chooseRoster(const QString&, const QStringList&, std::function<void(const RosterChoice&)> done) override
    {
        const QString table = QDir(_folder).filePath(QStringLiteral("pupils.csv"));
        if (QFileInfo::exists(table)) return done({ table, QStringLiteral("ID") });
        done({ QDir(_folder).filePath(QStringLiteral("pupils.txt")) });
    }
    void chooseSaveFile(
        const QString&, const QString& suggested, const QString&, std::function<void(const QString&)> done) override
    {
        done(QDir(_folder).filePath(suggested));
    }
    void choosePspaExport(const QString&, const QStringList&, std::function<void(const PspaChoice&)> done) override
    {
        done({});
    }
    void chooseCardSheet(const QString&, const ListChoice&, std::function<void(const CardSheetRequest&)> done) override
    {
        done({});
    }
    void chooseShootOptions(
        const ShootOptions&, const QStringList&, std::function<void(const std::optional<ShootOptions>&)> done) override
    {
        done(std::nullopt);
    }

private:
    QString _folder;
};

// The card photos carry a QR value; the shots after them carry none. In the
// missed-card shoot the card of IMG_0106 is too small to be read, so the
// photos after it would go on carrying the first value.
QString answerFor(const QString& path, const QString& scene)
{
    if (path.contains(u"IMG_0101")) return QStringLiteral("Smith Wedding");
    if (path.contains(u"IMG_0106") && scene != u"missed-card") return QStringLiteral("Table 4");
    if (path.contains(u"IMG_0112")) return QStringLiteral("Table 5");
    if (path.contains(u"IMG_0120")) return QStringLiteral("Table 6");
    return QString();
}

// A photo to look at: a room in soft colours, and on the card photos a white
// card with a QR-like pattern and its label, as a photographer shoots one.
void writePhoto(const QString& path, const QString& card, int seed)
{
    QImage photo(1800, 1200, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient room(0, 0, 0, photo.height());
    room.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 60, 200));
    room.setColorAt(1, QColor::fromHsv((seed * 37 + 40) % 360, 90, 90));
    painter.fillRect(photo.rect(), room);
    if (!card.isEmpty()) {
        const QRect sheet(600, 250, 600, 720);
        painter.fillRect(sheet, Qt::white);
        const int module = 20;
        const QPoint origin(sheet.left() + 90, sheet.top() + 60);
        QRandomGenerator modules { quint32(seed) };
        for (int y = 0; y < 21; ++y) {
            for (int x = 0; x < 21; ++x) {
                const bool finder = (x < 7 && y < 7) || (x > 13 && y < 7) || (x < 7 && y > 13);
                bool dark = modules.bounded(2) == 1;
                if (finder) {
                    const int fx = x > 13 ? x - 14 : x;
                    const int fy = y > 13 ? y - 14 : y;
                    dark = fx == 0 || fx == 6 || fy == 0 || fy == 6 || (fx >= 2 && fx <= 4 && fy >= 2 && fy <= 4);
                }
                if (dark) painter.fillRect(origin.x() + x * module, origin.y() + y * module, module, module, Qt::black);
            }
        }
        QFont font = painter.font();
        font.setPixelSize(48);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(sheet.left(), sheet.bottom() - 180, sheet.width(), 120), Qt::AlignCenter, card);
    }
    painter.end();
    photo.save(path, "JPEG", 85);
}

// The pupils of the roster-fields scene and the keys their cards hold; the
// last card is a stranger's.
const QStringList rosterKeys { QStringLiteral("10234"), QStringLiteral("10240"), QStringLiteral("10251"),
    QStringLiteral("99999") };

// A photo of a printed card with a real code, as the reader finds it.
void writeCardPhoto(const QString& path, const QString& code, int seed)
{
    QImage photo(1800, 1200, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.fillRect(photo.rect(), QColor::fromHsv((seed * 37) % 360, 50, 190));
    const std::optional<QrMatrix> matrix = QrMatrix::encode(code, QrMatrix::Level::Q);
    const int module = 24;
    const int side = (matrix->size + 8) * module;
    const QRect sheet(900 - side / 2, 600 - side / 2 - 40, side, side + 120);
    painter.fillRect(sheet, Qt::white);
    for (int y = 0; y < matrix->size; ++y) {
        for (int x = 0; x < matrix->size; ++x) {
            if (matrix->dark(x, y))
                painter.fillRect(
                    sheet.left() + (x + 4) * module, sheet.top() + (y + 4) * module, module, module, Qt::black);
        }
    }
    QFont font = painter.font();
    font.setPixelSize(44);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(sheet.left(), sheet.bottom() - 130, sheet.width(), 110), Qt::AlignCenter, code);
    painter.end();
    photo.save(path, "JPEG", 85);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The scenes run and save formats: never in the user's own store.
    QStandardPaths::setTestModeEnabled(true);
    const QString scene = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("idle");

    QTemporaryDir folder;
    const bool fields = scene == u"roster-fields";
    for (int i = 101; i <= (fields ? 118 : 130); ++i) {
        const QString path = folder.filePath(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
        // A card every fifth photo, then the pupil's portraits.
        if (fields && (i - 101) % 5 == 0)
            writeCardPhoto(path, rosterKeys[(i - 101) / 5], i);
        else if (fields)
            writePhoto(path, QString(), i);
        else if (scene == u"viewer" && i <= 104)
            writePhoto(path, answerFor(path, scene), i);
        else
            QFile(path).open(QIODevice::WriteOnly);
    }
    if (!fields) QFile(folder.filePath(QStringLiteral("_DSC0131.NEF"))).open(QIODevice::WriteOnly);
    // A photo named after its table already: a second run leaves it alone.
    if (scene == u"missed-card") {
        QFile(folder.filePath(QStringLiteral("Table 5 IMG_0113.JPG"))).open(QIODevice::WriteOnly);
        // Shot before the first card.
        QFile(folder.filePath(QStringLiteral("IMG_0100.JPG"))).open(QIODevice::WriteOnly);
    }

    // In the running scene the reader never answers from the sixth photo on,
    // so the run stays in progress.
    std::vector<std::shared_ptr<QPromise<ReadResult>>> pending;
    MyHomePageState::Services services;
    // The journals of another data folder, so that velmora-cli given that
    // folder meets this window's runs and their lock.
    if (const QString journals = qEnvironmentVariable("VELMORA_SCENE_JOURNALS"); !journals.isEmpty())
        services.journal = journals;
    // The roster-fields scene reads the photos with the real reader.
    if (!fields) {
        services.readQr = [&](const QString& path, qint64 limit) {
            auto promise = std::make_shared<QPromise<ReadResult>>();
            promise->start();
            QFuture<ReadResult> future = promise->future();
            const bool stall = (scene == u"running" || scene == u"quit") && !path.contains(u"IMG_010");
            if (stall) {
                pending.push_back(promise);
            } else if (scene == u"small-card" && path.contains(u"IMG_0106") && limit != 0) {
                // In the small-card scene the second card reads only at full size.
                promise->addResult(
                    ReadResult::failure(ReadStatus::CodeUnreadable, QStringLiteral("the code is too small")));
                promise->finish();
            } else {
                // As the real reader does, a photo that is gone cannot be read.
                promise->addResult(QFileInfo::exists(path)
                        ? ReadResult::answer(answerFor(path, scene))
                        : ReadResult::failure(ReadStatus::FileUnreadable, QStringLiteral("No such file or directory")));
                promise->finish();
            }
            return future;
        };
    }

    GoneFolderDialog goneFolder(folder.filePath(QStringLiteral("Card 2 (removed)")));
    if (scene == u"load-failed") services.dialogs = &goneFolder;
    // The roster has a table no card was shot for, and lacks one that was.
    QTemporaryDir lists;
    SceneToolDialogs sceneTools(lists.path());
    if (scene == u"roster") {
        services.toolDialogs = &sceneTools;
        QFile roster(lists.filePath(QStringLiteral("pupils.txt")));
        if (roster.open(QIODevice::WriteOnly)) roster.write("Smith Wedding\nTable 4\nTable 5\nTable 7\n");
    }
    if (fields) {
        services.toolDialogs = &sceneTools;
        QFile roster(lists.filePath(QStringLiteral("pupils.csv")));
        if (roster.open(QIODevice::WriteOnly))
            roster.write("ID;First;Last;Class;Teacher\n10234;Anna;Smith;5B;Ms Reed\n10240;Ben;Cole;5B;Ms Reed\n"
                         "10251;Zo\xC3\xAB;M\xC3\xBCller;6A;Mr Brown\n10260;Cy;Diaz;6A;Mr Brown\n");
    }

    MyHomePage page(services);
    page.setWindowTitle(QStringLiteral("Velmora"));
    page.show();
    QString format = QStringLiteral("{qr} {file-name}");
    if (scene == u"no-qr") format = QStringLiteral("{file-name} {file-number}");
    if (scene == u"typo") format = QStringLiteral("{qr} {file-nme}");
    if (fields) format = QStringLiteral("{roster:Class}/{roster:Last}_{roster:First}_{seq:3}");
    page.state().formatController.setText(format);
    // Room for more rows than the first window shows, within the screen at any scale.
    if (scene == u"missed-card" || fields)
        page.resize(page.width(), qMin(900, page.screen()->availableGeometry().height()));

    // What the scene has done so far; it outlives the connections that read it.
    bool started = false;
    bool looked = false;
    if (scene == u"open-files") {
        // The dialog opens in the working directory: show what its filter lets through.
        QFile(folder.filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
        QFile(folder.filePath(QStringLiteral("beach.Jpg"))).open(QIODevice::WriteOnly);
        QDir::setCurrent(folder.path());
        page.filesArea()->openFilesBox()->openFilesButton()->click();
    } else if (scene == u"load-failed") {
        page.filesArea()->openFilesBox()->openFolderButton()->click();
    } else if (scene == u"cards") {
        // The card sheet dialog over a CSV list, its columns read.
        QFile list(lists.filePath(QStringLiteral("pupils.csv")));
        if (list.open(QIODevice::WriteOnly)) list.write("Class,Name,Seat\n4B,Zo\xC3\xAB M\xC3\xBCller,1\n");
        list.close();
        page.topBar()->cardSheetButton()->click();
        if (auto* dialog = page.findChild<ListDialog*>()) {
            dialog->setListFile(list.fileName());
            dialog->columnBox()->setCurrentText(QStringLiteral("Name"));
        }
    } else if (scene != u"idle") {
        if (scene == u"roster" || fields) page.topBar()->rosterButton()->click();
        OpenFilesBox* box = page.filesArea()->openFilesBox();
        BottomBar* bottom = page.bottomBar();
        QObject::connect(&page.state(), &MyHomePageState::changed, &page, [&] {
            if (started || page.state().files.isEmpty()) return;
            // Names come from the roster: the run waits for it.
            if (fields && !page.state().roster) return;
            started = true;
            // The stored format has arrived by now: the scene's own goes over it.
            page.state().formatController.setText(format);
            // The typo scene only loads: the warning and the example show before any run.
            if (scene == u"typo") return;
            if (scene == u"dry-run" || scene == u"missed-card" || scene == u"no-qr" || scene == u"roster"
                || scene == u"options")
                bottom->dryRunButton()->click();
            // A photo that vanished after loading cannot be read; one whose
            // folder turned read-only cannot be renamed.
            if (scene == u"failed") {
                QFile::remove(folder.filePath(QStringLiteral("IMG_0103.JPG")));
                QFile::remove(folder.filePath(QStringLiteral("IMG_0125.JPG")));
            }
            bottom->runButton()->click();
            // The quit scene closes the window while the run goes on: the question shows.
            if (scene == u"quit") QTimer::singleShot(500, &page, [&page] { page.close(); });
        });
        // Once the run is over the user scrolls back to the top; in the
        // failed scene they press the failures link, in the viewer scene
        // they look at the card.
        QObject::connect(&page.state(), &MyHomePageState::changed, &page, [&] {
            if (looked || page.state().running || page.state().lastRun.phase != RunFacts::Phase::Completed) return;
            looked = true;
            FileTable* table = page.filesArea()->fileTable();
            table->scrollToTop();
            if (scene == u"failed") Q_EMIT bottom->summaryLabel()->linkActivated(QStringLiteral("failed"));
            if (scene == u"roster") page.topBar()->saveReportButton()->click();
            // The history scene opens History… over the run just made.
            // (once the run's last rename is in).
            if (scene == u"history")
                QTimer::singleShot(300, &page, [&page] { page.topBar()->historyButton()->click(); });
            if (scene == u"options") {
                // A camera and a phone whose clock runs three minutes fast.
                ShootOptions options;
                options.order = ShootOptions::Order::CaptureTime;
                options.clockOffsets.set(QStringLiteral("Pixel 7"), -180);
                options.cardPhotos = CardPhotos::MoveToCardsFolder;
                auto* dialog
                    = new ShootOptionsDialog(options, { QStringLiteral("EOS R6"), QStringLiteral("Pixel 7") }, &page);
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                dialog->open();
            }
            if (scene != u"viewer") return;
            table->setFocus();
            table->setCurrentIndex(table->fileModel()->index(0, FileTableModel::OldNameColumn));
            QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(table, &space);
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
