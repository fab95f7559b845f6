#pragma once

#include <atomic>

// Per-channel meter block, written by the audio thread once per block and polled by the GUI.
struct ChannelMeters
{
    std::atomic<float> inPeakDb{-60.0f};
    std::atomic<float> outPeakDb{-60.0f};
    std::atomic<float> grDb{0.0f};
    std::atomic<float> inRmsDb{-60.0f};
    std::atomic<float> outRmsDb{-60.0f};
    std::atomic<float> grLimitDb{0.0f};
};
