/*
 * Drives SorvaneAudioProcessor block by block through the PreparedProcessor fixture, which
 * prepares it at 48 kHz with 512-sample blocks and attaches a FakePlayHead and a
 * RecordingListener. The tests cover MIDI-controller binding and learning, tempo-synced delay
 * targets, the output gain glide, the per-block length limit, the scope frames, and the stereo and
 * mono paths. Each test sets public fields or parameters directly, runs blocks through process or
 * processSilence, then reads the processor's state, the listener's recorded changes or the output
 * samples. The MonoProcessor tests build their own instance so they can change the channel layout.
 */
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    struct PreparedProcessor : ::testing::Test
    {
        // SetUp attaches the listener and TearDown detaches it, so each registration is paired
        // with its removal.
        void SetUp() override
        {
            processor.prepareToPlay (48000.0, 512);
            processor.setPlayHead (&playHead);
            processor.addListener (&listener);
        }

        void TearDown() override { processor.removeListener (&listener); }

        // The MIDI buffer is taken by value, so processBlock works on this copy; the check
        // afterwards asserts that every block leaves it empty, controller messages included.
        void process (juce::AudioSampleBuffer& buffer, juce::MidiBuffer midi = {})
        {
            processor.processBlock (buffer, midi);
            EXPECT_TRUE (midi.isEmpty()) << "the processor passes no MIDI on";
        }

        // Builds a zeroed stereo buffer of the given length; with numSamples 0 it still runs a
        // block, which the gain tests use to get past the first block.
        void processSilence (int numSamples, juce::MidiBuffer midi = {})
        {
            juce::AudioSampleBuffer buffer (2, numSamples);
            buffer.clear();
            process (buffer, std::move (midi));
        }

        /** Index of the loudest sample of a channel. */
        static int peakIndex (const juce::AudioSampleBuffer& buffer, int channel)
        {
            // The strict comparison keeps the earliest index among equal peaks; a buffer with no
            // samples gives 0.
            int best = 0;
            for (int i = 1; i < buffer.getNumSamples(); ++i)
                if (std::abs (buffer.getSample (channel, i)) > std::abs (buffer.getSample (channel, best)))
                    best = i;
            return best;
        }

        SorvaneAudioProcessor processor;
        FakePlayHead playHead;
        RecordingListener listener;
    };
}

TEST_F (PreparedProcessor, ControllersDriveTheirBoundParameters)
{
    // midiMap maps a parameter index to a controller number, so one controller (7 here) can drive
    // several parameters. A single message at 127 sets both 7 and 8 to 1.0, and the listener sees
    // one change per bound parameter, index 7 first.
    processor.midiMap[7] = 7;
    processor.midiMap[8] = 7;

    processSilence (32, controllerMessages ({ juce::MidiMessage::controllerEvent (1, 7, 127) }));

    EXPECT_EQ (processor.getParameter (7), 1.0f);
    EXPECT_EQ (processor.getParameter (8), 1.0f);
    // 3.1622777 is 10^(10/20), the linear factor for a 10 dB gain.
    EXPECT_FLOAT_EQ (processor.targetGain, 3.1622777f) << "+10 dB";
    ASSERT_EQ (listener.changes.size(), 2u);
    EXPECT_EQ (listener.changes[0].index, 7);
}

TEST_F (PreparedProcessor, GainFollowsTheSquareRootOfItsController)
{
    // Controller value 64 reaches parameter 8 as sqrt(64/127) = sqrt(0.5039) ≈ 0.7099, not as the
    // linear 0.5039.
    processor.midiMap[8] = 11;
    processSilence (32, controllerMessages ({ juce::MidiMessage::controllerEvent (2, 11, 64) }));
    EXPECT_NEAR (processor.getParameter (8), 0.7099f, 1e-4f);
}

TEST_F (PreparedProcessor, OtherMessagesChangeNothing)
{
    // Parameter 0 is bound to controller 1, but note-on, pitch-wheel and program-change messages
    // are not controller events. The flag is cleared first, so only this block could set it.
    processor.midiMap[0] = 1;
    processor.parametersChanged = false;
    processSilence (32, controllerMessages ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100),
                                              juce::MidiMessage::pitchWheel (1, 9000),
                                              juce::MidiMessage::programChange (1, 3) }));
    EXPECT_FALSE (processor.parametersChanged);
    EXPECT_TRUE (listener.changes.empty());
}

