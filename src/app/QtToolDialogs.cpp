#include "QtToolDialogs.h"

#include "DarkPalette.h"
#include "ListDialog.h"
#include "PspaDialog.h"
#include "RosterDialog.h"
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

void QtToolDialogs::chooseRoster(
    const QString& folder, const QStringList& codes, std::function<void(const RosterChoice&)> done)
{
    auto* dialog = owned(new RosterDialog(folder, codes, _window));
    // As it was last given, after a restart too.
    const Preferences::StoredList stored = Preferences().rosterList();
    RosterChoice last;
    last.path = stored.path;
    last.keyColumn = stored.column;
    last.rule = Preferences().rosterCodeRule();
    dialog->restore(last);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        if (result != QDialog::Accepted) return done({});
        const RosterChoice chosen = dialog->choice();
        Preferences keep;
        keep.setRosterList({ chosen.path, chosen.keyColumn });
        keep.setRosterCodeRule(chosen.rule);
        done(chosen);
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

void QtToolDialogs::choosePspaExport(
    const QString& folder, const QStringList& columns, std::function<void(const PspaChoice&)> done)
{
    auto* dialog = owned(new PspaDialog(folder, columns, _window));
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        done(result == QDialog::Accepted ? dialog->choice() : PspaChoice {});
    });
    dialog->open();
}

void QtToolDialogs::chooseCardSheet(
    const QString& folder, const ListChoice& roster, std::function<void(const CardSheetRequest&)> done)
{
    auto* dialog = owned(new ListDialog(folder, _window));
    // The roster loaded first; else as it was last given, also after a
    // sheet that could not be made.
    const Preferences stored;
    const ListChoice list = roster.path.isEmpty() ? choiceOf(stored.cardList()) : roster;
    // The text printed goes with the list it was given for.
    dialog->restore(list, stored.cardsPerPage(), stored.cardPaper(),
        list.path == stored.cardList().path ? stored.cardCaption() : std::nullopt);
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog, done = std::move(done)](int result) mutable {
        if (result != QDialog::Accepted) return done({});
        CardSheetRequest request;
        request.list = dialog->choice();
        request.perPage = dialog->perPage();
        request.paper = dialog->paper();
        request.caption = dialog->caption();
        Preferences keep;
        keep.setCardList(storedOf(request.list));
        keep.setCardsPerPage(request.perPage);
        keep.setCardPaper(CardSheetOptions::paperName(request.paper));
        keep.setCardCaption(request.caption);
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
