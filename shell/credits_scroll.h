#pragma once

namespace tavrin {

// Timer1 and the hidden VScroll1 of the about box: the credits' top within the viewing area
// Picture1, in twips. The text rises 25 twips every 25 ms from just below the viewing area and
// starts again from there once it has passed out at the top; once a pass, when a tick finds
// its top exactly 200 twips below the viewing area's top, the next tick waits 4 seconds.
struct CreditsScroll {
    static constexpr int kStep = 25;           // twips a tick
    static constexpr int kStepInterval = 25;   // ms
    static constexpr int kRestInterval = 4000; // ms
    static constexpr int kRestOffset = 200;    // twips below Picture1's top

    int Min = 0; // minus the height of Text1
    int Max = 0; // the height of Picture1
    int Value = 0;
    int textTop = 0; // Text1's top

    // As the about box loads: Text1 just below the viewing area, Value at Max.
    static CreditsScroll atLoad(int pictureHeight, int textHeight) {
        return {-textHeight, pictureHeight, pictureHeight, pictureHeight};
    }

    // One tick of Timer1 with Picture1's top; returns the interval until the next tick.
    int tick(int pictureTop) {
        const int interval = pictureTop + kRestOffset != textTop ? kStepInterval : kRestInterval;
        if (Value < Min + kStep)
            Value = Max;
        else
            Value -= kStep;
        textTop = Value;
        return interval;
    }
};

} // namespace tavrin
