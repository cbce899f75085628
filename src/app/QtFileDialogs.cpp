#include "QtFileDialogs.h"

#include "DarkPalette.h"

#include <QDir>
#include <QFileDialog>

QtFileDialogs::QtFileDialogs(QWidget* window) : _window(window) { }

QString QtFileDialogs::imagesFilter(const QStringList& imageExtensions)
{
    QStringList patterns;
    for (const QString& extension : imageExtensions) {
        patterns.append(QStringLiteral("*.") + extension.toLower());
        patterns.append(QStringLiteral("*.") + extension.toUpper());
    }
    patterns.removeDuplicates();
    return QStringLiteral("images (%1)").arg(patterns.join(u' '));
}

static QFileDialog* newDialog(QWidget* window, const QString& folder)
{
    auto* dialog = new QFileDialog(window, QString(), folder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    DarkPalette::apply(dialog);
    // Qt's own dialog (used where the platform has none) can also match
    // mixed-case names such as photo.Jpg.
    dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
    return dialog;
}

void QtFileDialogs::chooseFiles(
    const QString& folder, const QStringList& imageExtensions, std::function<void(const QStringList&)> done)
{
    QFileDialog* dialog = newDialog(_window, folder);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(imagesFilter(imageExtensions));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        QStringList paths;
        if (result == QDialog::Accepted) {
            for (const QString& path : dialog->selectedFiles())
                paths.append(QDir::toNativeSeparators(path));
        }
        done(paths);
    });
    dialog->open();
}

void QtFileDialogs::chooseDirectory(const QString& folder, std::function<void(const QString&)> done)
{
    QFileDialog* dialog = newDialog(_window, folder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList chosen = dialog->selectedFiles();
        done(result == QDialog::Accepted && !chosen.isEmpty() ? QDir::toNativeSeparators(chosen.first()) : QString());
    });
    dialog->open();
}
