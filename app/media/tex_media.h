#pragma once

#include "widgets/tex_renderer.h"

#include <QString>

#include <memory>

// What VaskMedia hands back for TeX: the KaTeX renderer, on Qt WebEngine, that reads KaTeX from
// `katexFolder` (katex.min.js, katex.min.css, fonts/). Null where WebEngine would refuse to start or
// the folder lacks KaTeX.
struct TexMediaFactories {
    // Bumped whenever this layout or TexRenderer changes: App refuses a library built from other sources.
    int abi;
    std::unique_ptr<TexRenderer> (*texRenderer)(const QString& katexFolder);
};

inline constexpr int TexMediaAbi = 2;
inline constexpr auto TexMediaSymbol = "vaskTexMedia";
using TexMediaEntryPoint = const TexMediaFactories* (*)();

std::unique_ptr<TexRenderer> makeKatexRenderer(const QString& katexFolder);
