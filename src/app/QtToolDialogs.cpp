#include "QtToolDialogs.h"

#include "DarkPalette.h"
#include "ListDialog.h"
#include "ShootOptionsDialog.h"

#include "engine/Preferences.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QtToolDialogs::QtToolDialogs(QWidget* window) : _window(window) { }

// Every dialog is the window's: dark, and gone once answered.
template <typename Dialog> static Dialog* owned(Dialog* dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    DarkPalette::apply(dialog);
    return dialog;
}

static ListChoice choiceOf(const Preferences::StoredList& stored)
{
    return { stored.path, stored.column };
}

static Preferences::StoredList storedOf(const ListChoice& choice)
{
    return { choice.path, choice.column };
}

void QtToolDialogs::chooseList(const QString& folder, const QString&, std::function<void(const ListChoice&)> done)
{
    auto* dialog = owned(new ListDialog(ListDialog::Purpose::Roster, folder, _window));
    // As it was last given, after a restart too.
    dialog->restore(choiceOf(Preferences().rosterList()), 0, {});
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        if (result != QDialog::Accepted) return done({});
        Preferences().setRosterList(storedOf(dialog->choice()));
        done(dialog->choice());
    });
    dialog->open();
}

void QtToolDialogs::chooseSaveFile(const QString& folder, const QString& suggestedName, const QString& extension,
    std::function<void(const QString&)> done)
{
    auto* dialog = owned(new QFileDialog(_window, QString(), folder));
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
    auto* dialog = owned(new ListDialog(ListDialog::Purpose::CardSheet, folder, _window));
    // As it was last given, also after a sheet that could not be made.
    const Preferences stored;
    dialog->restore(choiceOf(stored.cardList()), stored.cardsPerPage(), stored.cardPaper());
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog, done = std::move(done)](int result) mutable {
        if (result != QDialog::Accepted) return done({});
        CardSheetRequest request { dialog->choice(), dialog->perPage(), dialog->paper(), {} };
        Preferences keep;
        keep.setCardList(storedOf(request.list));
        keep.setCardsPerPage(request.perPage);
        keep.setCardPaper(CardSheetOptions::paperName(request.paper));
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
    auto* dialog = owned(new ShootOptionsDialog(current, bodies, _window));
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        done(result == QDialog::Accepted ? std::optional(dialog->options()) : std::nullopt);
    });
    dialog->open();
}
