#include "CardSheet.h"

#include "CardLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <cmath>

// A card's text in an error message: enough to find it in the list.
static QString quoted(const QString& text)
{
    static constexpr qsizetype longest = 40;
    QString shown = text.simplified();
    if (shown.size() > longest) shown = shown.left(longest - 1) + QChar(0x2026);
    return QStringLiteral("\u201C%1\u201D").arg(shown);
}

CardSheet CardSheet::plan(const QStringList& entries, int perPage, Paper paper, QString* error)
{
    QList<CardText> cards;
    cards.reserve(entries.size());
    for (const QString& entry : entries)
        cards.append({ entry, entry });
    return plan(cards, perPage, paper, error);
}

CardSheet CardSheet::plan(const QList<CardText>& cards, int perPage, Paper paper, QString* error)
{
    CardSheet sheet;
    sheet._paper = paper;
    sheet._perPage = CardSheetOptions::isPerPage(perPage) ? perPage : 1;
    const QList<QRectF> slots = CardLayout::cards(paper, sheet._perPage);
    sheet._faces.reserve(size_t(cards.size()));
    for (qsizetype i = 0; i < cards.size(); ++i) {
        QString why;
        CardFace face = CardFace::fit(cards[i].code, cards[i].caption, slots[i % slots.size()], &why);
        if (!face.isValid()) {
            if (error) *error = QStringLiteral("entry %1 %2 is %3").arg(i + 1).arg(quoted(cards[i].caption), why);
            return {};
        }
        sheet._faces.push_back(std::move(face));
    }
    return sheet;
}

QList<int> CardSheet::entriesLackingGlyphs() const
{
    QList<int> lacking;
    for (size_t i = 0; i < _faces.size(); ++i) {
        if (_faces[i].lacksGlyphs()) lacking.append(int(i) + 1);
    }
    return lacking;
}

int CardSheet::pages() const
{
    return int((qsizetype(_faces.size()) + _perPage - 1) / _perPage);
}

void CardSheet::paintPage(QPainter& painter, int page) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A hairline a printer still prints.
    painter.setPen(QPen(Qt::black, CardLayout::pt(0.5)));
    for (const QLineF& mark : CardLayout::cutMarks(_paper, _perPage))
        painter.drawLine(mark);
    const size_t first = size_t(page) * size_t(_perPage);
    for (size_t i = first; i < qMin(_faces.size(), first + size_t(_perPage)); ++i)
        _faces[i].paint(painter);
    paintHint(painter, CardLayout::hintArea(_paper, _perPage));
    painter.restore();
}

QString CardSheet::shootingHint()
{
    return QStringLiteral("Photograph each card flat, filling a fifth of the frame, with no glare on it.");
}

QFont CardSheet::hintFont(const QRectF& area)
{
    QFont font;
    font.setFamilies({ QStringLiteral("DejaVu Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica") });
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    // 8 points where the margin has room, smaller where a narrow column has not.
    for (qreal points = 8;; points -= 0.5) {
        font.setPixelSize(int(std::lround(CardLayout::pt(points))));
        if (points <= 5 || QFontMetricsF(font).horizontalAdvance(shootingHint()) <= area.width()) return font;
    }
}

void CardSheet::paintHint(QPainter& painter, const QRectF& area)
{
    painter.setFont(hintFont(area));
    painter.setPen(Qt::black);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shootingHint());
}

QImage CardSheet::renderPage(int page, qreal dpi) const
{
    const qreal scale = dpi / CardLayout::dotsPerInch;
    const QSizeF size = CardLayout::pageSize(_paper) * scale;
    QImage image(size.toSize(), QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paintPage(painter, page);
    return image;
}
