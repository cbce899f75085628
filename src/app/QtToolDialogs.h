#pragma once

#include "tools/ToolDialogs.h"

#include <QPointer>

class QWidget;

// The shoot's tools' dialogs, opened window-modal and answered through
// signals, so the event loop keeps running while the user picks.
class QtToolDialogs : public ToolDialogs
{
public:
    explicit QtToolDialogs(QWidget* window);

    void chooseRoster(
        const QString& folder, const QStringList& codes, std::function<void(const RosterChoice&)> done) override;
    void chooseSaveFile(const QString& folder, const QString& suggestedName, const QString& extension,
        std::function<void(const QString&)> done) override;
    void choosePspaExport(
        const QString& folder, const QStringList& columns, std::function<void(const PspaChoice&)> done) override;
    void chooseCardSheet(
        const QString& folder, const ListChoice& roster, std::function<void(const CardSheetRequest&)> done) override;
    void chooseShootOptions(const ShootOptions& current, const QStringList& bodies,
        std::function<void(const std::optional<ShootOptions>&)> done) override;

private:
    QPointer<QWidget> _window;
};