TEST_F (PreparedProcessor, LearningBindsTheControllerToTheTarget)
{
    // With learning on, the first controller message binds its number (20) to midiLearnIndex and
    // applies its value at once, with 127 giving 1.0.
    processor.midiLearnActive = true;
    processor.midiLearnIndex = 4;

    processSilence (32, controllerMessages ({ juce::MidiMessage::controllerEvent (1, 20, 127) }));

    EXPECT_EQ (processor.midiMap[4], 20);
    EXPECT_EQ (processor.getParameter (4), 1.0f);
    EXPECT_EQ (processor.midiLearnIndex, 4) << "learning stays on the same target";
}

TEST_F (PreparedProcessor, LearningGainSendsTheRawValueAfterTheMapping)
{
    // Parameter 8 is already bound to controller 30 and is also the learn target, so one message
    // at 64 yields two listener changes. The first is the mapped value sqrt(64/127) ≈ 0.7099; the
    // second is learning's raw 64/127 ≈ 0.5039.
    processor.midiMap[8] = 30;
    processor.midiLearnActive = true;
    processor.midiLearnIndex = 8;

    processSilence (32, controllerMessages ({ juce::MidiMessage::controllerEvent (1, 30, 64) }));

    ASSERT_EQ (listener.changes.size(), 2u);
    EXPECT_NEAR (listener.changes[0].value, 0.7099f, 1e-4f);
    EXPECT_FLOAT_EQ (listener.changes[1].value, 64.0f / 127.0f);
}

TEST_F (PreparedProcessor, AnOutOfRangeLearnTargetBindsNothing)
{
    processor.midiLearnActive = true;
    processor.midiLearnIndex = 9;
    processSilence (32, controllerMessages ({ juce::MidiMessage::controllerEvent (1, 20, 127) }));
    EXPECT_TRUE (listener.changes.empty());
}

TEST_F (PreparedProcessor, TheChannelFilterAlsoAppliesToLearning)
{
    // With idxMidiChannel set to 3, the message on channel 4 neither moves parameter 3 from 0.5
    // nor lets learning bind parameter 1, which stays -1. The later message on channel 3 does
    // both.
    processor.idxMidiChannel = 3;
    processor.midiMap[3] = 10;
    processor.midiLearnActive = true;
    processor.midiLearnIndex = 1;

    processSilence (32, controllerMessages ({ juce::MidiMessage::controllerEvent (4, 10, 0) }));
    EXPECT_EQ (processor.getParameter (3), 0.5f);
    EXPECT_EQ (processor.midiMap[1], -1);

    processSilence (32, controllerMessages ({ juce::MidiMessage::controllerEvent (3, 10, 0) }));
    EXPECT_EQ (processor.getParameter (3), 0.0f);
    EXPECT_EQ (processor.midiMap[1], 10);
}

TEST_F (PreparedProcessor, SyncAtOneTwentyGivesAQuarterNoteEcho)
{
    // At 120 bpm a quarter note lasts 0.5 s, so at 48 kHz the synced target is 0.5 × 48000 = 24000
    // samples. Parameter 2 at 1.0 is the sync setting these tests use, and parameter 0 at 15/24
    // selects the "1/4" entry, as the assertion confirms.
    playHead.bpm = 120.0;
    playHead.signature = juce::AudioPlayHead::TimeSignature { 4, 4 };
    processor.setParameter (2, 1.0f);
    processor.setParameter (0, 15.0f / 24.0f);
    ASSERT_EQ (noteValueNames[(size_t) processor.noteIndex], "1/4");

    processSilence (16);
    EXPECT_EQ (processor.delayLine.targetDelay, 24000.0f);
}

TEST_F (PreparedProcessor, SyncHoldsTheLongestDelayForSlowTempos)
{
    // At 20 bpm the longest note value asks for 24 s, or 1152000 samples, but the target stops at
    // 480000 samples (10 s at 48 kHz). A tempo of 0 must land on the same ceiling rather than
    // divide by zero.
    playHead.bpm = 20.0;
    playHead.signature = juce::AudioPlayHead::TimeSignature { 4, 4 };
    processor.setParameter (2, 1.0f);
    processor.setParameter (0, 1.0f);

    processSilence (16);
    EXPECT_EQ (processor.delayLine.targetDelay, 480000.0f) << "24 s asked";

    playHead.bpm = 0.0;
    processSilence (16);
    EXPECT_EQ (processor.delayLine.targetDelay, 480000.0f) << "a tempo of 0 is infinitely slow";
}

