#pragma once

#include "Surface.h"

#include <functional>

class BarButton;
class MyHomePageState;
class QLabel;

// Close Files and Undo, then the shoot's tools (card sheets, the roster, the
// report), on the top edge of the window; what the tools last told sits at
// its right end.
class TopBar : public Surface
{
    Q_OBJECT
public:
    // What the presses go to; each decides itself whether a press counts.
    struct Actions
    {
        std::function<void()> closeFiles;
        std::function<void()> undo;
        std::function<void()> makeCardSheet;
        std::function<void()> loadRoster;
        std::function<void()> saveReport;
    };

    TopBar(const MyHomePageState& state, Actions actions, QWidget* parent = nullptr);

    void refresh();

    BarButton* closeFilesButton() const { return _closeFiles; }
    BarButton* undoButton() const { return _undo; }
    BarButton* cardSheetButton() const { return _cardSheet; }
    BarButton* rosterButton() const { return _roster; }
    BarButton* saveReportButton() const { return _saveReport; }
    QLabel* noticeLabel() const { return _notice; }

private:
    const MyHomePageState& _state;
    BarButton* _closeFiles;
    BarButton* _undo;
    BarButton* _cardSheet;
    BarButton* _roster;
    BarButton* _saveReport;
    QLabel* _noticeMark;
    QLabel* _notice;
};
