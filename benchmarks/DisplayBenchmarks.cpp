// Message-thread cost of the display: one 33 ms tick in each view (the SC EQ tick runs the 2048-point
// analyser) and one paint of each view at the 2x UI scale.
#include "gui/VelloxDisplay.h"
#include "processor/VelloxProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
void ensureJuceGui()
{
    // A function-local static: JUCE's GUI is initialised once, when the first DisplayBench is
    // built, and stays up for the rest of the process.
    static juce::ScopedJuceInitialiser_GUI initialiser;
}

struct DisplayBench
{
    explicit DisplayBench(int view)
    {
        ensureJuceGui();
        auto* mode = processor.apvts.getParameter("dispMode");
        // The view is chosen through the dispMode parameter before the display exists, so the
        // display is created already in that view.
        mode->setValueNotifyingHost(mode->convertTo0to1(static_cast<float>(view)));
        // A fixed seed fills every analyser ring with the same noise in [-1, 1) on each run, which
        // keeps the results comparable.
        juce::Random random(7);
        for (auto& ring : processor.analyserBuffers)
            for (auto& sample : ring)
                sample.store(random.nextFloat() * 2.0f - 1.0f);
        display = std::make_unique<VelloxDisplay>(processor);
        display->setBounds(0, 0, 124, 104);
    }

    VelloxProcessor processor;
    std::unique_ptr<VelloxDisplay> display;
};

void BM_DisplayTick(benchmark::State& state)
{
    DisplayBench bench(static_cast<int>(state.range(0)));
    int tick = 0;
    for (auto _ : state)
    {
        bench.processor.meters[0].grDb.store(static_cast<float>(tick++ % 12));
        // The write index jumps 1600 per tick, masked into 0..4095, so each tick sees new analyser
        // data.
        bench.processor.analyserWriteIndex.store((tick * 1600) & 4095);
        bench.display->timerCallback();
    }
}
BENCHMARK(BM_DisplayTick)->DenseRange(0, 2)->ArgName("view");

void BM_DisplayPaint(benchmark::State& state)
{
    DisplayBench bench(static_cast<int>(state.range(0)));
    // Runs 100 ticks before any timing so the view has settled state to draw.
    for (int i = 0; i < 100; ++i)
        bench.display->timerCallback();
    // 248 × 208 is the display's 124 × 104 bounds at the 2× transform applied below. The image is
    // not cleared between paints.
    juce::Image image(juce::Image::ARGB, 248, 208, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(2.0f));
        bench.display->paint(g);
        benchmark::DoNotOptimize(image.getPixelAt(100, 100));
    }
}
BENCHMARK(BM_DisplayPaint)->DenseRange(0, 2)->ArgName("view");
} // namespace
