#pragma once

#include <QLabel>

// A label of plain text that wraps at word boundaries, and inside a word
// (a long path) where it must: its text is always shown whole, over as
// many lines as the width needs, never cut.
class WrappingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WrappingLabel(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
