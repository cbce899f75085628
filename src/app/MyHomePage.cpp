#include "MyHomePage.h"

#include "MyHomePageState.h"

#include <QLabel>
#include <QVBoxLayout>

MyHomePage::MyHomePage(QWidget* parent) : QWidget(parent), _state(new MyHomePageState(this))
{
    auto* layout = new QVBoxLayout(this);
    auto* body = new QLabel(this);
    body->setObjectName(QStringLiteral("body"));
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->setText(_state->qrReader.isLoaded() ? QStringLiteral("Velmora") : _state->qrReader.loadError());
    layout->addWidget(body);
    resize(1000, 700);
    connect(_state, &MyHomePageState::changed, this, &MyHomePage::refresh);
}

MyHomePage::~MyHomePage() = default;

void MyHomePage::refresh() { }
