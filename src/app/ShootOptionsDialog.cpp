/*
 * Shows the options of a shoot as two sets of radio buttons and a row of clock offsets, and reads
 * them back as a new ShootOptions. The radio buttons carry enum values as their ids, so options()
 * can cast the checked id straight back. The offset boxes are matched to the camera bodies by
 * position. Clock offsets can be edited while the order is by capture time.
 */
#include "ShootOptionsDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// A clock set a year wrong is the most anyone needs to mend.
static constexpr int offsetRange = 366 * 24 * 60 * 60;

// The ids in choices are the enum values, and current has to be one of them: otherwise no button
// is checked and checkedId() gives -1. The group must be new to the dialog, as its ids have to
// stay unique.
static QGroupBox* choiceBox(const QString& title, QButtonGroup* group, const QList<std::pair<int, QString>>& choices,
    int current, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    for (const auto& [id, words] : choices) {
        auto* button = new QRadioButton(words, box);
        group->addButton(button, id);
        button->setChecked(id == current);
        layout->addWidget(button);
    }
    return box;
}

ShootOptionsDialog::ShootOptionsDialog(const ShootOptions& current, const QStringList& bodies, QWidget* parent)
    : QDialog(parent), _bodies(bodies), _order(new QButtonGroup(this)), _cardPhotos(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Options"));
    using Order = ShootOptions::Order;
    QGroupBox* order = choiceBox(QStringLiteral("Order of the photos"), _order,
        { { int(Order::FileNumber), QStringLiteral("By file number") },
            { int(Order::CaptureTime), QStringLiteral("By capture time, for a shoot with several cameras") } },
        int(current.order), this);

    _clocks = new QGroupBox(QStringLiteral("Camera clocks"), this);
    auto* clocks = new QFormLayout(_clocks);
    auto* clocksIntro = new QLabel(bodies.isEmpty()
            ? QStringLiteral("The cameras of the photos show here once the photos are loaded by capture time.")
            : QStringLiteral("Seconds to add to the times each camera gives, for a clock set apart from the others."),
        _clocks);
    clocksIntro->setWordWrap(true);
    clocks->addRow(clocksIntro);
    for (const QString& body : bodies) {
        auto* seconds = new QSpinBox(_clocks);
        // Set before the value, because a spin box clamps to its range and starts at 0 to 99: an
        // offset of 3600 would end up as 99. The limit is 31,622,400 seconds either way.
        seconds->setRange(-offsetRange, offsetRange);
        seconds->setSuffix(QStringLiteral(" s"));
        seconds->setValue(int(current.clockOffsets.secondsOf(body)));
        seconds->setAccessibleName(body);
        clocks->addRow(body, seconds);
        // Appended in the order of bodies, which options() depends on when it pairs _offsets[i]
        // with _bodies[i].
        _offsets.append(seconds);
    }

    QGroupBox* cardPhotos = choiceBox(QStringLiteral("Photos of the cards"), _cardPhotos,
        { { int(CardPhotos::Rename), QStringLiteral("Rename them like the photos after them") },
            { int(CardPhotos::Leave), QStringLiteral("Leave them as they are") },
            { int(CardPhotos::MoveToCardsFolder), QStringLiteral("Move them into a folder \u201C_cards\u201D") } },
        int(current.cardPhotos), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The signal comes for the button switched off as well as the one switched on. updateClocks()
    // asks the group for the checked id, so the extra call does no harm.
    connect(_order, &QButtonGroup::idToggled, this, &ShootOptionsDialog::updateClocks);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(order);
    layout->addWidget(_clocks);
    layout->addWidget(cardPhotos);
    layout->addWidget(buttons);
    setMinimumWidth(420);
    // The buttons were checked before the signal was connected, so the first state has to be set
    // here.
    updateClocks();
}

void ShootOptionsDialog::updateClocks()
{
    // Disabling keeps the numbers, and options() reads them regardless, so offsets survive a
    // switch to file number order.
    _clocks->setEnabled(_order->checkedId() == int(ShootOptions::Order::CaptureTime));
}

ShootOptions ShootOptionsDialog::options() const
{
    ShootOptions chosen;
    chosen.order = ShootOptions::Order(_order->checkedId());
    chosen.cardPhotos = CardPhotos(_cardPhotos->checkedId());
    for (qsizetype i = 0; i < _bodies.size(); ++i) {
        // Zero means no correction and is not recorded: boxes showing 3600 and 0 give one offset,
        // for the first body.
        if (_offsets[i]->value() != 0) chosen.clockOffsets.set(_bodies[i], _offsets[i]->value());
    }
    return chosen;
}
