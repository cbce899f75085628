#include "TopBar.h"

#include "BarButton.h"
#include "DarkPalette.h"
#include "TextLabel.h"
#include "UIColors.h"
#include "WindowActions.h"
#include "WrappingLabel.h"
#include "state/MyHomePageState.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

static constexpr int noticeMarkSide = 16;
static constexpr int margin = 8;
static constexpr int spacing = 8;

static QLabel* styledNotice(QLabel* label)
{
    asTextLabel(label, 13);
    label->setAccessibleName(QStringLiteral("Notice"));
    label->setTextFormat(Qt::PlainText);
    return label;
}

static QLabel* noticeMark(QWidget* parent)
{
    auto* mark = new QLabel(parent);
    mark->setFixedSize(noticeMarkSide, noticeMarkSide);
    return mark;
}

TopBar::TopBar(const MyHomePageState& state, const WindowActions& actions, QWidget* parent)
    : Surface(UIColors::gray2, parent), _state(state)
{
    const auto button = [&](Command command) {
        BarButton* made = barButton(actions.action(command), WindowActions::glyph(command), this);
        _buttons.append(made);
        return made;
    };
    _closeFiles = button(Command::CloseFiles);
    _undo = button(Command::Undo);
    _cardSheet = button(Command::MakeCardSheet);
    _roster = button(Command::LoadRoster);
    _saveReport = button(Command::SaveReport);
    _exportPspa = button(Command::ExportPspa);
    _shootOptions = button(Command::ChooseShootOptions);
    _history = button(Command::ShowHistory);

    auto* more = new QAction(QStringLiteral("More"), this);
    more->setToolTip(QStringLiteral("The buttons there is no room for"));
    connect(more, &QAction::triggered, this, &TopBar::showMore);
    _more = new FlatButton(this);
    _more->setText(QStringLiteral("\u22EF"));
    _more->setAccessibleName(more->text());
    _more->setBackground(UIColors::gray3);
    _more->setForeground(UIColors::text);
    _more->setPadding(QMargins(10, 8, 10, 8));
    _more->setAction(more);
    _more->hide();

    _noticeMark = noticeMark(this);
    _notice = styledNotice(new QLabel(this));
    _notice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _below = new QWidget(this);
    _belowMark = noticeMark(_below);
    // Wrapped, never cut: an error is read whole.
    _belowNotice = styledNotice(new WrappingLabel(_below));
    auto* belowRow = new QHBoxLayout(_below);
    belowRow->setContentsMargins(0, 0, 0, 0);
    belowRow->setSpacing(spacing);
    belowRow->addWidget(_belowMark, 0, Qt::AlignTop);
    belowRow->addWidget(_belowNotice, 1);
    _below->hide();

    _row = new QHBoxLayout;
    _row->setSpacing(spacing);
    for (BarButton* made : std::as_const(_buttons))
        _row->addWidget(made);
    _row->addWidget(_more);
    _row->addSpacing(4);
    _row->addWidget(_noticeMark);
    _row->addWidget(_notice, 1);
    // The buttons keep to the left also while no notice takes the rest.
    _row->addStretch(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(6);
    layout->addLayout(_row);
    layout->addWidget(_below);
    refresh();
}

QLabel* TopBar::noticeLabel() const
{
    return _below->isVisibleTo(this) ? _belowNotice : _notice;
}

void TopBar::refresh()
{
    const MyHomePageState::ToolNotice& notice = _state.toolNotice;
    if (_notice->text() == notice.text) return;
    _notice->setText(notice.text);
    _notice->setToolTip(notice.text);
    _belowNotice->setText(notice.text);
    _belowNotice->setToolTip(notice.text);
    const QPixmap mark = notice.text.isEmpty()
        ? QPixmap()
        : Icons::icon(notice.failed ? Icons::Kind::ErrorCircle : Icons::Kind::CheckCircle,
            UIColors::color(notice.failed ? UIColors::text : UIColors::green2))
              .pixmap(QSize(noticeMarkSide, noticeMarkSide), devicePixelRatioF());
    _noticeMark->setPixmap(mark);
    _belowMark->setPixmap(mark);
    fit();
}

void TopBar::resizeEvent(QResizeEvent* event)
{
    Surface::resizeEvent(event);
    fit();
}

void TopBar::fit()
{
    const int room = width() - 2 * margin;
    const auto rowWidth = [&](qsizetype count, bool compact) {
        int sum = 0;
        for (qsizetype i = 0; i < count; ++i) {
            const BarButton* button = _buttons[i];
            sum += (compact ? button->compactSizeHint() : button->fullSizeHint()).width() + spacing;
        }
        return sum;
    };
    const qsizetype all = _buttons.size();
    bool compact = rowWidth(all, false) - spacing > room;
    qsizetype shown = all;
    if (compact) {
        const int more = _more->sizeHint().width() + spacing;
        while (shown > 0 && rowWidth(shown, true) - spacing + (shown < all ? more : 0) > room)
            --shown;
    }
    _hidden.clear();
    for (qsizetype i = 0; i < all; ++i) {
        BarButton* button = _buttons[i];
        button->setCompact(compact);
        button->setVisible(i < shown);
        if (i >= shown) _hidden.append(button);
    }
    _more->setVisible(!_hidden.isEmpty());

    // The notice beside the buttons when it fits there whole, else under them.
    const int used = rowWidth(shown, compact) + (_hidden.isEmpty() ? 0 : _more->sizeHint().width() + spacing);
    const int beside = room - used - 4 - noticeMarkSide - spacing;
    const bool fitsBeside = _notice->fontMetrics().horizontalAdvance(_notice->text()) <= beside;
    const bool hasNotice = !_notice->text().isEmpty();
    _noticeMark->setVisible(hasNotice && fitsBeside);
    _notice->setVisible(hasNotice && fitsBeside);
    _below->setVisible(hasNotice && !fitsBeside);
    // The buttons take their new sizes now, not at the next layout pass.
    layout()->activate();
}

void TopBar::showMore()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    DarkPalette::apply(menu);
    for (BarButton* button : std::as_const(_hidden))
        menu->addAction(button->action());
    menu->popup(_more->mapToGlobal(QPoint(0, _more->height())));
}
