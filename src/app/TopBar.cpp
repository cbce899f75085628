#include "TopBar.h"

#include "BarButton.h"
#include "ElidedLabel.h"
#include "UIColors.h"
#include "state/MyHomePageState.h"

#include <QHBoxLayout>
#include <QLabel>

static constexpr int noticeMarkSide = 16;

TopBar::TopBar(const MyHomePageState& state, Actions actions, QWidget* parent)
    : Surface(UIColors::gray2, parent), _state(state)
{
    _closeFiles = barButton([&state] { return state.canCloseFiles(); }, Icons::Kind::Close,
        std::move(actions.closeFiles), QStringLiteral("Close Files"), this);
    _undo = barButton(
        [&state] { return state.canUndo(); }, Icons::Kind::Undo, std::move(actions.undo), QStringLiteral("Undo"), this);
    _cardSheet = barButton([&state] { return state.canMakeCardSheet(); }, Icons::Kind::QrCode,
        std::move(actions.makeCardSheet), QStringLiteral("Cards\u2026"), this);
    _cardSheet->setToolTip(QStringLiteral("Make a PDF of QR cards from a list"));
    _roster = barButton([&state] { return state.canLoadRoster(); }, Icons::Kind::Roster, std::move(actions.loadRoster),
        QStringLiteral("Roster\u2026"), this);
    _roster->setToolTip(QStringLiteral("Check the codes read against a list"));
    _saveReport = barButton([&state] { return state.canSaveReport(); }, Icons::Kind::Report,
        std::move(actions.saveReport), QStringLiteral("Save Report\u2026"), this);
    _saveReport->setToolTip(QStringLiteral("Save what the last run did as a CSV file"));

    _noticeMark = new QLabel(this);
    _noticeMark->setFixedSize(noticeMarkSide, noticeMarkSide);
    // A long path never widens the window: the label shows what fits, its
    // tooltip the whole.
    _notice = new ElidedLabel(this);
    QFont noticeFont = _notice->font();
    noticeFont.setPixelSize(13);
    _notice->setFont(noticeFont);
    QPalette noticeColors = _notice->palette();
    noticeColors.setColor(QPalette::WindowText, UIColors::color(UIColors::text));
    _notice->setPalette(noticeColors);
    _notice->setAccessibleName(QStringLiteral("Notice"));
    _notice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    for (BarButton* button : { _closeFiles, _undo, _cardSheet, _roster, _saveReport })
        layout->addWidget(button);
    layout->addSpacing(4);
    layout->addWidget(_noticeMark);
    layout->addWidget(_notice, 1);
    refresh();
}

void TopBar::refresh()
{
    for (BarButton* button : { _closeFiles, _undo, _cardSheet, _roster, _saveReport })
        button->refresh(_state.running);
    const MyHomePageState::ToolNotice& notice = _state.toolNotice;
    if (_notice->text() != notice.text) {
        _notice->setText(notice.text);
        _notice->setToolTip(notice.text);
        _noticeMark->setPixmap(notice.text.isEmpty()
                ? QPixmap()
                : Icons::icon(notice.failed ? Icons::Kind::ErrorCircle : Icons::Kind::CheckCircle,
                    UIColors::color(notice.failed ? UIColors::text : UIColors::green2))
                      .pixmap(QSize(noticeMarkSide, noticeMarkSide), devicePixelRatioF()));
    }
}
