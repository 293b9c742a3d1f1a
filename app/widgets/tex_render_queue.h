#pragma once

#include "widgets/tex_renderer.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class TexLabel;

// Gathers the TeX labels asked for in one turn of the event loop into one pass of the renderer, and
// keeps every picture for the process, per text, pixel size and device pixel ratio (the colour is
// the label's, applied when painted). The renderer is VaskMedia's, loaded on the first request;
// without it the labels keep their plain-text stand-in.
class TexRenderQueue {
public:
    static TexRenderQueue& instance();

    // Puts `renderer` in place of the current one (null: none). Labels waiting for a picture are
    // asked of the new one; pictures already made are kept.
    void setRenderer(std::unique_ptr<TexRenderer> renderer);
    // Forgets the pictures made so far, and whether a renderer was looked for.
    void reset();

    // The label gets its picture at once when one is kept, or once the next pass has drawn it.
    void request(TexLabel* label);
    int passes() const { return m_passes; }

    struct Key {
        QString tex;
        double pixelSize = 0;
        double devicePixelRatio = 1;
        bool operator==(const Key&) const = default;
    };

private:
    TexRenderQueue() = default;
    TexRenderer* renderer();
    void postPass();
    void runPass();
    void finishPass(int generation, const QList<Key>& keys, const std::vector<QImage>& pictures);

    std::unique_ptr<TexRenderer> m_renderer;
    bool m_lookedForRenderer = false;
    // Kept pictures; a null one stands for a text that could not be drawn (not asked again).
    QHash<Key, QImage> m_pictures;
    // The labels waiting for each text not kept yet, and the texts not yet sent.
    QHash<Key, QList<QPointer<TexLabel>>> m_waiting;
    QList<Key> m_unsent;
    bool m_passPosted = false;
    // Bumped when the renderer changes: a pass of the one before is not heard.
    int m_generation = 0;
    int m_passes = 0;
};

size_t qHash(const TexRenderQueue::Key& key, size_t seed = 0) noexcept;
