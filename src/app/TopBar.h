#pragma once

#include "Surface.h"

#include <QList>

class BarButton;
class FlatButton;
class MyHomePageState;
class QHBoxLayout;
class QLabel;
class QMenu;
class WindowActions;

// Close Files and Undo, then the shoot's tools (card sheets, the roster, the
// report, the shoot's options), on the top edge of the window; what the
// tools last told sits at its right end, or under the buttons, wrapped, when
// it is longer than the room beside them.
//
// The buttons never clip: where their words do not fit they show their
// glyphs alone (their tooltips say the rest), and where even those do not,
// the last of them go into the menu of a "more" button at the end.
class TopBar : public Surface
{
    Q_OBJECT
public:
    TopBar(const MyHomePageState& state, const WindowActions& actions, QWidget* parent = nullptr);

    void refresh();

    BarButton* closeFilesButton() const { return _closeFiles; }
    BarButton* undoButton() const { return _undo; }
    BarButton* cardSheetButton() const { return _cardSheet; }
    BarButton* rosterButton() const { return _roster; }
    BarButton* saveReportButton() const { return _saveReport; }
    BarButton* shootOptionsButton() const { return _shootOptions; }
    BarButton* exportPspaButton() const { return _exportPspa; }
    BarButton* historyButton() const { return _history; }
    // Every button, in the order of the bar.
    const QList<BarButton*>& buttons() const { return _buttons; }
    // The button that opens the menu of the buttons there is no room for;
    // hidden while every button fits.
    FlatButton* moreButton() const { return _more; }
    // The notice, on the buttons' row or under it.
    QLabel* noticeLabel() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows as much of the bar as the width takes.
    void fit();
    void showMore();

    const MyHomePageState& _state;
    BarButton* _closeFiles;
    BarButton* _undo;
    BarButton* _cardSheet;
    BarButton* _roster;
    BarButton* _saveReport;
    BarButton* _shootOptions;
    BarButton* _exportPspa;
    BarButton* _history;
    QList<BarButton*> _buttons;
    FlatButton* _more;
    QHBoxLayout* _row;
    QLabel* _noticeMark;
    QLabel* _notice;
    QWidget* _below;
    QLabel* _belowMark;
    QLabel* _belowNotice;
    // The buttons that do not fit, in order; the more button's menu offers them.
    QList<BarButton*> _hidden;
};