TEST_F (PreparedProcessor, SyncNeverTargetsANaN)
{
    // The first block at 120 bpm sets a 24000-sample target, so the later block at 0 bpm with a
    // zero denominator has a value to keep.
    playHead.bpm = 120.0;
    playHead.signature = juce::AudioPlayHead::TimeSignature { 4, 4 };
    processor.setParameter (2, 1.0f);
    processor.setParameter (0, 15.0f / 24.0f);
    processSilence (16);

    playHead.bpm = 0.0;
    playHead.signature = juce::AudioPlayHead::TimeSignature { 4, 0 };
    processSilence (16);
    EXPECT_EQ (processor.delayLine.targetDelay, 24000.0f) << "0 / 0 keeps the previous target";
}

TEST_F (PreparedProcessor, SyncKeepsWhatThePlayHeadDoesNotReport)
{
    // At 60 bpm in 3/8, the target is 0.25 × 60/60 × 8 × 48000 = 96000 samples. When the play head
    // stops reporting, the target stays put. When only the tempo is reported, doubled to 120 bpm,
    // the remembered denominator 8 halves the target to 48000.
    playHead.bpm = 60.0;
    playHead.signature = juce::AudioPlayHead::TimeSignature { 3, 8 };
    processor.setParameter (2, 1.0f);
    processor.setParameter (0, 15.0f / 24.0f);
    processSilence (16);
    const float expected = 0.25f * 60.0f / 60.0f * 8.0f * 48000.0f;
    EXPECT_EQ (processor.delayLine.targetDelay, expected);

    playHead.reports = false;
    processSilence (16);
    EXPECT_EQ (processor.delayLine.targetDelay, expected);

    playHead.reports = true;
    playHead.bpm = 120.0;
    playHead.signature.reset();
    processSilence (16);
    EXPECT_EQ (processor.delayLine.targetDelay, expected / 2.0f) << "the 3/8 signature stays";
}

TEST_F (PreparedProcessor, SyncWithoutAPlayHeadKeepsTheTarget)
{
    // With no play head, turning sync on leaves the target that parameter 0 at 0.5 gave while
    // unsynced.
    processor.setPlayHead (nullptr);
    processor.setParameter (0, 0.5f);
    const float before = processor.delayLine.targetDelay;
    processor.setParameter (2, 1.0f);
    processSilence (16);
    EXPECT_EQ (processor.delayLine.targetDelay, before);
}

TEST_F (PreparedProcessor, AFreshInstanceEchoesAtItsDefaultDelayFromItsFirstBlock)
{
    // Nothing was heard before the first block, so nothing glides into it: the echo is 0.1 s late.
    juce::AudioSampleBuffer buffer (2, 6000);
    // An impulse at sample 0 of the left channel; the scan below finds the first nonzero sample
    // after it, which must be 4800 samples at 48 kHz, with the delay already settled there.
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    process (buffer);

    int firstEcho = 1;
    while (firstEcho < buffer.getNumSamples() && buffer.getSample (0, firstEcho) == 0.0f)
        ++firstEcho;

    EXPECT_EQ (firstEcho, 4800);
    EXPECT_EQ (processor.delayLine.delay, 4800.0f);
    EXPECT_TRUE (processor.delayLine.isSettled());
}

TEST_F (PreparedProcessor, SyncedImpulseEchoesOnTheBeat)
{
    // The echo of an impulse at sample 0 comes 24000 samples later; blocks here are 16384 long, so
    // it lands in block 1 at 24000 − 16384 = 7616.
    playHead.bpm = 120.0;
    playHead.signature = juce::AudioPlayHead::TimeSignature { 4, 4 };
    processor.setParameter (2, 1.0f);
    processor.setParameter (0, 15.0f / 24.0f);
    processor.setParameter (7, 1.0f);
    processSilence (16);
    settleProcessor (processor);

    juce::AudioSampleBuffer longer (2, 16384);
    for (int block = 0; block < 3; ++block)
    {
        longer.clear();
        if (block == 0)
            longer.setSample (0, 0, 1.0f);
        process (longer);
        if (block == 1)
        {
            EXPECT_EQ (peakIndex (longer, 0), 24000 - 16384);
        }
    }
}

