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

    void chooseList(const QString& folder, const QString& title, std::function<void(const ListChoice&)> done) override;
    void chooseSaveFile(const QString& folder, const QString& suggestedName, const QString& extension,
        std::function<void(const QString&)> done) override;
    void chooseCardSheet(const QString& folder, std::function<void(const CardSheetRequest&)> done) override;
    void chooseShootOptions(const ShootOptions& current, const QStringList& bodies,
        std::function<void(const std::optional<ShootOptions>&)> done) override;

private:
    QPointer<QWidget> _window;
};
