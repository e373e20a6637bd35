/*
 * Drives one plug-in instance from four unlocked threads at once and checks what they leave
 * behind. The threads play audio with controller messages, set parameters at random, save and
 * restore the state block, and open and close other instances. Shared atomic counters and flags
 * let the calling thread decide when each thread stops, and in what order, so that a final sweep
 * of parameter values is the one to check. A spinning barrier releases groups of threads at the
 * same moment, and thread names read from /proc before loading and at exit show which threads were
 * left running.
 */
#include "ConcurrencyHarness.h"

#include "SavedBlocks.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

namespace concurrency
{
namespace
{
    constexpr int blockLength = 256;
    // The exact number of child elements a saved "Root" document must have.
    constexpr int savedSettings = 20;

    // The least each thread does before a run may end, so that a slow (sanitized) build still mixes them.
    constexpr int minBlocks = 40, minChanges = 100, minSaves = 5, minInstances = 2;

    void pause()
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    /** What is wrong with a saved block; empty when it holds the magic, its text's length, the text
        and a zero byte, and the text is a "Root" document with every setting. */
    std::string problemsOf (const std::vector<char>& block)
    {
        const unsigned char magic[] { 0x56, 0x43, 0x32, 0x21 };

        // Nine bytes is the least a block can be: four of magic, four of length and the trailing
        // zero byte.
        if (block.size() < 9 || std::memcmp (block.data(), magic, sizeof (magic)) != 0)
            return "no magic in " + std::to_string (block.size()) + " bytes";

        int32_t length = 0;
        std::memcpy (&length, block.data() + 4, 4);

        // The header takes eight bytes and the terminator one, so a text of 100 bytes needs a
        // block of exactly 109.
        if (length <= 0 || block.size() != (size_t) length + 9 || block.back() != 0)
            return "length " + std::to_string (length) + " in " + std::to_string (block.size()) + " bytes";

        const auto document = juce::parseXML (juce::String::fromUTF8 (block.data() + 8, length));

        if (document == nullptr)
            return "text that does not parse";

        if (! document->hasTagName ("Root") || document->getNumChildElements() != savedSettings)
            return document->getTagName().toStdString() + " with " + std::to_string (document->getNumChildElements()) + " elements";

        return {};
    }

    int samplesOutOfRange (const std::vector<float>& samples)
    {
        // Written as a negation so that NaN, which fails every comparison, is counted along with
        // values beyond ±1.
        return (int) std::count_if (samples.begin(), samples.end(), [] (float s) { return ! (std::abs (s) <= 1.0f); });
    }

    class Run
    {
    public:
        explicit Run (HostRoads& hostToUse) : host (hostToUse) {}

        RunResult together (std::chrono::milliseconds duration, const std::function<void()>& hostGuiWork)
        {
            // The end is fixed before the threads start, so their start-up time counts toward the
            // duration.
            const auto end = std::chrono::steady_clock::now() + duration;
            std::thread audio ([this] { playAudio(); });
            std::thread automation ([this] { automate(); });
            std::thread state ([this] { saveAndRestore(); });
            std::thread instances ([this] { openAndClose(); });

            if (hostGuiWork)
                hostGuiWork();

            // Runs past the duration on a slow machine until each counter reaches its minimum.
            while (std::chrono::steady_clock::now() < end || ! everyThreadHasWorked())
                pause();

            // The state and instance threads stop, then the controllers go quiet; only then is the
            // automation's sweep the last word on every parameter.
            mixing = false;
            state.join();
            instances.join();
            quietControllers();
            sweepAllowed = true;
            automation.join();
            // Audio is stopped only after the sweep, so the last values are set while blocks are
            // still being processed.
            playing = false;
            audio.join();

            // result was written by the worker threads and is read only after every one of them
            // has joined.
            result.blocks = blocks;
            result.blocksSaved = saves;
            return result;
        }

