/*
 * Collects TeX texts into renderer passes and hands the results to the labels. Requests and
 * preparations both register a key as waiting and unsent; a pass moves the unsent keys to the
 * renderer, whose replies first tell sizes and then bring pictures, which are kept and end the
 * waiting. Unsent keys are also waiting ones, and a waiting key is not queued twice. Each pass
 * carries a generation number, so replies from before a renderer change or a reset are dropped.
 * Nothing is locked: like the widgets it serves, the queue belongs to the GUI thread.
 */
#include "widgets/tex_render_queue.h"

#include "media/media_face.h"
#include "widgets/tex_label.h"

#include "engine/host/own_library.h"
#include "engine/host/shared_gl_context.h"

#include <QDebug>
#include <QDir>
#include <QTimer>

#include <utility>

// Pairs the marks from left to right: "Solve $$x$$ now" gives the words "Solve ", the TeX "x" and
// the words " now". An empty text gives no segments.
std::vector<TexSegment> texSegments(const QString& text) {
    static const QString mark = QStringLiteral("$$");
    std::vector<TexSegment> segments;
    if (!text.contains(mark)) {
        if (!text.isEmpty())
            segments.push_back({.isTex = true, .text = text});
        return segments;
    }
    const auto add = [&segments](bool isTex, QString part) {
        if (part.isEmpty())
            return;
        // Neighbours of one kind are joined. In "$$a$$$$b$$" the empty words between the pairs are
        // skipped, so the result is the single TeX run "ab".
        if (!segments.empty() && segments.back().isTex == isTex)
            segments.back().text += part;
        else
            segments.push_back({.isTex = isTex, .text = std::move(part)});
    };
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(mark, from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(mark, open + mark.size());
        // Covers both no further mark and an opening mark without a partner. The rest is taken
        // from `from`, so the unclosed mark stays visible: "a $$b" is one run of words.
        if (close < 0) {
            add(false, text.mid(from));
            break;
        }
        add(false, text.mid(from, open - from));
        add(true, text.mid(open + mark.size(), close - open - mark.size()));
        from = close + mark.size();
    }
    return segments;
}

size_t qHash(const TexRenderQueue::Key& key, size_t seed) noexcept {
    // Has to use the same fields as Key's comparison. The device pixel ratio is among them, so a
    // text shown at ratios 1 and 2 is drawn once for each.
    return qHashMulti(seed, key.tex, key.pixelSize, key.devicePixelRatio);
}

namespace {

std::unique_ptr<TexRenderer> loadKatexRenderer() {
    // Qt WebEngine, which VaskMedia links, looks for the shared OpenGL context as it is loaded.
    engine::shareOpenGLContexts();
    QString error;
    const auto entry = reinterpret_cast<TexMediaEntryPoint>(
        engine::loadLibrarySymbol(engine::ownFolder(), QStringLiteral("VaskMedia"), TexMediaSymbol, error));
    const TexMediaFactories* factories = entry ? entry() : nullptr;
    // Checks the table only if the symbol was found; otherwise the loader's own error text is kept
    // for the message below.
    if (entry && (!factories || factories->abi != TexMediaAbi || !factories->texRenderer)) {
        factories = nullptr;
        error = QStringLiteral("it was built from other sources");
    }
    if (!factories) {
        qInfo().noquote() << QStringLiteral("equations: cannot load VaskMedia, TeX is shown as text: ") +
                                 error;
        return nullptr;
    }
    return factories->texRenderer(QDir(engine::ownFolder()).filePath(QStringLiteral("katex")));
}

} // namespace

TexRenderQueue& TexRenderQueue::instance() {
    static TexRenderQueue queue;
    return queue;
}

void TexRenderQueue::setRenderer(std::unique_ptr<TexRenderer> renderer) {
    // Replies still due from the renderer being replaced carry the old number and are ignored, so
    // its keys have to be sent again below.
    ++m_generation;
    m_renderer = std::move(renderer);
    // Set for a null renderer too, so that renderer() does not load the library in its place.
    m_lookedForRenderer = true;
    // Texts the one before could not draw may be drawn by this one.
    m_pictures.removeIf([](const auto& kept) { return kept.value().isNull(); });
    m_comingSizes.clear();
    // What the one before still had to draw goes to this one.
    m_unsent = m_waiting.keys();
    if (!m_unsent.isEmpty())
        postPass();
}

// Labels still waiting are let go and keep showing their text. A timer already posted stays
// posted; it finds nothing to send unless new texts were asked for meanwhile. The pass count is
// not reset.
void TexRenderQueue::reset() {
    ++m_generation;
    m_renderer.reset();
    m_lookedForRenderer = false;
    m_pictures.clear();
    m_waiting.clear();
    m_unsent.clear();
    m_comingSizes.clear();
}

TexRenderer* TexRenderQueue::renderer() {
    if (!m_lookedForRenderer) {
        // Set before loading, so a failed load is not tried again until reset().
        m_lookedForRenderer = true;
        m_renderer = loadKatexRenderer();
    }
    return m_renderer.get();
}