TEST_F (PreparedProcessor, OutputGainGlidesWithinOneBlock)
{
    processSilence (0); // a first block would start the gain on its target
    processor.setParameter (7, 0.0f);
    settleProcessor (processor);
    // targetGain is set directly, bypassing the parameters, so only the glide moves gain.
    processor.targetGain = 0.5f;

    juce::AudioSampleBuffer buffer (2, 512);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 512; ++i)
            buffer.setSample (channel, i, 1.0f);
    process (buffer);

    // The first-sample check shows one step per sample, gain = 0.995 × gain + 0.005 × target.
    // Going from 1 toward 0.5, 512 steps leave 0.5 + 0.5 × 0.995^512 ≈ 0.5 + 0.0384 = 0.5384.
    EXPECT_NEAR (processor.gain, 0.5384f, 5e-5f);
    EXPECT_EQ (buffer.getSample (1, 511), processor.gain) << "each sample takes the gain of its step";
    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), (float) (0.995 + 0.5 * 0.005));
}

TEST_F (PreparedProcessor, TheGainGlideAdvancesWithoutChannels)
{
    // A buffer with no channels still advances the glide by its 512 samples, reaching the same
    // 0.5384 as the stereo case.
    processSilence (0);
    processor.gain = 1.0f;
    processor.targetGain = 0.5f;
    juce::AudioSampleBuffer buffer (0, 512);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_NEAR (processor.gain, 0.5384f, 5e-5f);
}

TEST_F (PreparedProcessor, TheGainSettlesOntoItsTarget)
{
    // Twenty 512-sample blocks make 10240 steps, leaving a gap far below float resolution; exact
    // equality needs the gain to end on the target itself.
    processor.gain = 1.0f;
    processor.targetGain = 0.5f;
    for (int block = 0; block < 20; ++block)
        processSilence (512);
    EXPECT_EQ (processor.gain, 0.5f);
}

TEST_F (PreparedProcessor, ABlockLongerThanTheLimitLeavesTheRestUntouched)
{
    // Only the first 16384 samples of this 20000-sample block are processed: sample 16383 is
    // limited from 1.5 to 1.0 and 16384 onward keeps its input. The scope frame counts 512
    // samples, not the block length.
    juce::AudioSampleBuffer buffer (2, 20000);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 20000; ++i)
            buffer.setSample (channel, i, 1.5f);

    process (buffer);

    EXPECT_EQ (buffer.getSample (0, 16383), 1.0f) << "limited";
    EXPECT_EQ (buffer.getSample (0, 16384), 1.5f) << "untouched";
    EXPECT_EQ (buffer.getSample (1, 19999), 1.5f);
    EXPECT_EQ (processor.scopeBuffer.takeLatest().sampleCount, 512);
}

TEST_F (PreparedProcessor, TheScopeHoldsTheStartOfTheLastBlock)
{
    // Each channel holds a ramp, 0.001 × i on the left and its negative on the right, so frame
    // samples can be matched to this block. It must replace the 300-sample silent block before it,
    // giving a count of 100.
    juce::AudioSampleBuffer buffer (2, 100);
    for (int i = 0; i < 100; ++i)
    {
        buffer.setSample (0, i, 0.001f * (float) i);
        buffer.setSample (1, i, -0.001f * (float) i);
    }

    processSilence (300);
    process (buffer);

    const auto& frame = processor.scopeBuffer.takeLatest();
    EXPECT_EQ (frame.sampleCount, 100);
    EXPECT_EQ (frame.samples[0][99], buffer.getSample (0, 99));
    EXPECT_EQ (frame.samples[1][99], buffer.getSample (1, 99));

    // With no newer block, every later look finds the same block.
    EXPECT_EQ (&processor.scopeBuffer.takeLatest(), &frame);

    // The frame taken stays as it was while later blocks play, until the next one is taken.
    for (int block = 0; block < 3; ++block)
        processSilence (300);
    EXPECT_EQ (frame.sampleCount, 100);
    EXPECT_EQ (frame.samples[0][99], buffer.getSample (0, 99));

    // After three 300-sample silent blocks, the next take gives the newest one: a count of 300,
    // with silence where the ramp was.
    const auto& next = processor.scopeBuffer.takeLatest();
    EXPECT_EQ (next.sampleCount, 300);
    EXPECT_EQ (next.samples[0][99], 0.0f);
}