    private:
        bool everyThreadHasWorked() const
        {
            // A run ends only when all four counters have reached their minimums.
            return blocks >= minBlocks && changes >= minChanges && saves >= minSaves && instancesOpened >= minInstances;
        }

        /** Noise with an impulse at full scale now and then, and both controllers at random values. */
        void playAudio()
        {
            // Each thread uses a fixed seed, so the samples and values it draws are the same from
            // run to run.
            std::mt19937 random (1);
            std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
            std::uniform_int_distribution<int> controllerValue (0, 127);
            std::vector<float> left (blockLength), right (blockLength);

            while (playing)
            {
                std::generate (left.begin(), left.end(), [&] { return noise (random); });
                std::generate (right.begin(), right.end(), [&] { return noise (random); });

                // An impulse every eighth block sits exactly at 1.0, the edge that
                // samplesOutOfRange still accepts.
                if (blocks % 8 == 0)
                    left[0] = right[blockLength / 2] = 1.0f;

                std::vector<ControllerMessage> controllers;

                if (controllersOn)
                    controllers = { { 0xB0, modeController, (std::uint8_t) controllerValue (random) },
                                    { 0xB0, dryWetController, (std::uint8_t) controllerValue (random) } };

                host.process (left, right, controllers);
                result.samplesOutOfRange += samplesOutOfRange (left) + samplesOutOfRange (right);
                ++blocks;
            }
        }

        /** Random values for random parameters, Mode among them; then, once nothing else changes
            them, one value for each. */
        void automate()
        {
            std::mt19937 random (2);
            std::uniform_int_distribution<int> anyParameter (0, numParameters - 1);
            std::uniform_real_distribution<float> anyValue (0.0f, 1.0f);

            while (mixing)
            {
                const auto index = anyParameter (random);
                host.setParameter (index, anyValue (random));
                host.readTexts (index);
                ++changes;
            }

            // Waits until the controllers are quiet, so that no controller message can overwrite a
            // value from the sweep.
            while (! sweepAllowed)
                pause();

            for (int index = 0; index < numParameters; ++index)
            {
                // The value is stored before it is set, and expectRunHeld later compares each
                // parameter against it exactly.
                result.lastValuesSet[(size_t) index] = anyValue (random);
                host.setParameter (index, result.lastValuesSet[(size_t) index]);
            }
        }

        void saveAndRestore()
        {
            for (int round = 0; mixing; ++round)
            {
                const auto block = host.saveState();

                if (auto problem = problemsOf (block); ! problem.empty())
                    result.malformedBlocks.push_back (std::move (problem));

                ++saves;

                // Even rounds restore the block as saved; odd rounds restore it after two passes
                // through withBinding with the Mode and DryWet controller numbers.
                if (round % 2 == 0)
                    host.restoreState (block);
                else
                    host.restoreState (withBinding (withBinding (block, "midiMapMode", modeController), "midiMapDryWet", dryWetController));
            }
        }

        void openAndClose()
        {
            while (mixing)
            {
                host.openAndCloseAnother();
                ++instancesOpened;
            }
        }

        /** The block under way may still carry controllers; the one after it carries none. */
        void quietControllers()
        {
            controllersOn = false;
            // If seen is 10, block 10 may have read controllersOn as true, so the wait lasts until
            // block 11, which started after the flag was cleared, has finished.
            const int seen = blocks;

            while (blocks < seen + 2)
                pause();
        }

