#include "platform/FramePacer.hpp"

#include "platform/TimeSource.hpp"

namespace loam {
namespace {

constexpr float kFallbackHz = 60.f;

}

FramePacer::FramePacer(float refreshHz)
    : period(periodFor(refreshHz))
    , frameStart(TimeSource::now())
    , deadline(frameStart)
{
}

sf::Time FramePacer::periodFor(float refreshHz)
{
    const float hz = refreshHz > 0.f ? refreshHz : kFallbackHz;
    return sf::microseconds(static_cast<sf::Int64>(1e6f / hz + 0.5f));
}

sf::Time FramePacer::endFrame(bool presented)
{
    const sf::Time now = TimeSource::now();
    if (presented && lastPresented && !pacing)
        notePresented(now - frameStart);
    // A present after frames that showed nothing may return at once even where vertical sync
    // holds, so only presents in a row are judged.
    if (!presented)
        judged = 0;
    lastPresented = presented;
    if (presented && !pacing) {
        deadline = now;
        frameStart = now;
        return sf::Time::Zero;
    }
    deadline += period;
    // More than a period late: start a new row from here rather than rush frames to catch up.
    if (now - deadline >= period)
        deadline = now;
    const sf::Time wait = deadline > now ? deadline - now : sf::Time::Zero;
    frameStart = now + wait;
    return wait;
}

void FramePacer::notePresented(sf::Time interval)
{
    intervals[judged % kJudgedFrames] = interval;
    ++judged;
    if (judged < kJudgedFrames)
        return;
    sf::Time sum = sf::Time::Zero;
    for (const sf::Time value : intervals)
        sum += value;
    // Held by vertical sync, presents come once a refresh on average, never faster; jitter makes
    // single intervals shorter. Once seen faster, the pacing stays: where vertical sync does
    // hold after all, a paced frame still presents at the first refresh after its deadline.
    const sf::Int64 judgedFrames = static_cast<sf::Int64>(kJudgedFrames);
    if (sum.asMicroseconds() * 10 < period.asMicroseconds() * judgedFrames * 9)
        pacing = true;
}

}