TEST_F (PreparedProcessor, FullLeftBalanceSumsBothInputsIntoTheLeft)
{
    // Parameter 3 at 0 sends both inputs left: 0.25 + 0.125 = 0.375 lands in the left of
    // workBuffer, and its right is 0.
    processor.setParameter (3, 0.0f);
    settleProcessor (processor);

    juce::AudioSampleBuffer buffer (2, 8);
    for (int i = 0; i < 8; ++i)
    {
        buffer.setSample (0, i, 0.25f);
        buffer.setSample (1, i, 0.125f);
    }
    process (buffer);

    EXPECT_EQ (processor.workBuffer[0][7], 0.375f);
    EXPECT_EQ (processor.workBuffer[1][7], 0.0f);
    EXPECT_EQ (buffer.getSample (1, 7), 0.0f) << "no echo has come back yet";
}

TEST_F (PreparedProcessor, ALimitedOutputNeverCarriesNaN)
{
    // Parameters are pushed far out of range, 1e30 and −1e30 included, while impulses pass through
    // four blocks. std::abs of NaN fails the <= 1 test, so the assertion catches NaN as well as
    // overshoot.
    processor.setParameter (8, 11.0f);
    processor.setParameter (1, 1.0e30f);
    processor.setParameter (3, -1.0e30f);
    juce::AudioSampleBuffer buffer (2, 512);

    for (int block = 0; block < 4; ++block)
    {
        buffer.clear();
        buffer.setSample (0, 3, 0.7f);
        buffer.setSample (1, 9, -0.7f);
        process (buffer);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::abs (buffer.getSample (channel, i)) <= 1.0f) << channel << ":" << i;
    }
}

TEST (MonoProcessor, OneOutputChannelRunsTheMonoLine)
{
    SorvaneAudioProcessor processor;
    // One input and one output channel select the mono path; parameter 3 at 0, which sums into the
    // left in stereo, must leave the 0.5 input unchanged at sample 63.
    processor.setPlayConfigDetails (1, 1, 44100.0, 256);
    processor.prepareToPlay (44100.0, 256);
    processor.setParameter (3, 0.0f);
    processor.setParameter (4, 1.0f);
    processor.setParameter (7, 0.0f);
    settleProcessor (processor);

    juce::AudioSampleBuffer buffer (1, 64);
    for (int i = 0; i < 64; ++i)
        buffer.setSample (0, i, 0.5f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_EQ (buffer.getSample (0, 63), 0.5f) << "balance has no effect on one channel";
    EXPECT_EQ (processor.scopeBuffer.takeLatest().sampleCount, 64);
}

TEST (MonoProcessor, TheScopeKeepsTheRightChannelItLastShowed)
{
    SorvaneAudioProcessor processor;
    processor.prepareToPlay (44100.0, 64);
    juce::MidiBuffer midi;

    // A stereo block first puts -0.5 at sample 10 of the scope's right channel. Each of the five
    // mono blocks after it must still show that -0.5 on the right beside its own 0.25 on the left.
    juce::AudioSampleBuffer stereo (2, 64);
    stereo.clear();
    stereo.setSample (1, 10, -0.5f);
    processor.processBlock (stereo, midi);

    // The single output channel leaves the right side as the last stereo block left it,
    // whichever of the frames each block goes into.
    processor.setPlayConfigDetails (1, 1, 44100.0, 64);
    juce::AudioSampleBuffer mono (1, 64);
    for (int block = 0; block < 5; ++block)
    {
        mono.clear();
        mono.setSample (0, 10, 0.25f);
        processor.processBlock (mono, midi);

        const auto& frame = processor.scopeBuffer.takeLatest();
        EXPECT_EQ (frame.samples[0][10], 0.25f) << block;
        EXPECT_EQ (frame.samples[1][10], -0.5f) << block;
    }
}
