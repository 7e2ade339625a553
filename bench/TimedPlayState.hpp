#pragma once

#include "states/PlayState.hpp"

namespace loam::bench {

/// The play state, timing its init.
class TimedPlayState : public PlayState {
public:
    void init() override;

    /// Wall time of the latest init, in milliseconds.
    double getInitMilliseconds() const { return initMilliseconds; }

private:
    double initMilliseconds = 0.0;
};

}