        HostRoads& host;
        RunResult result;
        std::atomic<bool> playing { true }, mixing { true }, controllersOn { true }, sweepAllowed { false };
        std::atomic<int> blocks { 0 }, changes { 0 }, saves { 0 }, instancesOpened { 0 };
    };
}

RunResult runTogether (HostRoads& host, std::chrono::milliseconds together, const std::function<void()>& hostGuiWork)
{
    // The Run lives only for this call, and its threads are all joined before it returns.
    return Run (host).together (together, hostGuiWork);
}

void expectRunHeld (HostRoads& host, const RunResult& result)
{
    EXPECT_EQ (result.samplesOutOfRange, 0) << "in " << result.blocks << " blocks";
    EXPECT_EQ (result.malformedBlocks, std::vector<std::string>()) << "of " << result.blocksSaved << " saved";

    // Checked after the run, so each value must have outlasted every restore and controller
    // message.
    for (int index = 0; index < numParameters; ++index)
        EXPECT_EQ (host.parameter (index), result.lastValuesSet[(size_t) index]) << "parameter " << index;
}

namespace
{
    /** Holds each thread that arrives until the last one has: spun rather than woken, so that all of them
        go on within moments of each other. */
    class SpinBarrier
    {
    public:
        explicit SpinBarrier (int numThreadsToUse) : numThreads (numThreadsToUse) {}

        void arriveAndWait()
        {
            // The generation is read before arriving. The last thread to arrive bumps passed,
            // which releases every thread still spinning on its old generation.
            const int generation = passed;

            if (++arrived == numThreads)
            {
                // arrived is reset before passed is bumped, so a released thread that reaches the
                // next step at once counts toward the new step.
                arrived = 0;
                ++passed;
                return;
            }

            // Spins for the first thousand checks and yields after that, so that waiting threads
            // do not starve the threads they wait for.
            for (int spins = 0; passed == generation; ++spins)
                if (spins > 1000)
                    std::this_thread::yield();
        }

    private:
        const int numThreads;
        std::atomic<int> arrived { 0 }, passed { 0 };
    };

    std::multiset<std::string> threadNames()
    {
        std::multiset<std::string> names;

        // Each entry under /proc/self/task is one thread of this process. A multiset keeps
        // repeated names, one entry per thread.
        for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task"))
        {
            std::ifstream comm (task.path() / "comm");
            std::string name;
            std::getline (comm, name);
            names.insert (name);
        }

        return names;
    }
}

void startTogether (const std::vector<std::function<void()>>& work)
{
    // Every piece must reach the barrier before any of them runs, so all of them start within
    // moments of each other.
    SpinBarrier barrier ((int) work.size());
    std::vector<std::thread> threads;

    for (const auto& piece : work)
        threads.emplace_back ([&]
        {
            barrier.arriveAndWait();
            piece();
        });

    for (auto& thread : threads)
        thread.join();
}

void stepTogether (int rounds, const std::vector<Step>& steps)
{
    SpinBarrier barrier (threadsAtOnce);
    std::vector<std::thread> threads;

    for (int number = 0; number < threadsAtOnce; ++number)
        threads.emplace_back ([&, number]
        {
            for (int round = 0; round < rounds; ++round)
            {
                for (const auto& step : steps)
                {
                    // Each thread waits at the barrier before every step, so step k+1 starts only
                    // after all threads have finished step k.
                    barrier.arriveAndWait();
                    step (number);
                }
            }
        });

    for (auto& thread : threads)
        thread.join();
}

std::multiset<std::string> threadsBeforeLoading()
{
    // ThreadSanitizer starts a thread of its own beside the first one a program makes: make one first,
    // so that it counts among those already there.
    std::thread ([] {}).join();
    return threadNames();
}

void exitNamingThreadsLeft (const std::multiset<std::string>& before)
{
    // Well past a timer's period and a message thread's wake-up.
    std::this_thread::sleep_for (std::chrono::milliseconds (500));

    std::vector<std::string> left;
    const auto now = threadNames();
    // Both ranges are sorted multisets, so duplicates count: two threads named alike now against
    // one before leaves one of them.
    std::set_difference (now.begin(), now.end(), before.begin(), before.end(),
                         std::back_inserter (left));

    for (const auto& name : left)
        std::fprintf (stderr, "thread left behind: %s\n", name.c_str());

    // _Exit ends the process without running static destructors or atexit handlers, which could
    // touch the unloaded code.
    std::_Exit (left.empty() ? 0 : 1);
}

} // namespace concurrency
