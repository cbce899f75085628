#include "QtToolDialogs.h"

#include "ListDialog.h"
#include "ShootOptionsDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QtToolDialogs::QtToolDialogs(QWidget* window) : _window(window) { }

void QtToolDialogs::chooseList(const QString& folder, const QString&, std::function<void(const ListChoice&)> done)
{
    auto* dialog = new ListDialog(ListDialog::Purpose::Roster, folder, _window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        done(result == QDialog::Accepted ? dialog->choice() : ListChoice {});
    });
    dialog->open();
}

void QtToolDialogs::chooseSaveFile(const QString& folder, const QString& suggestedName, const QString& extension,
    std::function<void(const QString&)> done)
{
    auto* dialog = new QFileDialog(_window, QString(), folder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The state lets the tools replace the file chosen here because this
    // dialog asked the user first.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    // A name typed without the extension gets it, so the file is of its kind.
    dialog->setDefaultSuffix(extension);
    dialog->setNameFilter(QStringLiteral("%1 files (*.%2)").arg(extension.toUpper(), extension));
    dialog->selectFile(QDir(folder).filePath(suggestedName));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList chosen = dialog->selectedFiles();
        done(result == QDialog::Accepted && !chosen.isEmpty() ? QDir::toNativeSeparators(chosen.first()) : QString());
    });
    dialog->open();
}

void QtToolDialogs::chooseCardSheet(const QString& folder, std::function<void(const CardSheetRequest&)> done)
{
    auto* dialog = new ListDialog(ListDialog::Purpose::CardSheet, folder, _window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog, done = std::move(done)](int result) mutable {
        if (result != QDialog::Accepted) return done({});
        CardSheetRequest request { dialog->choice(), dialog->perPage(), dialog->paper(), {} };
        // The sheet is offered beside its list, named after it.
        const QFileInfo list(request.list.path);
        chooseSaveFile(list.absolutePath(), list.completeBaseName() + QStringLiteral(" cards.pdf"),
            QStringLiteral("pdf"), [request, done = std::move(done)](const QString& path) mutable {
                request.outPath = path;
                done(request);
            });
    });
    dialog->open();
}

void QtToolDialogs::chooseShootOptions(const ShootOptions& current, const QStringList& bodies,
    std::function<void(const std::optional<ShootOptions>&)> done)
{
    auto* dialog = new ShootOptionsDialog(current, bodies, _window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        done(result == QDialog::Accepted ? std::optional(dialog->options()) : std::nullopt);
    });
    dialog->open();
}
