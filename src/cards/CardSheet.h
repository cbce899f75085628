#pragma once

#include "CardFace.h"

#include "tools/CardSheetRequest.h"

#include <QFont>
#include <QImage>
#include <QStringList>

#include <vector>

class QPainter;

// A whole sheet of cards, laid out before anything is written, so that an
// entry that does not fit stops the sheet rather than leave a PDF that
// lacks it.
class CardSheet
{
public:
    // Lays out one card an entry, in list order; error names the first
    // entry that does not fit (its number in the list and its text) and why.
    static CardSheet plan(const QStringList& entries, int perPage, Paper paper, QString* error);
    // The same for cards whose code holds one text and whose print another.
    static CardSheet plan(const QList<CardText>& cards, int perPage, Paper paper, QString* error);

    Paper paper() const { return _paper; }
    int perPage() const { return _perPage; }
    int pages() const;
    const std::vector<CardFace>& faces() const { return _faces; }
    // The numbers (from 1) of the entries whose text lacks glyphs.
    QList<int> entriesLackingGlyphs() const;

    // How to photograph a card, printed on every page.
    static QString shootingHint();

    // Paints one page in CardLayout's dots: the page's cards, the cut marks
    // and the shooting hint.
    void paintPage(QPainter& painter, int page) const;
    // The page as an image at dpi, white paper under it: the PDF's page as a
    // printer or a viewer shows it.
    QImage renderPage(int page, qreal dpi) const;

    // The hint's font in `area`: as large as fits it, on one line.
    static QFont hintFont(const QRectF& area);

private:
    static void paintHint(QPainter& painter, const QRectF& area);

    Paper _paper = Paper::A4;
    int _perPage = 1;
    std::vector<CardFace> _faces;
};
