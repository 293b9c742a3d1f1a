#pragma once

#include "media/media_face.h"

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

    struct Key {
        QString tex;
        double pixelSize = 0;
        double devicePixelRatio = 1;
        bool operator==(const Key&) const = default;
    };

    // The label gets its picture at once when one is kept, or once the next pass has drawn it.
    void request(TexLabel* label);
    // Starts a pass for these texts now, before any label asks for them: a page that has its
    // equations from a reply gets them drawn while it builds its rows. Labels of the same key made
    // later wait for that pass.
    void prepare(const QList<Key>& keys);
    // Whether `label` still waits for a pass that may give it its picture.
    bool isWaiting(const TexLabel* label) const;
    int passes() const { return m_passes; }

private:
    TexRenderQueue() = default;
    TexRenderer* renderer();
    void postPass();
    void runPass();
    void sizePass(int generation, const QList<Key>& keys, const std::vector<QSize>& sizes);
    void finishPass(int generation, const QList<Key>& keys, const std::vector<QImage>& pictures);
    // Adds `key` to the texts to draw unless it is kept or already on its way; true when added.
    bool ask(const Key& key);

    std::unique_ptr<TexRenderer> m_renderer;
    bool m_lookedForRenderer = false;
    // Kept pictures; a null one stands for a text that could not be drawn (not asked again).
    QHash<Key, QImage> m_pictures;
    // The labels waiting for each text not kept yet, and the texts not yet sent.
    QHash<Key, QList<QPointer<TexLabel>>> m_waiting;
    QList<Key> m_unsent;
    // The sizes of pictures on their way, once the renderer told them.
    QHash<Key, QSize> m_comingSizes;
    bool m_passPosted = false;
    // Bumped when the renderer changes: a pass of the one before is not heard.
    int m_generation = 0;
    int m_passes = 0;
};

size_t qHash(const TexRenderQueue::Key& key, size_t seed = 0) noexcept;
