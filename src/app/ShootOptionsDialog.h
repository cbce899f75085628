#pragma once

#include "rename/ShootOptions.h"

#include <QDialog>
#include <QList>

class QButtonGroup;
class QGroupBox;
class QSpinBox;

// Asks how a shoot is handled beyond its format: the order of its photos,
// how far each camera body's clock is off, and what becomes of the card
// photos. Bodies are those of the loaded list, as far as their capture times
// were read.
class ShootOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    ShootOptionsDialog(const ShootOptions& current, const QStringList& bodies, QWidget* parent = nullptr);

    ShootOptions options() const;

    QButtonGroup* orderButtons() const { return _order; }
    QButtonGroup* cardPhotosButtons() const { return _cardPhotos; }
    // One box a body, in the order of bodies.
    const QList<QSpinBox*>& offsetBoxes() const { return _offsets; }

private:
    void updateClocks();

    QStringList _bodies;
    QButtonGroup* _order;
    QButtonGroup* _cardPhotos;
    QGroupBox* _clocks;
    QList<QSpinBox*> _offsets;
};
