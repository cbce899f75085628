#pragma once

#include "tools/CardSheetRequest.h"

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>

// Where things go on a sheet of cards. Every length is in dots of 1/1200
// inch, the resolution the PDF is written at; a painter at another
// resolution scales, so that a page looks the same on paper and on screen.
namespace CardLayout {

inline constexpr qreal dotsPerInch = 1200;
constexpr qreal mm(qreal millimetres)
{
    return millimetres / 25.4 * dotsPerInch;
}
constexpr qreal pt(qreal points)
{
    return points / 72 * dotsPerInch;
}

// Printers leave the edge of the paper blank; the cut marks live in this margin.
inline constexpr qreal pageMargin = mm(10);
// White around a card's content, so that a crooked cut cuts no code or text.
inline constexpr qreal cardPadding = mm(5);
// The smallest module a phone or camera reads at arm's length on paper.
inline constexpr qreal smallestModule = mm(1);
// The white border a reader needs around a code, in modules.
inline constexpr int quietModules = 4;

QSizeF pageSize(Paper paper);
// Columns and rows of cards: 1, 2 (one above the other), 4 or 8.
QSize grid(int perPage);
// The cards of one page, row by row; they touch, so one cut parts two cards.
QList<QRectF> cards(Paper paper, int perPage);
// What a card's content may cover.
QRectF contentOf(const QRectF& card);
// Short lines in the margin on every cut line, and small crosses where cut
// lines meet inside the page.
QList<QLineF> cutMarks(Paper paper, int perPage);
// Where the line that tells how to photograph the cards goes: in the margin
// under the cards, between the first two cut marks there.
QRectF hintArea(Paper paper, int perPage);

} // namespace CardLayout
