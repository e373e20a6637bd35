#pragma once

#include <juce_events/juce_events.h>

#include <optional>

/** Holds JUCE's GUI side up for as long as it lives, as juce::ScopedJuceInitialiser_GUI does, for
    everything of the plug-in that needs JUCE (an instance, an AAX GUI).

    Hosts create and close instances on several threads at once, but JUCE counts its holders in a
    plain int and makes its message manager without a lock. Every holder's set-up and shut-down of
    JUCE goes through one lock of the whole process, so the count stays exact and JUCE shuts down
    when, and only when, the last holder goes. Only that step is locked: the rest of an instance's
    construction and destruction, an editor's teardown on the message thread among it, runs free.

    Declare it before every member that uses JUCE, so that it is made first and goes last.
*/
class JuceInitialiserGuard
{
public:
    JuceInitialiserGuard();
    ~JuceInitialiserGuard();

    JuceInitialiserGuard (const JuceInitialiserGuard&) = delete;
    JuceInitialiserGuard& operator= (const JuceInitialiserGuard&) = delete;

private:
    std::optional<juce::ScopedJuceInitialiser_GUI> initialiser;
};
