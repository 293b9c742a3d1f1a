#include "media/media_face.h"

// The library's entry point for TeX, apart from the story media's so that either can change alone.
extern "C" __attribute__((visibility("default"))) const TexMediaFactories* vaskTexMedia() {
    static const TexMediaFactories factories{.abi = TexMediaAbi, .texRenderer = makeKatexRenderer};
    return &factories;
}
