/*
 * Checks that processBlock makes no heap allocation or free once prepareToPlay has sized the
 * buffers. It covers every oversampling mode, detOs, stereo and look modes, sidechain, listening,
 * analyser, bypass and a mono layout, including changes to them between blocks.
 * ScopedAllocationCount counts the allocations and frees made while it lives, and the second test
 * checks that the counter itself sees them. setLayout, setParameter and makeSine come from the
 * processor runner helpers.
 */
#include "support/AllocationCounter.h"
#include "support/ProcessorRunner.h"

#include <gtest/gtest.h>

using namespace vellox::testing;

// The audio thread must never allocate: every mode, factor, look and feed, changes of them between
// blocks (oversampling fades, dual entry, look-ahead latency reports), listening and bypass.
TEST(RealtimeAllocation, ProcessBlockNeverAllocatesOnceItsBuffersFit)
{
    struct Case
    {
        int osMode, detOs, stereoMode, lookMode;
        bool sidechain, listen, analyser, bypass, mono;
    };
    std::vector<Case> cases;
    // 4 × 2 × 3 gives 24 generated cases. The look mode (os + mode) % 6 reaches all six values,
    // the sidechain is on only in stereo mode 1, and the analyser follows detOs. Three hand-made
    // cases add listening with a sidechain, bypass, and a mono layout.
    for (int os = 0; os < 4; ++os)
        for (int det = 0; det < 2; ++det)
            for (int mode = 0; mode < 3; ++mode)
                cases.push_back({os, det, mode, (os + mode) % 6, mode == 1, false, det == 1, false, false});
    cases.push_back({1, 0, 0, 5, true, true, true, false, false});
    cases.push_back({3, 1, 2, 4, false, false, false, true, false});
    cases.push_back({2, 1, 0, 3, false, false, true, false, true});

    for (const auto& c : cases)
    {
        VelloxProcessor processor;
        setLayout(processor, c.mono ? Set::mono() : Set::stereo(),
                  c.sidechain ? Set::stereo() : Set::disabled());
        // Every setting is changed after prepareToPlay, so processBlock must take them in without
        // another prepare call.
        processor.prepareToPlay(48000.0, 512);
        processor.osMode = c.osMode;
        processor.detOs = c.detOs;
        processor.sidechainListen = c.listen;
        processor.analyserEnabled = c.analyser;
        setParameter(processor, "stereoMode", static_cast<float>(c.stereoMode));
        setParameter(processor, "lookMode", static_cast<float>(c.lookMode));
        setParameter(processor, "bypass", c.bypass ? 1.0f : 0.0f);
        setParameter(processor, "scSource", c.sidechain ? 1.0f : 0.0f);
        setParameter(processor, "scHpf", 120.0f);
        setParameter(processor, "scEqGain2", 6.0f);
        setParameter(processor, "scEqGain3B", -4.0f);
        setParameter(processor, "saturation", 0.7f);

        const int channels = processor.getTotalNumInputChannels();
        // One 512-sample buffer serves every block, and the shorter blocks use its start.
        auto audio = makeSine(channels, 512, 220.0, 0.9f);
        juce::MidiBuffer midi;
        long allocations = 0, frees = 0;
        std::string firstCaller;
        for (int block = 0; block < 40; ++block)
        {
            // Block 20 moves oversampling to the next mode, flips detOs, shifts the look mode by
            // three and the stereo mode by one, so the second half of the run goes through these
            // transitions.
            if (block == 20)
            {
                // Changes that a host or the editor make while playing.
                processor.osMode = (c.osMode + 1) % 4;
                processor.detOs = 1 - c.detOs;
                setParameter(processor, "lookMode", static_cast<float>((c.lookMode + 3) % 6));
                setParameter(processor, "stereoMode", static_cast<float>((c.stereoMode + 1) % 3));
            }
            // Every third block is the full 512 samples; the others run from 101 to 138 samples,
            // so sizes vary below the prepared maximum.
            const int n = block % 3 == 0 ? 512 : 100 + block;
            // The view over the existing channel pointers is built before the counter starts, so
            // only processBlock is counted.
            juce::AudioBuffer<float> view(audio.getArrayOfWritePointers(), channels, 0, n);
            ScopedAllocationCount count;
            processor.processBlock(view, midi);
            allocations += count.count();
            frees += count.frees();
            // Only the first caller that allocates or frees is kept, to name it in the failure
            // message.
            if (firstCaller.empty() && count.count() + count.frees() > 0)
                firstCaller = count.callers().front().description;
        }
        const auto where = ::testing::Message()
                           << "os " << c.osMode << " det " << c.detOs << " mode " << c.stereoMode << " look "
                           << c.lookMode << " listen " << c.listen << " bypass " << c.bypass << " mono "
                           << c.mono << "; first: " << firstCaller;
        EXPECT_EQ(allocations, 0) << where;
        EXPECT_EQ(frees, 0) << where;
    }
}

TEST(RealtimeAllocation, CounterSeesAllocationsAndFrees)
{
    ScopedAllocationCount count;
    {
        auto vector = std::make_unique<std::vector<int>>(100);
    }
    // A heap-allocated vector of 100 ints needs at least two allocations, one for the vector
    // object and one for its storage, and the same number of frees when the scope ends.
    EXPECT_GE(count.count(), 2);
    EXPECT_GE(count.frees(), 2);
    ASSERT_FALSE(count.callers().empty());
    EXPECT_NE(count.callers().front().description.find("operator new"), std::string::npos);

    // HeapBlock uses malloc and realloc rather than operator new, so it can be counted only where
    // the counter also hooks the malloc family, and then it adds at least two more.
    if (countsMallocFamily())
    {
        // What JUCE's buffers do.
        juce::HeapBlock<float> block(256);
        block.realloc(4096);
        EXPECT_GE(count.count(), 4);
    }
}
