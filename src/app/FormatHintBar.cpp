#include "FormatHintBar.h"

#include "TextLabel.h"
#include "UIColors.h"
#include "state/TextController.h"
#include "words/FormatHint.h"

#include <QHBoxLayout>
#include <QLabel>

FormatHintBar::FormatHintBar(TextController& format, QWidget* parent) : Surface(UIColors::gray4, parent)
{
    _hint = textLabel(QString(), 12, this);
    _hint->setAccessibleName(QStringLiteral("Format hint"));
    _hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    // In line with the text of the field above.
    layout->setContentsMargins(10, 0, 10, 6);
    layout->addWidget(_hint);
    connect(&format, &TextController::textChanged, this, &FormatHintBar::showHintFor);
    showHintFor(format.text());
}

void FormatHintBar::showHintFor(const QString& format)
{
    const QString hint = FormatHint::of(format);
    _hint->setText(hint);
    _hint->setToolTip(hint);
    setVisible(!hint.isEmpty());
}
