#pragma once

#include "SummaryLabel.h"
#include "Surface.h"

class BarButton;
class CheckButton;
class FlatButton;
class MyHomePageState;
class QLabel;
class WindowActions;

// The progress of the current or last run with its summary line, the two run
// options and the Run/Stop button; above them, after a run that saw codes it
// could not read, the offer of a dry run with Maximize Accuracy.
class BottomBar : public Surface
{
    Q_OBJECT
public:
    static constexpr int runButtonWidth = 70;

    BottomBar(const MyHomePageState& state, WindowActions& actions, QWidget* parent = nullptr);

    void refresh();

    QLabel* progressLabel() const { return _progress; }
    SummaryLabel* summaryLabel() const { return _summary; }
    CheckButton* maximizeAccuracyButton() const { return _maximizeAccuracy; }
    CheckButton* dryRunButton() const { return _dryRun; }
    FlatButton* runButton() const { return _run; }
    // The line that offers a dry run with Maximize Accuracy, and its button;
    // hidden while there is nothing Maximize Accuracy may read.
    QWidget* suggestion() const { return _suggestion; }
    QLabel* suggestionLabel() const { return _suggestionText; }
    BarButton* retryButton() const { return _retry; }

    // "" for a negative progress, else the whole percentage: "0%", "45%".
    static QString progressText(qint64 progress);

private:
    const MyHomePageState& _state;
    QWidget* _suggestion;
    QLabel* _suggestionText;
    BarButton* _retry;
    QLabel* _progress;
    SummaryLabel* _summary;
    CheckButton* _maximizeAccuracy;
    CheckButton* _dryRun;
    FlatButton* _run;
};
