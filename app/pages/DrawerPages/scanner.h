#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QAbstractButton;
class QLabel;
class QrCamera;

// The QR scanner: the camera's live picture behind an orange viewfinder, and "Open image" for a
// picture file (the only way on a desktop without a camera). Every code read is reported by
// decoded(); its text never goes to the console, only its length.
class Scanner : public QWidget {
    Q_OBJECT

public:
    explicit Scanner(QWidget* parent = nullptr);
    ~Scanner() override;

    // Reads the code of one picture: a camera frame or a picture file. False when it holds none.
    bool read(const QImage& picture);
    // Asks for a picture file and reads it; a picture without a code says so.
    [[nodiscard]] QCoro::Task<> openImage();
    // Lets the camera go (the page's time-out, or its end).
    void stopCamera();

    bool hasCamera() const;
    QAbstractButton* openImageButton() const { return m_openImage; }
    // The text of the last code read; none before the first.
    std::optional<QString> lastCode() const { return m_lastCode; }

signals:
    void decoded(const QString& text);

private:
    void found(const QString& code);

    QrCamera* m_camera = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_code = nullptr;
    QAbstractButton* m_openImage = nullptr;
    std::optional<QString> m_lastCode;
};
