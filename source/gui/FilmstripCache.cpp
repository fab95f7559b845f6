/*
 * Keeps one process-wide map from file name to decoded image, created on demand and referenced
 * only weakly here. Embedded images are therefore decoded once for as long as any holder keeps the
 * cache alive. getCachedImage takes the shared cache for the duration of its lookup.
 */
#include "gui/FilmstripCache.h"

#include "gui/EmbeddedResources.h"

std::shared_ptr<FilmstripCacheImpl> getSharedFilmstripCache()
{
    static std::weak_ptr<FilmstripCacheImpl> cacheInstance;
    static juce::SpinLock cacheInstanceLock;

    // The spin lock makes the check and the creation one step, so two threads racing here share
    // one cache instead of building two.
    const juce::SpinLock::ScopedLockType lock(cacheInstanceLock);
    if (auto existing = cacheInstance.lock())
        return existing;

    auto created = std::make_shared<FilmstripCacheImpl>();
    cacheInstance = created;
    return created;
}

namespace
{
juce::Image decodeEmbeddedImage(const juce::String& fileName)
{
    int size = 0;
    const auto* data = findEmbeddedFile(fileName, size);
    if (data == nullptr)
        return {};
    // Reads the embedded bytes in place; data that no format recognises gives a null image.
    return juce::ImageFileFormat::loadFrom(data, (size_t)size);
}
} // namespace

juce::Image getCachedImage(const juce::String& fileName)
{
    const auto cache = getSharedFilmstripCache();
    // Holding the pointer keeps the cache alive through this call. The mutex serialises lookups
    // and inserts from different threads.
    const std::lock_guard<std::mutex> lock(cache->mutex);

    if (const auto found = cache->images.find(fileName); found != cache->images.end())
        return found->second;

    auto image = decodeEmbeddedImage(fileName);
    // Null results are stored too, so a missing or undecodable name is searched and decoded only
    // once.
    cache->images.emplace(fileName, image);
    return image;
}
