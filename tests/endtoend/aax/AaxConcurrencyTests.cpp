// The built plug-in's AAX exports under a host's threads at once: the process procedure with MIDI
// controllers, parameter requests and updates with their texts, both state chunks saved and
// restored, and other instances created and released. And instances and GUIs created and released on
// many threads at once, after which the last GUI's editor and the library's unload leave nothing of the
// plug-in running.

#include "AaxPluginHost.h"
#include "ConcurrencyHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include <unistd.h>

using namespace aaxplugin;

namespace
{
    constexpr std::uint32_t parameterChunkId = 0x656C636B; // 'elck'
    constexpr std::uint32_t stateChunkId = 0x6A756365;     // 'juce'
    constexpr double stereoLayout = 0x00010002;

    const char* const parameterIds[] { "0", "1", "2", "3", "4", "5", "6", "7", "8" };

    /** The host's controller: its rate, stereo in and out, and a steady transport. */
    void describeSession (aaxtest::SubstituteAaxHost& host)
    {
        host.controller.setOutputs (4, { 48000.0 });
        host.controller.setOutputs (5, { stereoLayout });
        host.controller.setOutputs (6, { stereoLayout });
        host.transport.setOutputs (3, { 120.0 });
        host.transport.setOutputs (4, { 4.0, 4.0 });
    }

    /** Runs one block through the process procedure, in place, as the host fills the instance's record. */
    void processBlock (const Registration& registration, const Instance& instance, std::vector<float>& left,
                       std::vector<float>& right, const AaxMidiNode* midi)
    {
        const float* const inputs[] { left.data(), right.data() };
        float* const outputs[] { left.data(), right.data() };
        const auto length = (std::int32_t) left.size();
        const std::int32_t bypass = 0;
        auto record = instance.record (inputs, outputs, &length, &bypass, midi);
        void* const records[] { &record };
        registration.process (records, records + 1);
    }

    /** One instance as an AAX host's threads reach it. */
    class AaxHostRoads final : public concurrency::HostRoads
    {
    public:
        AaxHostRoads (const Registration& registrationToUse, aaxtest::SubstituteAaxHost& hostToUse)
            : instance (registrationToUse, hostToUse), registration (registrationToUse), host (hostToUse) {}

        void process (std::vector<float>& left, std::vector<float>& right,
                      const std::vector<concurrency::ControllerMessage>& controllers) override
        {
            std::vector<AaxMidiMessage> messages;

            for (const auto& c : controllers)
                messages.push_back ({ 0, { c[0], c[1], c[2] } });

            const AaxMidiNode midi { (std::uint32_t) messages.size(), messages.data() };
            processBlock (registration, instance, left, right, &midi);
        }

        /** A control surface asks for the value, and the host's automation answers with it. */
        void setParameter (int index, float value) override
        {
            instance->setNormalizedParameterValue (parameterIds[index], value);
            instance->applyNormalizedParameterValue (parameterIds[index], value, 0);
        }

        float parameter (int index) override
        {
            double value = -1.0;
            instance->normalizedParameterValue (parameterIds[index], &value);
            return (float) value;
        }

        void readTexts (int index) override
        {
            AAX_CString text;
            instance->parameterValueText (parameterIds[index], &text, 31);
            instance->parameterDisplayName (parameterIds[index], &text);
        }

        /** Both chunks, as a session save takes them; the parameter chunk is kept for the restore. */
        std::vector<char> saveState() override
        {
            parameterChunk = instance.saveChunk (parameterChunkId);
            const auto state = instance.saveChunk (stateChunkId);
            return { state.begin(), state.end() };
        }

        void restoreState (const std::vector<char>& block) override
        {
            instance.loadChunk (parameterChunkId, parameterChunk);
            instance.loadChunk (stateChunkId, std::string (block.begin(), block.end()));
        }

        void openAndCloseAnother() override
        {
            const Instance other (registration, host);
            std::vector<float> left (256), right (256);
            processBlock (registration, other, left, right, nullptr);
        }

        const Instance instance;

