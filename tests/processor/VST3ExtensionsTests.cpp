/*
 * Tests the VST3 client extensions that answer the PreSonus gain reduction interface.
 * queryReporter asks queryIAudioProcessor for that interface and returns a reporter object, which
 * the tests then drive. Each reporter reads a shared atomic, reports it negated in dB and holds
 * its own share, so it can outlive the processor. It deletes itself on the release that brings its
 * count to zero, exactly once even when threads race. Other interface ids, a null id and the edit
 * controller side are refused, and the out pointer is cleared.
 */
#include "processor/VST3Extensions.h"
#include "processor/VelloxProcessor.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// The id the extensions are expected to answer; unknownIid is an id that nothing answers.
const Steinberg::TUID gainReductionIid = INLINE_UID(0x8e3c292c, 0x95924f9d, 0xb2590b1e, 0x100e4198);
const Steinberg::TUID unknownIid = INLINE_UID(0x12345678, 0x9abcdef0, 0x0fedcba9, 0x87654321);

Presonus::IGainReductionInfo* queryReporter(juce::VST3ClientExtensions& extensions)
{
    void* obj = nullptr;
    // Any result other than kResultOk yields null, so callers can assert on the pointer before
    // using it.
    if (extensions.queryIAudioProcessor(gainReductionIid, &obj) != Steinberg::kResultOk)
        return nullptr;
    return static_cast<Presonus::IGainReductionInfo*>(obj);
}
} // namespace

TEST(VST3Extensions, ProcessorAnswersThePreSonusInterfaceOnly)
{
    VelloxProcessor processor;
    // The VST3 wrapper finds the extensions by this cast.
    auto* extensions =
        dynamic_cast<juce::VST3ClientExtensions*>(static_cast<juce::AudioProcessor*>(&processor));
    ASSERT_NE(extensions, nullptr);
    EXPECT_NE(processor.getVST3ClientExtensions(), nullptr);

    auto* first = queryReporter(*extensions);
    auto* second = queryReporter(*extensions);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each query makes a separate reporter, so two queries give two pointers, and each one is
    // released to zero on its own below.
    EXPECT_NE(first, second);

    processor.gainReductionShared->store(6.0f);
    // The shared value holds a positive reduction and each reporter returns it negated, so 6 reads
    // as -6.0 dB through both.
    EXPECT_DOUBLE_EQ(first->getGainReductionValueInDb(), -6.0);
    EXPECT_DOUBLE_EQ(second->getGainReductionValueInDb(), -6.0);
    processor.gainReductionShared->store(55.0f);
    EXPECT_DOUBLE_EQ(first->getGainReductionValueInDb(), -55.0);
    EXPECT_EQ(first->release(), 0u);
    EXPECT_EQ(second->release(), 0u);

    for (const auto* iid : {&unknownIid, &Steinberg::FUnknown_iid})
    {
        // obj starts non-null so the check proves that a refusal writes nullptr into it instead of
        // leaving it alone.
        void* obj = &processor;
        EXPECT_EQ(extensions->queryIAudioProcessor(*iid, &obj), Steinberg::kNoInterface);
        EXPECT_EQ(obj, nullptr);
    }
    void* obj = &processor;
    EXPECT_EQ(extensions->queryIAudioProcessor(nullptr, &obj), Steinberg::kNoInterface);
    EXPECT_EQ(obj, nullptr);

    obj = &processor;
    // The edit controller side answers nothing, not even the gain reduction id, and it too clears
    // the pointer.
    EXPECT_EQ(extensions->queryIEditController(gainReductionIid, &obj), -1);
    EXPECT_EQ(obj, nullptr);
}

TEST(VST3Extensions, ReporterQueryAndReferenceCounting)
{
    auto shared = std::make_shared<std::atomic<float>>(3.0f);
    VelloxVST3Extensions extensions(shared);
    auto* reporter = queryReporter(extensions);
    ASSERT_NE(reporter, nullptr);
    // The three owners are this test's shared_ptr, the extension object and the reporter's copy;
    // the reporter's copy goes away only with its last release.
    EXPECT_EQ(shared.use_count(), 3); // test, extension object, reporter

    struct Case
    {
        const Steinberg::TUID* iid;
        bool answered;
        const char* what;
    };
    const Case cases[] = {
        {&gainReductionIid, true, "PreSonus interface"},
        {&Steinberg::FUnknown_iid, true, "FUnknown"},
        {&unknownIid, false, "unknown interface"},
        {nullptr, false, "null iid"},
    };
    for (const auto& c : cases)
    {
        void* obj = &extensions;
        const auto result = reporter->queryInterface(c.iid != nullptr ? *c.iid : nullptr, &obj);
        if (c.answered)
        {
            EXPECT_EQ(result, Steinberg::kResultOk) << c.what;
            EXPECT_EQ(obj, static_cast<void*>(reporter)) << c.what;
            // A result of 1 shows the successful query added one reference to the query's original
            // one, and the loop gives it back each time.
            EXPECT_EQ(reporter->release(), 1u) << c.what; // the query took a reference
        }
        else
        {
            EXPECT_EQ(result, Steinberg::kNoInterface) << c.what;
            EXPECT_EQ(obj, nullptr) << c.what;
        }
    }

    EXPECT_EQ(reporter->addRef(), 2u);
    EXPECT_EQ(reporter->addRef(), 3u);
    EXPECT_EQ(reporter->release(), 2u);
    EXPECT_EQ(reporter->release(), 1u);
    EXPECT_EQ(shared.use_count(), 3);
    EXPECT_EQ(reporter->release(), 0u);
    EXPECT_EQ(shared.use_count(), 2) << "the last release deletes the reporter and its share";
}

TEST(VST3Extensions, ReporterOutlivesTheProcessor)
{
    auto processor = std::make_unique<VelloxProcessor>();
    auto* reporter = queryReporter(*processor);
    ASSERT_NE(reporter, nullptr);
    std::weak_ptr<std::atomic<float>> value = processor->gainReductionShared;
    processor->gainReductionShared->store(12.5f);

    // Destroying the processor leaves the reporter's share alive, so 12.5 still reads as -12.5 dB
    // afterwards.
    processor.reset();
    EXPECT_FALSE(value.expired());
    EXPECT_DOUBLE_EQ(reporter->getGainReductionValueInDb(), -12.5);

    EXPECT_EQ(reporter->release(), 0u);
    EXPECT_TRUE(value.expired());
}

TEST(VST3Extensions, ConcurrentReleasesDeleteOnce)
{
    auto shared = std::make_shared<std::atomic<float>>(0.0f);
    VelloxVST3Extensions extensions(shared);
    constexpr int numThreads = 4, referencesPerThread = 1000;

    for (int round = 0; round < 20; ++round)
    {
        auto* reporter = queryReporter(extensions);
        ASSERT_NE(reporter, nullptr);
        // Starting from the query's single reference, this brings the count to numThreads times
        // referencesPerThread, exactly as many as the threads release, so exactly one release must
        // return zero.
        for (int i = 1; i < numThreads * referencesPerThread; ++i)
            reporter->addRef();

        std::vector<std::thread> threads;
        std::atomic<int> zeros{0};
        for (int t = 0; t < numThreads; ++t)
            threads.emplace_back(
                [&]
                {
                    for (int i = 0; i < referencesPerThread; ++i)
                        if (reporter->release() == 0)
                            ++zeros;
                });
        for (auto& thread : threads)
            thread.join();

        EXPECT_EQ(zeros.load(), 1);
        // After every round the deleted reporter's share is gone, leaving only the test's and the
        // extension object's.
        EXPECT_EQ(shared.use_count(), 2);
    }
}
