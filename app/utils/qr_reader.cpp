/*
 * Turns a picture into the text of its QR code: reduced to 8-bit grey, wrapped without copying,
 * decoded, and returned only when the result is valid.
 */
#include "utils/qr_reader.h"

#include <QImage>

// The text comes as UTF-8 (the library's coming form, without its transition note).
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

std::optional<QString> readQrCode(const QImage& picture) {
    if (picture.isNull())
        return std::nullopt;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // `grey` must outlive the view, which points into its pixels; rows may be padded, so the
    // stride is passed.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(result.text());
}
