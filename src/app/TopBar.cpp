#include "TopBar.h"

#include "BarButton.h"
#include "ElidedLabel.h"
#include "UIColors.h"
#include "WindowActions.h"
#include "state/MyHomePageState.h"

#include <QHBoxLayout>
#include <QLabel>

static constexpr int noticeMarkSide = 16;

TopBar::TopBar(const MyHomePageState& state, const WindowActions& actions, QWidget* parent)
    : Surface(UIColors::gray2, parent), _state(state)
{
    const auto button
        = [&](Command command) { return barButton(actions.action(command), WindowActions::glyph(command), this); };
    _closeFiles = button(Command::CloseFiles);
    _undo = button(Command::Undo);
    _cardSheet = button(Command::MakeCardSheet);
    _roster = button(Command::LoadRoster);
    _saveReport = button(Command::SaveReport);
    _shootOptions = button(Command::ChooseShootOptions);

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
    for (BarButton* button : { _closeFiles, _undo, _cardSheet, _roster, _saveReport, _shootOptions })
        layout->addWidget(button);
    layout->addSpacing(4);
    layout->addWidget(_noticeMark);
    layout->addWidget(_notice, 1);
    refresh();
}

void TopBar::refresh()
{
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
