/*
 * Fits a summary line into whatever width the label gets. A new line and a resize both end in
 * layOut, which measures the parts as plain text, shortens the leading ones and rebuilds the rich
 * text from the stored _line, not from what is displayed.
 */
#include "SummaryLabel.h"

#include "UIColors.h"

static const QString separator = QStringLiteral(" \u00B7 ");

SummaryLabel::SummaryLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFocusPolicy(Qt::NoFocus);
}

QSize SummaryLabel::minimumSizeHint() const
{
    return { 0, QLabel::minimumSizeHint().height() };
}

void SummaryLabel::setLine(const SummaryLine& line)
{
    if (line.parts == _line.parts && line.failedPart == _line.failedPart) return;
    _line = line;
    setToolTip(line.parts.join(u'\n'));
    // Tab stops at the line only while it holds the failures link.
    setFocusPolicy(line.failedPart >= 0 ? Qt::StrongFocus : Qt::NoFocus);
    layOut();
}

void SummaryLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    layOut();
}

void SummaryLabel::layOut()
{
    // A negative failedPart means there is no link: the tail is then empty and the whole line may
    // be elided.
    const qsizetype tailStart = _line.failedPart >= 0 ? _line.failedPart : _line.parts.size();
    const QString head = _line.parts.mid(0, tailStart).join(separator);
    const QStringList tail = _line.parts.mid(tailStart);
    const QString tailText = (head.isEmpty() || tail.isEmpty() ? QString() : separator) + tail.join(separator);
    const QFontMetrics metrics = fontMetrics();
    // A pixel to spare: the label's own layout rounds its text's width up.
    const int room = contentsRect().width() - metrics.horizontalAdvance(tailText) - 2;
    // Elided before escaping, so the cut cannot land inside an HTML entity. With contents 300 wide
    // and a tail of 120, the head gets 178.
    QString markup = metrics.elidedText(head, Qt::ElideRight, qMax(0, room)).toHtmlEscaped();
    for (qsizetype i = 0; i < tail.size(); ++i) {
        if (!markup.isEmpty()) markup += separator;
        const QString part = tail[i].toHtmlEscaped();
        // Both values go in through one arg call, so a percent sign and digit in the part are not
        // taken for a placeholder.
        markup += i == 0 && _line.failedPart >= 0 ? QStringLiteral("<a href=\"failed\" style=\"color: %1;\">%2</a>")
                                                        .arg(UIColors::color(UIColors::text).name(), part)
                                                  : part;
    }
    if (markup != text()) setText(markup);
}