    private:
        const Registration& registration;
        aaxtest::SubstituteAaxHost& host;
        std::string parameterChunk;
    };
}

TEST (AaxConcurrency, EveryThreadAtOnceKeepsTheOutputSoundTheBlocksWholeAndTheLastValuesSet)
{
    // Headless: no GUI is made here.
    unsetenv ("DISPLAY");

    aaxtest::SubstituteAaxHost host;
    describeSession (host);

    PluginLibrary library (LUMARRO_PLUGIN_PATH);
    ASSERT_EQ (library.startup (host.hostUnknown()), resultSuccess);
    IACFUnknown* definition = nullptr;
    ASSERT_EQ (library.registerPlugin (host.hostUnknown(), &definition), resultSuccess);

    {
        const auto registration = Registration::readFrom (host);
        AaxHostRoads roads (registration, host);
        const auto result = concurrency::runTogether (roads, std::chrono::milliseconds (300));
        concurrency::expectRunHeld (roads, result);
    }

    definition->release();
    EXPECT_EQ (library.canUnloadNow (nullptr), 0);
    EXPECT_EQ (library.shutdown (nullptr), resultSuccess);
}

namespace
{
/** Far more rounds than JUCE's own count takes to lose an update when nothing guards it. */
constexpr int openCloseRounds = concurrency::triesOfARace (3000);

[[noreturn]] void failInChild (const char* what)
{
    std::fprintf (stderr, "%s\n", what);
    std::_Exit (2);
}

/** A host that loads a session in parallel and closes it in parallel, many times, each instance with its
    GUI; then a last instance's GUI shows its editor and closes it, everything is released, the library shut
    down and unloaded. */
[[noreturn]] void createAndReleaseOnEveryThreadThenUnload()
{
    const auto threadsBefore = concurrency::threadsBeforeLoading();
    aaxtest::SubstituteAaxHost host;
    describeSession (host);

    auto library = std::make_unique<PluginLibrary> (LUMARRO_PLUGIN_PATH);
    IACFUnknown* definition = nullptr;

    if (library->startup (host.hostUnknown()) != resultSuccess || library->registerPlugin (host.hostUnknown(), &definition) != resultSuccess)
        failInChild ("the plug-in did not start");

    const auto registration = Registration::readFrom (host);
    std::vector<std::unique_ptr<Instance>> instances (concurrency::threadsAtOnce);
    std::vector<std::unique_ptr<Gui>> guis (concurrency::threadsAtOnce);

    // Each kind of object in a step of its own, so that their set-ups and shut-downs meet.
    concurrency::stepTogether (openCloseRounds,
                               { [&] (int thread) { instances[(size_t) thread] = std::make_unique<Instance> (registration, host); },
                                 [&] (int thread) { guis[(size_t) thread] = std::make_unique<Gui> (registration); },
                                 [&] (int thread) { guis[(size_t) thread] = nullptr; },
                                 [&] (int thread) { instances[(size_t) thread] = nullptr; } });

    {
        const Instance last (registration, host);
        ControllerWithEffect controller (*host.controllerUnknown(), reinterpret_cast<IACFUnknown*> (last.effect));
        const Gui gui (registration);

        AAX_Point size {};

        if (gui->initialize (&controller) != resultSuccess || gui->viewSize (&size) != resultSuccess)
            failInChild ("the editor did not open");

        // The editor's timers run on the plug-in's own message thread meanwhile.
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
        gui->uninitialize();
    }

    definition->release();
    library->shutdown (nullptr);

    if (library->canUnloadNow (nullptr) != 0)
        failInChild ("objects still alive at the unload");

    library = nullptr;
    concurrency::exitNamingThreadsLeft (threadsBefore);
}
} // namespace

TEST (AaxConcurrency, InstancesAndGuisCreatedAndReleasedTogetherLeaveNothingRunningOnceTheLibraryIsUnloaded)
{
    // In a child process of its own: a thread left behind takes down the process it runs in. Headless:
    // the editor is made, but shown nowhere.
    unsetenv ("DISPLAY");
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (createAndReleaseOnEveryThreadThenUnload(), testing::ExitedWithCode (0), "");
}
