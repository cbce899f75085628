/*
 * Shows the list of past runs, or a yes-or-no question, and passes the answer to a callback once
 * the dialog finishes. Cancelling the list gives a default Choice.
 */
#include "QtHistoryDialogs.h"

#include "DarkPalette.h"
#include "HistoryDialog.h"

#include <QMessageBox>

QtHistoryDialogs::QtHistoryDialogs(QWidget* window) : _window(window) { }

void QtHistoryDialogs::chooseRun(const QList<RunHistory::PastRun>& runs, std::function<void(const Choice&)> done)
{
    auto* dialog = new HistoryDialog(runs, _window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        done(result == QDialog::Accepted ? dialog->choice() : Choice {});
    });
    dialog->open();
}

void QtHistoryDialogs::ask(const QString& question, std::function<void(bool yes)> done)
{
    auto* box = new QMessageBox(
        QMessageBox::Question, QStringLiteral("Undo"), question, QMessageBox::Yes | QMessageBox::No, _window);
    // Enter on an unread question then answers No.
    box->setDefaultButton(QMessageBox::No);
    DarkPalette::apply(box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Closing the box without pressing Yes also counts as no, and done still runs.
    QObject::connect(
        box, &QMessageBox::finished, box, [done = std::move(done)](int result) { done(result == QMessageBox::Yes); });
    box->open();
}
