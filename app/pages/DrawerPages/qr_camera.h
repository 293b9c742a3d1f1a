#pragma once

#include <QImage>
#include <QWidget>

// The live preview of the desktop's camera for the QR scanner, made by VaskMedia (Qt Multimedia):
// it shows the picture and hands over a frame now and then for reading. Without a camera it shows
// nothing and hands over nothing.
class QrCamera : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual bool hasCamera() const = 0;
    virtual void start() = 0;
    // Lets the camera go; start() takes it again.
    virtual void stop() = 0;

signals:
    void frameShown(const QImage& frame);
};
