#pragma once

#include <QString>

#include <optional>

class QImage;

// The text of the QR code that `picture` shows (a camera frame, a picture file); none when no code
// can be read in it. Any other kind of barcode is left alone.
std::optional<QString> readQrCode(const QImage& picture);
