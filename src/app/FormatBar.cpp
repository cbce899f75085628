#include "FormatBar.h"

#include "TextLabel.h"
#include "UIColors.h"
#include "state/TextController.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

static QString fieldStyle()
{
    // Transparent over the bar with an outline; the outline turns to the
    // theme's primary colour while the field has focus.
    const QString text = UIColors::color(UIColors::text).name();
    return QStringLiteral("QLineEdit { background: transparent; color: %1; font-size: 14px;"
                          " border: 1px solid rgba(0, 0, 0, 97); border-radius: 4px; padding: 5px 10px; }"
                          " QLineEdit:hover { border-color: %1; }"
                          " QLineEdit:focus { border: 2px solid palette(highlight); padding: 4px 9px; }")
        .arg(text);
}

namespace {

// The format field. Its own Undo takes back what was typed in it; with
// nothing of its own to take back, Ctrl+Z is the window's Undo of the run,
// so the key works from the first moment the window is shown.
class FormatField : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Undo) && !isUndoAvailable()) {
                event->ignore();
                return true;
            }
        }
        return QLineEdit::event(event);
    }
};

} // namespace

FormatBar::FormatBar(TextController& format, QWidget* parent) : Surface(UIColors::gray4, parent)
{
    setFixedHeight(50);

    QLabel* label = textLabel(QStringLiteral("Rename to:  "), 14, this);

    _field = new FormatField(format.text(), this);
    _field->setAccessibleName(QStringLiteral("Rename to"));
    _field->setStyleSheet(fieldStyle());
    label->setBuddy(_field);

    // Bound both ways; the guard keeps the cursor where it is while typing.
    connect(_field, &QLineEdit::textEdited, &format, &TextController::setText);
    connect(&format, &TextController::textChanged, _field, [this](const QString& text) {
        if (_field->text() != text) _field->setText(text);
    });
    // A token pressed is an edit the field's Undo takes back; a format set
    // whole (the stored one) starts the field afresh.
    connect(&format, &TextController::appended, _field, [this](const QString& tail) {
        _field->end(false);
        _field->insert(tail);
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(0);
    layout->addWidget(label);
    layout->addWidget(_field, 1);
}
