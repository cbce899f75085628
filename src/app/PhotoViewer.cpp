#include "PhotoViewer.h"

#include "CheckButton.h"
#include "PhotoCanvas.h"
#include "PhotoDecoder.h"
#include "TextLabel.h"
#include "UIColors.h"
#include "WindowActions.h"
#include "concurrency/WhenFinished.h"
#include "state/MyHomePageState.h"
#include "words/ViewerText.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

PhotoViewer::PhotoViewer(const MyHomePageState& state, WindowActions& actions, QWidget* parent)
    : Surface(UIColors::gray2, parent), _state(state), _actions(actions)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Photo"));
    _title = textLabel(QString(), 18, this);
    _position = textLabel(QString(), 12, this);
    _names = textLabel(QString(), 13, this);
    _value = textLabel(QString(), 13, this);
    for (QLabel* label : { _title, _names, _value }) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setTextFormat(Qt::PlainText);
        // Long names are cut on screen, never widen the window.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    QLabel* keys = textLabel(QStringLiteral("\u2190 \u2192 previous, next \u00B7 Esc close"), 12, this);
    _canvas = new PhotoCanvas(this);

    auto* heading = new QHBoxLayout;
    heading->addWidget(_title, 1);
    heading->addWidget(_position);
    // With a roster, the photo may be made its pupil's portrait for the index.
    _useForIndex = checkButton(actions.action(Command::UseForIndex), this);
    auto* footing = new QHBoxLayout;
    footing->addWidget(_value, 1);
    footing->addWidget(_useForIndex);
    footing->addWidget(keys);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(4);
    layout->addLayout(heading);
    layout->addWidget(_names);
    layout->addWidget(_canvas, 1);
    layout->addLayout(footing);
}

void PhotoViewer::refresh()
{
    const qsizetype row = _state.currentRow;
    if (!_state.viewing || row < 0 || row >= _state.files.size()) return;
    _useForIndex->setVisible(_state.roster.has_value());
    const UIFile& file = _state.files.at(row);
    const ViewerText text = ViewerText::of(file, row, _state.files.size());
    _title->setText(text.title);
    _title->setToolTip(text.title);
    _position->setText(text.position);
    _names->setText(text.names);
    _names->setToolTip(text.names);
    _value->setText(text.value);
    // A run or Undo may have moved the file since: follow it to where it is.
    const QString path = file.pathOnDisk();
    if (path != _path) decode(path);
}

QSize PhotoViewer::fitSize() const
{
    // Hidden, the viewer is not laid out: the files area it is about to
    // cover is the nearest measure, the screen the farthest.
    const QWidget* shown = isVisible() || !parentWidget() ? static_cast<const QWidget*>(_canvas) : parentWidget();
    QSize area = shown->size();
    if (area.width() < 16 || area.height() < 16) {
        const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
        area = shownOn ? shownOn->availableSize() : QSize(1920, 1080);
    }
    return area * devicePixelRatioF();
}

void PhotoViewer::decode(const QString& path)
{
    _path = path;
    _decodedFor = fitSize();
    _canvas->showMessage(QStringLiteral("Loading\u2026"));
    const quint64 decode = ++_decode;
    const qreal ratio = devicePixelRatioF();
    // A viewer closed meanwhile takes no picture.
    whenFinished(PhotoDecoder::decodeLater(path, _decodedFor), this, [this, decode, ratio](QFuture<QImage> done) {
        if (decode != _decode) return;
        QImage image = done.result();
        if (image.isNull()) {
            _canvas->showMessage(QStringLiteral("No preview for this file"));
            return;
        }
        image.setDevicePixelRatio(ratio);
        _canvas->showImage(image);
    });
}

void PhotoViewer::resizeEvent(QResizeEvent* event)
{
    Surface::resizeEvent(event);
    // Grown past what was decoded: decode again for the larger area.
    if (!_path.isEmpty() && isVisible()) {
        const QSize now = fitSize();
        if (now.width() > _decodedFor.width() * 5 / 4 || now.height() > _decodedFor.height() * 5 / 4) decode(_path);
    }
}

void PhotoViewer::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        _actions.trigger(Command::PreviousPhoto);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        _actions.trigger(Command::NextPhoto);
        break;
    case Qt::Key_Space:
        _actions.trigger(Command::CloseViewer);
        break;
    default:
        Surface::keyPressEvent(event);
        return;
    }
    event->accept();
}
