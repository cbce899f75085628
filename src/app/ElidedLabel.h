#pragma once

#include <QLabel>

// A one-line label that shows as much of its text as fits, the middle left
// out (a path keeps its folder's start and its file name), and the whole
// text as its tooltip. It never asks for more width than it gets.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override { return { 0, QLabel::minimumSizeHint().height() }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
