#include "RosterPanel.h"

#include "FlatButton.h"
#include "TextLabel.h"
#include "UIColors.h"
#include "WindowActions.h"
#include "state/MyHomePageState.h"
#include "words/RosterText.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

RosterPanel::RosterPanel(const MyHomePageState& state, const WindowActions& actions, QWidget* parent)
    : Surface(UIColors::gray1, parent), _state(state)
{
    setFixedWidth(panelWidth);
    _title = textLabel(QString(), 14, this);
    _title->setAccessibleName(QStringLiteral("Roster"));
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _summary = textLabel(QString(), 13, this);
    _summary->setWordWrap(true);
    _close = new FlatButton(this);
    _close->setGlyph(Icons::Kind::Close);
    _close->setForeground(UIColors::text);
    _close->setPadding(QMargins(4, 4, 4, 4));
    _close->setAction(actions.action(Command::CloseRoster));
    _close->setAccessibleName(_close->action()->text());

    _entries = new QTreeWidget(this);
    _entries->setColumnCount(2);
    _entries->setHeaderHidden(true);
    _entries->setRootIsDecorated(false);
    _entries->setFrameShape(QFrame::NoFrame);
    _entries->setSelectionMode(QAbstractItemView::NoSelection);
    _entries->setFocusPolicy(Qt::NoFocus);
    _entries->setTextElideMode(Qt::ElideMiddle);
    _entries->header()->setStretchLastSection(false);
    _entries->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    _entries->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    _entries->setIndentation(14);
    QFont listFont = _entries->font();
    listFont.setPixelSize(13);
    _entries->setFont(listFont);
    QPalette colors = _entries->palette();
    colors.setColor(QPalette::Base, UIColors::color(UIColors::gray1));
    colors.setColor(QPalette::Text, UIColors::color(UIColors::text));
    _entries->setPalette(colors);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(_title, 1);
    titleRow->addWidget(_close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(titleRow);
    layout->addWidget(_summary);
    layout->addWidget(_entries, 1);
    refresh();
}

void RosterPanel::refresh()
{
    setVisible(_state.roster.has_value());
    if (!_state.roster) return;
    _close->setForeground(_state.canLoadRoster() ? UIColors::text : UIColors::disabled);
    const QString name = QFileInfo(_state.roster->path).fileName();
    _title->setText(QStringLiteral("Roster: %1").arg(name));
    _title->setToolTip(_state.roster->path);
    const std::optional<RosterCheck> check = _state.rosterCheck();
    _summary->setText(check
            ? RosterText::summaryPart(*check)
            : QStringLiteral("%1 entries. Run or Dry Run to see who has photos.").arg(_state.roster->entries.size()));
    if (check == _shownCheck && _state.roster->entries == _shownEntries) return;
    _shownCheck = check;
    _shownEntries = _state.roster->entries;
    fill(check);
}

void RosterPanel::fill(const std::optional<RosterCheck>& check)
{
    _entries->clear();
    const auto group = [this](const QString& title, const QList<RosterCount>& counts, bool withCounts) {
        if (counts.isEmpty()) return;
        auto* heading = new QTreeWidgetItem(_entries, { title });
        QFont bold = heading->font(0);
        bold.setBold(true);
        heading->setFont(0, bold);
        heading->setFirstColumnSpanned(true);
        for (const RosterCount& count : counts) {
            auto* item
                = new QTreeWidgetItem(heading, { count.text, withCounts ? RosterText::countText(count) : QString() });
            item->setToolTip(0, count.text);
        }
        heading->setExpanded(true);
    };
    if (!check) {
        QList<RosterCount> entries;
        for (const QString& entry : _state.roster->entries)
            entries.append({ entry, 0, 0 });
        group(QStringLiteral("On the roster (%1)").arg(entries.size()), entries, false);
        return;
    }
    group(RosterText::missingTitle(*check), check->missing, true);
    group(RosterText::strangersTitle(*check), check->notOnRoster, true);
    group(QStringLiteral("With photos (%1)").arg(check->found.size()), check->found, true);
}
