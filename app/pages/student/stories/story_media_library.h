#pragma once

struct StoryMediaFactories;

// The VaskMedia library's factories, loaded from App's own folder on first use (null, with one console
// line, when it cannot be loaded); later calls give the same answer without trying again.
const StoryMediaFactories* storyMediaLibrary();
