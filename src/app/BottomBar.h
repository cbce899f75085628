#pragma once

#include "SummaryLabel.h"
#include "Surface.h"

class CheckButton;
class FlatButton;
class MyHomePageState;
class QLabel;
class WindowActions;

// The progress of the current or last run with its summary line, the two run
// options and the Run/Stop button.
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

    // "" for a negative progress, else the whole percentage: "0%", "45%".
    static QString progressText(qint64 progress);

private:
    const MyHomePageState& _state;
    QLabel* _progress;
    SummaryLabel* _summary;
    CheckButton* _maximizeAccuracy;
    CheckButton* _dryRun;
    FlatButton* _run;
};
