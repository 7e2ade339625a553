/*
 * Pauses and resumes OpenAL's device through an extension whose functions are looked up at run
 * time. The held flag pairs the calls, so repeating hold or run does nothing.
 */
#include "support/MixerHold.hpp"

#include "app/AudioManager.hpp"

#include <AL/alc.h>
#include <AL/alext.h>

namespace loam::test {
namespace {

// Gives null without audio, a current context or the pause extension; hold then leaves held false,
// which callers see through isHolding.
ALCdevice* currentDevice()
{
    if (!AudioManager::getInstance().isAvailable())
        return nullptr;
    ALCcontext* const context = alcGetCurrentContext();
    ALCdevice* const device = context ? alcGetContextsDevice(context) : nullptr;
    if (!device || alcIsExtensionPresent(device, "ALC_SOFT_pause_device") != ALC_TRUE)
        return nullptr;
    return device;
}

// The cast is unchecked: Function must be the pointer type that belongs to name.
template <typename Function>
Function deviceFunction(ALCdevice* device, const char* name)
{
    return reinterpret_cast<Function>(alcGetProcAddress(device, name));
}

}

MixerHold::MixerHold()
{
    hold();
}

MixerHold::~MixerHold()
{
    run();
}

void MixerHold::hold()
{
    if (held)
        return;
    if (ALCdevice* const device = currentDevice()) {
        deviceFunction<LPALCDEVICEPAUSESOFT>(device, "alcDevicePauseSOFT")(device);
        heldDevice = device;
        held = true;
    }
}

void MixerHold::run()
{
    // The device held, not the current one: a test may give the device up meanwhile.
    if (!held)
        return;
    ALCdevice* const device = static_cast<ALCdevice*>(heldDevice);
    deviceFunction<LPALCDEVICERESUMESOFT>(device, "alcDeviceResumeSOFT")(device);
    held = false;
}

}
