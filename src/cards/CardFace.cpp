#include "CardFace.h"

#include "CardLayout.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The text beneath the code: large, and smaller only as far as it must be.
constexpr qreal largestFont = CardLayout::pt(60);
constexpr qreal smallestFont = CardLayout::pt(10);
constexpr qreal fontStep = 0.9;
// The share of the card's height the code takes when the text leaves room.
constexpr qreal codeShare = 0.7;

QFont cardFont(qreal pixelSize)
{
    QFont font;
    font.setFamilies({ QStringLiteral("DejaVu Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica") });
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Bold);
    // Unhinted, so that lines break the same at every resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(qMax(1, int(std::lround(pixelSize))));
    return font;
}

// The text as it is shown: a line break in a CSV cell breaks the line, a
// tab is a space.
QString shownText(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    shown.replace(u'\n', QChar::LineSeparator);
    shown.replace(u'\r', QChar::LineSeparator);
    shown.replace(u'\t', u' ');
    return shown;
}

// Lays the text out in width; returns its height.
qreal layOut(QTextLayout& layout, qreal width)
{
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition({ 0, height });
        height += line.height();
    }
    layout.endLayout();
    return height;
}

struct Fit
{
    qreal font = 0;
    qreal textHeight = 0;
    qreal side = 0;
};

// The largest font, from the largest down, that leaves the code at least
// side; the code then takes what the text leaves, up to the width.
std::optional<Fit> fitFont(const QString& text, const QRectF& content, qreal largest, qreal side)
{
    for (qreal font = largest;; font = qMax(smallestFont, font * fontStep)) {
        QTextLayout layout(text, cardFont(font));
        const qreal height = std::ceil(layOut(layout, content.width()));
        if (content.height() - height >= side)
            return Fit { font, height, qMin(content.width(), content.height() - height) };
        if (font <= smallestFont) return std::nullopt;
    }
}

} // namespace

CardFace::CardFace() = default;
CardFace::CardFace(CardFace&&) noexcept = default;
CardFace& CardFace::operator=(CardFace&&) noexcept = default;
CardFace::~CardFace() = default;

CardFace CardFace::fit(const QString& text, const QRectF& card, QString* error)
{
    return fit(text, text, card, error);
}

CardFace CardFace::fit(const QString& codeText, const QString& text, const QRectF& card, QString* error)
{
    const QRectF content = CardLayout::contentOf(card);
    const QString shown = shownText(text);
    const qreal largest = qBound(smallestFont, content.height() * 0.12, largestFont);

    struct Candidate
    {
        QrMatrix code;
        qreal smallestSide;
    };
    QList<Candidate> candidates;
    for (const QrMatrix::Level level : { QrMatrix::Level::Q, QrMatrix::Level::M }) {
        std::optional<QrMatrix> code = QrMatrix::encode(codeText, level);
        if (!code) continue;
        const qreal smallestSide = (code->size + 2 * CardLayout::quietModules) * CardLayout::smallestModule;
        if (smallestSide <= content.width() && smallestSide <= content.height())
            candidates.append({ std::move(*code), smallestSide });
    }

    // First a code of its full share with the text as large as that
    // leaves; then a code as small as it may be.
    std::optional<Fit> fit;
    const Candidate* chosen = nullptr;
    for (const bool fullShare : { true, false }) {
        for (const Candidate& candidate : std::as_const(candidates)) {
            const qreal side = fullShare
                ? qMax(candidate.smallestSide, qMin(content.width(), content.height() * codeShare))
                : candidate.smallestSide;
            fit = fitFont(shown, content, largest, side);
            if (fit) {
                if (fullShare) fit->side = side;
                chosen = &candidate;
                break;
            }
        }
        if (chosen) break;
    }
    if (!chosen) {
        if (error) {
            *error = QrMatrix::encode(codeText, QrMatrix::Level::M)
                ? QStringLiteral("too long to print on a card of this size; choose fewer cards a page")
                : QStringLiteral("too long for a QR code");
        }
        return {};
    }

    CardFace face;
    face._text = text;
    face._codeText = codeText;
    face._code = chosen->code;
    const qreal block = fit->side + fit->textHeight;
    const qreal top = content.top() + (content.height() - block) / 2;
    face._codeArea = QRectF(content.center().x() - fit->side / 2, top, fit->side, fit->side);
    face._textArea = QRectF(content.left(), top + fit->side, content.width(), fit->textHeight);
    face._layout = std::make_unique<QTextLayout>(shown, cardFont(fit->font));
    layOut(*face._layout, content.width());
    return face;
}

qreal CardFace::module() const
{
    return _codeArea.width() / (_code.size + 2 * CardLayout::quietModules);
}

qreal CardFace::fontPixelSize() const
{
    return _layout ? _layout->font().pixelSize() : 0;
}

qreal CardFace::widestLine() const
{
    qreal widest = 0;
    for (int i = 0; _layout && i < _layout->lineCount(); ++i)
        widest = qMax(widest, _layout->lineAt(i).naturalTextWidth());
    return widest;
}

int CardFace::lineCount() const
{
    return _layout ? _layout->lineCount() : 0;
}

bool CardFace::lacksGlyphs() const
{
    // Where no installed font has a character, the layout falls back to the
    // first font's glyph 0, the empty box.
    if (!_layout) return false;
    const QList<QGlyphRun> runs = _layout->glyphRuns();
    return std::any_of(runs.cbegin(), runs.cend(), [](const QGlyphRun& run) {
        const QList<quint32> glyphs = run.glyphIndexes();
        return glyphs.contains(0);
    });
}

void CardFace::paint(QPainter& painter) const
{
    if (!isValid()) return;
    // One path for all dark modules, a rectangle a run: adjacent modules
    // show no seams in a PDF viewer, and the file stays small.
    const qreal step = module();
    const QPointF origin
        = _codeArea.topLeft() + QPointF(CardLayout::quietModules * step, CardLayout::quietModules * step);
    QPainterPath dark;
    dark.setFillRule(Qt::WindingFill);
    for (int y = 0; y < _code.size; ++y) {
        for (int x = 0; x < _code.size;) {
            if (!_code.dark(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < _code.size && _code.dark(x, y))
                ++x;
            dark.addRect(origin.x() + start * step, origin.y() + y * step, (x - start) * step, step);
        }
    }
    painter.fillPath(dark, Qt::black);
    painter.setPen(Qt::black);
    _layout->draw(&painter, _textArea.topLeft());
}
