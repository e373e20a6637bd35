// The built plug-in's VST entry under a host's threads at once: audio with controllers, automation
// with the text and program calls, chunk saves and restores, and other instances opened and closed;
// and processing switched on while another thread sets the rate.

#include "VstHostRoads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST (VstConcurrency, EveryThreadAtOnceKeepsTheOutputSoundTheBlocksWholeAndTheLastValuesSet)
{
    const VstPluginLibrary library (LUMARRO_PLUGIN_PATH);
    VstHostRoads roads (library);

    const auto result = concurrency::runTogether (roads, std::chrono::milliseconds (300));
    concurrency::expectRunHeld (roads, result);
}

TEST (VstConcurrency, AResumeRacingARateChangeEndsPreparedAtTheNewRateEveryTime)
{
    const VstPluginLibrary library (LUMARRO_PLUGIN_PATH);
    SubstituteHost host (library, 44100.0f, 1024);
    constexpr int runs = concurrency::triesOfARace (2000);
    int atAnotherRate = 0;

    for (int run = 0; run < runs; ++run)
    {
        host.suspend();
        host.dispatch (10, 0, 0, nullptr, 44100.0f);

        concurrency::startTogether ({ [&] { host.resume(); },
                                      [&] { host.dispatch (10, 0, 0, nullptr, 48000.0f); } });

        // The default delay of 0.1 s puts an impulse's echo 4800 samples later at 48 kHz, 4410 at 44.1 kHz.
        std::vector<float> left (5120, 0.0f), right (5120, 0.0f);
        left[0] = right[0] = 1.0f;
        host.processInPlace (left, right);
        const auto echo = std::max_element (left.begin() + 100, left.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });

        if (echo - left.begin() != 4800)
            ++atAnotherRate;
    }

    EXPECT_EQ (atAnotherRate, 0) << "of " << runs << " runs";
}
