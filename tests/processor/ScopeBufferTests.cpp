// The scope's frame exchange with the audio thread and the editor running at once: the
// ThreadSanitizer build runs it too.
#include "ScopeBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace
{
/** Block number k fills every sample of both channels with k and counts size - k % size samples, so
    a frame that mixed two blocks shows it.
*/
void fillAsBlock (ScopeBuffer::Frame& frame, int block)
{
    for (auto& channel : frame.samples)
        channel.fill ((float) block);

    frame.sampleCount = ScopeBuffer::size - block % ScopeBuffer::size;
}

/** The block a frame holds, or -1 when its samples or its count disagree. */
int blockShownBy (const ScopeBuffer::Frame& frame)
{
    const auto first = frame.samples[0][0];

    for (const auto& channel : frame.samples)
        if (std::any_of (channel.begin(), channel.end(), [&] (float s) { return s != first; }))
            return -1;

    const int block = (int) first;
    return frame.sampleCount == ScopeBuffer::size - block % ScopeBuffer::size ? block : -1;
}
} // namespace

TEST (ScopeBuffer, TheEditorAlwaysTakesTheNewestWholeBlockWhileTheAudioThreadPublishes)
{
    const auto scope = std::make_unique<ScopeBuffer>();
    std::atomic<int> lastPublished { 0 };
    std::atomic<bool> stop { false };

    std::thread audio ([&]
    {
        for (int block = 1; ! stop.load (std::memory_order_relaxed); ++block)
        {
            fillAsBlock (scope->frameToFill(), block);
            scope->publish();
            lastPublished.store (block, std::memory_order_release);
        }
    });

    int torn = 0, stale = 0, newestShown = 0;

    for (int take = 0; take < 20000 && torn + stale == 0; ++take)
    {
        const int newest = lastPublished.load (std::memory_order_acquire);
        const int block = blockShownBy (scope->takeLatest());
        torn += block < 0 ? 1 : 0;
        stale += block >= 0 && block < newest ? 1 : 0;
        newestShown = std::max (newestShown, block);
    }

    stop = true;
    audio.join();

    EXPECT_EQ (torn, 0) << "frames holding parts of two blocks";
    EXPECT_EQ (stale, 0) << "frames older than the newest block when taken";
    EXPECT_GT (newestShown, 1) << "the editor saw blocks arrive";
    EXPECT_EQ (blockShownBy (scope->takeLatest()), lastPublished.load()) << "after the audio stopped";
}
