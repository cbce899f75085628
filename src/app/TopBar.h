#pragma once

#include "Surface.h"

class BarButton;
class MyHomePageState;
class QLabel;
class WindowActions;

// Close Files and Undo, then the shoot's tools (card sheets, the roster, the
// report), on the top edge of the window; what the tools last told sits at
// its right end.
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
    QLabel* noticeLabel() const { return _notice; }

private:
    const MyHomePageState& _state;
    BarButton* _closeFiles;
    BarButton* _undo;
    BarButton* _cardSheet;
    BarButton* _roster;
    BarButton* _saveReport;
    BarButton* _shootOptions;
    QLabel* _noticeMark;
    QLabel* _notice;
};
