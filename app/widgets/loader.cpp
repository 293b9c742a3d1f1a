/*
 * Loads an animated image, fits it into a fixed box derived from the kit's measures and starts it
 * at once.
 */
#include "widgets/loader.h"

#include "widgets/kit_support.h"

#include <QMovie>

Loader::Loader(QWidget* parent)
    : QLabel(parent)
    , m_movie(new QMovie(assetPath(QString::fromLatin1(loadingAnimationAsset)), QByteArray(), this)) {
    setAccessibleName(QStringLiteral("Loading"));
    setAlignment(Qt::AlignCenter);
    const QSize box(px(kitW()), px(kitH() / 4));
    setFixedSize(box);
    // The animation keeps its proportions inside the box.
    m_movie->jumpToFrame(0);
    // Without a readable first frame the size is empty, and no scaled size is set.
    const QSize frame = m_movie->currentImage().size();
    if (!frame.isEmpty())
        m_movie->setScaledSize(frame.scaled(box, Qt::KeepAspectRatio));
    setMovie(m_movie);
    m_movie->start();
}
