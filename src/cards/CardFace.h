#pragma once

#include "QrMatrix.h"

#include <QRectF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

// One card as it is printed: the code of its text, as large as the card
// allows, and the text itself beneath it, as large as it fits, wrapped and
// never cut off. Lengths in CardLayout's dots.
class CardFace
{
public:
    // Lays text out on a card; error says why it does not fit, in words for
    // the user. The code gets error correction Q where that leaves it
    // modules of at least CardLayout::smallestModule, else M.
    static CardFace fit(const QString& text, const QRectF& card, QString* error);
    // The same with a code of its own: it holds code, and caption is printed.
    static CardFace fit(const QString& code, const QString& caption, const QRectF& card, QString* error);

    CardFace();
    CardFace(CardFace&&) noexcept;
    CardFace& operator=(CardFace&&) noexcept;
    ~CardFace();

    bool isValid() const { return _code.size > 0; }
    // What is printed; codeText() what the code holds.
    const QString& text() const { return _text; }
    const QString& codeText() const { return _codeText; }
    const QrMatrix& code() const { return _code; }
    // The code with its quiet zone: a square of white around the modules.
    QRectF codeArea() const { return _codeArea; }
    qreal module() const;
    // Where the text's lines lie; every line fits its width.
    QRectF textArea() const { return _textArea; }
    qreal fontPixelSize() const;
    // The widest line's width, and the lines' number, as laid out.
    qreal widestLine() const;
    int lineCount() const;
    // Some character of the text has no glyph in any installed font, so the
    // card shows a box in its place; its code is right all the same.
    bool lacksGlyphs() const;

    void paint(QPainter& painter) const;

private:
    QString _text;
    QString _codeText;
    QrMatrix _code;
    QRectF _codeArea;
    QRectF _textArea;
    std::unique_ptr<QTextLayout> _layout;
};
