#pragma once

#include "Surface.h"

#include "tools/RosterCheck.h"

#include <optional>

class FlatButton;
class MyHomePageState;
class QLabel;
class QTreeWidget;
class WindowActions;

// Beside the files while a roster is loaded: which entries got no photos and
// which codes read are not on the roster, with the photos of each, after a
// completed run; before one, the roster's entries.
class RosterPanel : public Surface
{
    Q_OBJECT
public:
    static constexpr int panelWidth = 260;

    RosterPanel(const MyHomePageState& state, const WindowActions& actions, QWidget* parent = nullptr);

    void refresh();

    QLabel* titleLabel() const { return _title; }
    QLabel* summaryLabel() const { return _summary; }
    QTreeWidget* entries() const { return _entries; }
    FlatButton* closeButton() const { return _close; }

private:
    void fill(const std::optional<RosterCheck>& check);

    const MyHomePageState& _state;
    QLabel* _title;
    QLabel* _summary;
    FlatButton* _close;
    QTreeWidget* _entries;
    // What the tree shows now, so that a refresh that changes nothing of it
    // (every file a run reports) leaves it alone.
    std::optional<RosterCheck> _shownCheck;
    QStringList _shownEntries;
};
