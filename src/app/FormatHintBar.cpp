#include "FormatHintBar.h"

#include "ElidedLabel.h"
#include "Icons.h"
#include "TextLabel.h"
#include "UIColors.h"
#include "state/MyHomePageState.h"
#include "words/FormatHint.h"

#include <QGridLayout>
#include <QLabel>

static constexpr int markSide = 14;

FormatHintBar::FormatHintBar(const MyHomePageState& state, QWidget* parent)
    : Surface(UIColors::gray4, parent), _state(state)
{
    _warningMark = new QLabel(this);
    _warningMark->setFixedSize(markSide, markSide);
    _hint = textLabel(QString(), 12, this);
    _hint->setAccessibleName(QStringLiteral("Format hint"));
    // A warning is read whole: it wraps, never is cut.
    _hint->setWordWrap(true);
    _hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    _example = asTextLabel(new ElidedLabel(this), 12);
    _example->setAccessibleName(QStringLiteral("Example"));
    _example->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* layout = new QGridLayout(this);
    // In line with the text of the field above.
    layout->setContentsMargins(10, 0, 10, 6);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(2);
    layout->addWidget(_warningMark, 0, 0, Qt::AlignTop);
    layout->addWidget(_hint, 0, 1);
    layout->addWidget(_example, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    connect(&state.formatController, &TextController::textChanged, this, &FormatHintBar::showHintFor);
    showHintFor(state.formatController.text());
}

void FormatHintBar::refresh()
{
    showExample();
}

void FormatHintBar::showHintFor(const QString& format)
{
    const QString hint = FormatHint::of(format);
    _hint->setText(hint);
    _hint->setToolTip(hint);
    _hint->setVisible(!hint.isEmpty());
    _warningMark->setVisible(!hint.isEmpty());
    if (!hint.isEmpty() && _warningMark->pixmap().isNull()) {
        _warningMark->setPixmap(Icons::icon(Icons::Kind::ErrorCircle, UIColors::color(UIColors::text))
                                    .pixmap(QSize(markSide, markSide), devicePixelRatioF()));
    }
    showExample();
}

void FormatHintBar::showExample()
{
    const QString& format = _state.formatController.text();
    const QString file = _state.files.isEmpty() ? FormatHint::sampleFileName() : _state.files.first().path();
    const std::shared_ptr<const RosterFields> roster = _state.roster ? _state.roster->fields : nullptr;
    if (format == _exampleFormat && file == _exampleFile && roster == _exampleRoster) return;
    _exampleFormat = format;
    _exampleFile = file;
    _exampleRoster = roster;
    // With the roster's fields in the format, a card of the roster shows them.
    const std::optional<FormatHint::RosterCard> card
        = roster ? FormatHint::rosterCard(format, *roster, _state.roster->entries) : std::nullopt;
    const QString example = card ? FormatHint::example(format, UIFile(file), card->value, card->fields)
                                 : FormatHint::example(format, UIFile(file));
    _example->setText(example);
    _example->setToolTip(example);
    _example->setVisible(!example.isEmpty());
}