void TexRenderQueue::request(TexLabel* label) {
    if (label->tex().isEmpty())
        return;
    const Key key{label->tex(), label->m_pixelSize, label->devicePixelRatioF()};
    // A kept null picture means the text could not be drawn: the label keeps its plain text and is
    // not put among the waiting.
    if (const auto kept = m_pictures.constFind(key); kept != m_pictures.cend()) {
        if (!kept->isNull())
            label->setPicture(*kept);
        return;
    }
    // Has to run before the label is appended below, since that creates the waiting entry and
    // ask() would then take the key as already queued. False here means that another request or
    // prepare() got there first, so the size may already be known.
    if (ask(key))
        postPass();
    else if (const auto coming = m_comingSizes.constFind(key); coming != m_comingSizes.cend())
        label->setComingSize(*coming);
    m_waiting[key].append(label);
}

void TexRenderQueue::prepare(const QList<Key>& keys) {
    bool added = false;
    // ask() stands left of the "or" so that it runs for every non-empty key, even after one was
    // added.
    for (const Key& key : keys)
        added = (!key.tex.isEmpty() && ask(key)) || added;
    // Also sends what labels have queued so far in this turn; a timer posted for those then finds
    // nothing left.
    if (added)
        runPass();
}

bool TexRenderQueue::ask(const Key& key) {
    if (m_pictures.contains(key) || m_waiting.contains(key))
        return false;
    // An empty list is enough to mark the key as on its way; prepare() has no label to put in it.
    m_waiting.insert(key, {});
    m_unsent.append(key);
    return true;
}

bool TexRenderQueue::isWaiting(const TexLabel* label) const {
    for (const QList<QPointer<TexLabel>>& labels : m_waiting)
        for (const QPointer<TexLabel>& waiting : labels)
            if (waiting == label)
                return true;
    return false;
}

void TexRenderQueue::postPass() {
    if (m_passPosted)
        return;
    m_passPosted = true;
    // Every label made in this turn goes into the same pass.
    QTimer::singleShot(0, [this] {
        // Cleared first, so that a request made during the pass can post the next one.
        m_passPosted = false;
        runPass();
    });
}

void TexRenderQueue::runPass() {
    if (m_unsent.isEmpty())
        return;
    TexRenderer* const drawer = renderer();
    // The null pictures stored here make later requests for the same texts return at once, until
    // setRenderer() or reset() removes them.
    if (!drawer) {
        // Nothing can draw TeX: the labels keep their text, and nobody asks again.
        for (const Key& key : std::as_const(m_unsent))
            m_pictures.insert(key, QImage());
        for (const Key& key : std::as_const(m_unsent))
            m_waiting.remove(key);
        m_unsent.clear();
        return;
    }
    // Empties the unsent list before rendering, so later texts go to a later pass. The callbacks
    // hold a copy of these keys because replies are matched to them by position.
    const QList<Key> keys = std::exchange(m_unsent, {});
    std::vector<TexRequest> batch;
    batch.reserve(keys.size());
    for (const Key& key : keys)
        batch.push_back({.segments = texSegments(key.tex),
                         .pixelSize = key.pixelSize,
                         .devicePixelRatio = key.devicePixelRatio});
    ++m_passes;
    const int generation = m_generation;
    drawer->render(
        std::move(batch),
        [this, generation, keys](std::vector<QSize> sizes) { sizePass(generation, keys, sizes); },
        [this, generation, keys](std::vector<QImage> pictures) { finishPass(generation, keys, pictures); });
}

void TexRenderQueue::sizePass(int generation, const QList<Key>& keys, const std::vector<QSize>& sizes) {
    if (generation != m_generation)
        return;
    // Sizes are only a hint: a short list, an empty size or a key nobody waits for any more is
    // passed over.
    for (qsizetype i = 0; i < keys.size() && i < qsizetype(sizes.size()); ++i) {
        const QSize size = sizes[size_t(i)];
        const auto waiting = m_waiting.constFind(keys[i]);
        if (size.isEmpty() || waiting == m_waiting.cend())
            continue;
        m_comingSizes.insert(keys[i], size);
        for (const QPointer<TexLabel>& label : *waiting)
            if (label)
                label->setComingSize(size);
    }
}

void TexRenderQueue::finishPass(int generation, const QList<Key>& keys, const std::vector<QImage>& pictures) {
    if (generation != m_generation)
        return;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // A missing picture counts as one that could not be drawn, so each key of the pass leaves
        // the waiting state.
        const QImage picture = i < qsizetype(pictures.size()) ? pictures[size_t(i)] : QImage();
        m_pictures.insert(keys[i], picture);
        m_comingSizes.remove(keys[i]);
        // The picture is stored and the waiting entry removed before any label is told.
        // setPicture() emits rendered(), and a slot may create labels of the same text, which then
        // find the kept picture, or delete labels of this list, which the guarded pointers show as
        // null.
        const QList<QPointer<TexLabel>> labels = m_waiting.take(keys[i]);
        for (const QPointer<TexLabel>& label : labels) {
            if (!label)
                continue;
            if (picture.isNull())
                label->setComingSize({}); // back to the plain text's size
            else
                label->setPicture(picture);
        }
    }
}
