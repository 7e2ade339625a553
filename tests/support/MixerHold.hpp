#pragma once

namespace loam::test {

/// While it lives, OpenAL's device mixes nothing: every source keeps the
/// state and offset the game last gave it, however slowly the machine runs,
/// so a short sound the game started is still playing when the test looks.
/// run() lets the mixer play on in real time until hold() stops it again.
/// Needs the AudioManager's device; with none it does nothing.
class MixerHold {
public:
    MixerHold();
    ~MixerHold();
    MixerHold(const MixerHold&) = delete;
    MixerHold& operator=(const MixerHold&) = delete;

    void hold();
    void run();
    bool isHolding() const { return held; }

private:
    bool held = false;
    /// An ALCdevice, kept opaque so that users need no OpenAL header.
    void* heldDevice = nullptr;
};

}
