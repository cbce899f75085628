#pragma once

#include "words/RunSummary.h"

#include <QLabel>

// The summary line under the table, on one line whatever the width: the
// parts from the failures link on stay whole at its end, the parts before
// them give way with an ellipsis, and the tooltip has every part, one a
// line. The link is pressed with the pointer or, once Tab reaches it, the
// keyboard.
class SummaryLabel : public QLabel
{
    Q_OBJECT
public:
    explicit SummaryLabel(QWidget* parent = nullptr);

    void setLine(const SummaryLine& line);
    const SummaryLine& line() const { return _line; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    SummaryLine _line;
};
