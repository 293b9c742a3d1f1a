#pragma once

// The start of the program and the splash's route: the controllers that live for the process, each
// registered unless one is, so a return to the splash keeps the instances other pages hold. Those the
// splash and the start-up sequence use are made at once, before the first frame; the others at their
// first lookup.
class StartupBinding {
public:
    void dependencies() const;
};
