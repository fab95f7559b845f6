#include "processor/VST3Extensions.h"

#include <cstring>

// The VST3 wrapper defines the SDK's own interface ids; this extension's id is defined only here.
namespace Presonus
{
DEF_CLASS_IID(IGainReductionInfo)
} // namespace Presonus

namespace
{
// A null iid compares as sixteen zero bytes, which matches no interface.
bool iidEquals(const Steinberg::TUID iid, const Steinberg::TUID expected)
{
    static const Steinberg::TUID zero{};
    return std::memcmp(iid != nullptr ? iid : zero, expected, sizeof(Steinberg::TUID)) == 0;
}
} // namespace

VelloxVST3Extensions::VelloxVST3Extensions(std::shared_ptr<std::atomic<float>> sharedGainReduction)
    : gainReduction(std::move(sharedGainReduction))
{
}

VelloxVST3Extensions::~VelloxVST3Extensions() = default;

int32_t VelloxVST3Extensions::queryIAudioProcessor(const Steinberg::TUID iid, void** obj)
{
    if (obj == nullptr)
        return Steinberg::kInvalidArgument;

    if (iidEquals(iid, Presonus::IGainReductionInfo::iid))
    {
        *obj = static_cast<Presonus::IGainReductionInfo*>(new GainReductionReporter(gainReduction));
        return Steinberg::kResultOk;
    }

    *obj = nullptr;
    return Steinberg::kNoInterface;
}

int32_t VelloxVST3Extensions::queryIEditController(const Steinberg::TUID, void** obj)
{
    if (obj != nullptr)
        *obj = nullptr;
    return -1;
}

GainReductionReporter::GainReductionReporter(std::shared_ptr<std::atomic<float>> sharedGainReduction)
    : gainReduction(std::move(sharedGainReduction))
{
}

GainReductionReporter::~GainReductionReporter() = default;

Steinberg::tresult PLUGIN_API GainReductionReporter::queryInterface(const Steinberg::TUID targetIid,
                                                                    void** obj)
{
    if (obj == nullptr)
        return Steinberg::kInvalidArgument;

    if (iidEquals(targetIid, Steinberg::FUnknown_iid) ||
        iidEquals(targetIid, Presonus::IGainReductionInfo::iid))
    {
        addRef();
        *obj = static_cast<Presonus::IGainReductionInfo*>(this);
        return Steinberg::kResultOk;
    }

    *obj = nullptr;
    return Steinberg::kNoInterface;
}

Steinberg::uint32 PLUGIN_API GainReductionReporter::addRef()
{
    return refCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

Steinberg::uint32 PLUGIN_API GainReductionReporter::release()
{
    // One decrement decides both the deletion and the returned count, so two threads releasing at
    // once can never both see zero.
    const auto remaining = refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (remaining == 0)
        delete this;
    return remaining;
}

double PLUGIN_API GainReductionReporter::getGainReductionValueInDb()
{
    if (gainReduction == nullptr)
        return 0.0;
    return -static_cast<double>(gainReduction->load(std::memory_order_relaxed));
}
