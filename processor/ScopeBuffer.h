#pragma once

#include <array>
#include <atomic>
#include <cstdint>

/** The start of each processed block, handed from the audio thread to the editor's scope
    without a lock, and kept for an editor that opens later.

    Three frames: the audio thread's, which it fills; the latest, which waits for the editor;
    and the editor's, which it draws. One atomic word holds the latest frame's index and whether
    it has arrived since the editor last took one. Each side owns its frame alone and trades it
    for the latest with one exchange, so neither waits for the other, nothing is allocated, and
    a frame the editor holds is one whole block, never parts of two. A frame the editor never
    took is simply replaced by the next block's.

    One thread at a time on each side: the audio thread fills and publishes, the message thread
    takes.
*/
class ScopeBuffer
{
public:
    static constexpr int size = 512;

    struct Frame
    {
        /** Left, then right: the first sampleCount samples of a block's output. */
        std::array<std::array<float, size>, 2> samples {};
        int32_t sampleCount = size;
    };

    /** The audio thread's own frame, to fill and then publish(). */
    Frame& frameToFill() noexcept { return frames[filling]; }

    /** The frame the audio thread published last. It may be the editor's or waiting for it, so
        the audio thread only reads it: to carry on what a block has no channel for.
    */
    const Frame& lastPublished() const noexcept { return frames[published]; }

    /** Makes the filled frame the latest, and takes the one it replaces to fill next (audio thread). */
    void publish() noexcept
    {
        published = filling;
        filling = latest.exchange (filling | freshBit, std::memory_order_acq_rel) & indexMask;
    }

    /** The newest published frame, which stays the message thread's until its next call; before
        the first block, a silent one.
    */
    const Frame& takeLatest() noexcept
    {
        if ((latest.load (std::memory_order_relaxed) & freshBit) != 0)
            reading = latest.exchange (reading, std::memory_order_acq_rel) & indexMask;

        return frames[reading];
    }

private:
    static constexpr uint32_t freshBit = 4, indexMask = 3;

    std::array<Frame, 3> frames;
    std::atomic<uint32_t> latest { 1 };
    uint32_t filling = 0, published = 1; // the audio thread's
    uint32_t reading = 2;                // the message thread's
};
