#pragma once

#include <QImage>
#include <QWidget>

// The photo fitted to the area, centred, or a line in its place while there is none.
class PhotoCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit PhotoCanvas(QWidget* parent = nullptr);

    void showImage(const QImage& image);
    void showMessage(const QString& message);

    const QImage& image() const { return _image; }
    const QString& message() const { return _message; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage _image;
    QString _message;
};
