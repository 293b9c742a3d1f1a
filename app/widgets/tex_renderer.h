#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

// One run of a TeX text: words shown as words, or TeX.
struct TexSegment {
    bool isTex = false;
    QString text;
    bool operator==(const TexSegment&) const = default;
};

// A text of the quiz records cut into its runs: words with TeX between "$$" marks ("Solve $$x^2=4$$"),
// or, without any "$$", TeX as a whole. An unclosed "$$" and what follows it are words.
std::vector<TexSegment> texSegments(const QString& text);

// One picture to draw: the runs of one text at a pixel size for a device pixel ratio.
struct TexRequest {
    std::vector<TexSegment> segments;
    double pixelSize = 16;
    double devicePixelRatio = 1;
};

// What draws TeX (KaTeX in VaskMedia; a stand-in in tests). Not a QObject, so that App and VaskMedia
// need no shared meta-object.
class TexRenderer {
public:
    // One picture per request, in the requests' order: an alpha mask (the ink opaque, the rest
    // transparent) with the request's device pixel ratio; a null image where that text could not be
    // drawn.
    using Done = std::function<void(std::vector<QImage> pictures)>;
    // The device-independent sizes of the pictures to come, in the requests' order, as soon as the
    // renderer knows them: the page can lay itself out while the pictures are still being drawn. An
    // empty size where it does not know.
    using Sized = std::function<void(std::vector<QSize> sizes)>;

    virtual ~TexRenderer() = default;
    // Draws the whole batch in one pass. `sized` runs at most once and `done` once, in that order,
    // always on a later turn of the event loop, and never after the renderer is gone.
    virtual void render(std::vector<TexRequest> batch, Sized sized, Done done) = 0;
};
