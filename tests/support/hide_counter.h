#pragma once
// Counts how often the pointer is hidden while it lives: every drawing step hides the pointer
// first, so a count of 0 means that nothing was drawn.

#include "gfx/mouse.h"

class HideCounter {
public:
    HideCounter() {
        count = 0;
        SetOnHide(Count);
    }
    ~HideCounter() { SetOnHide(nullptr); }
    HideCounter(const HideCounter&) = delete;
    HideCounter& operator=(const HideCounter&) = delete;

    int Hides() const { return count; }

private:
    static void Count() { ++count; }
    static inline int count = 0;
};
