/*
 * A command-line gallery: it renders each registered page and writes it into the output folder as
 * its name plus .png. It prints each path it writes and names each failed page on stderr. It exits
 * 1 if any page failed, but still writes the others.
 */
#include "GalleryRegistry.h"

#include <iostream>

// vellox-gallery [output folder] [page name ...]: renders every page (or the named ones) to PNGs.
int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // With no arguments the folder is the build's VELLOX_GALLERY_DIR; names that match no page
    // simply select nothing.
    juce::File outputFolder(argc > 1 ? juce::String(argv[1]) : juce::String(VELLOX_GALLERY_DIR));
    juce::StringArray wanted;
    for (int index = 2; index < argc; ++index)
        wanted.add(argv[index]);

    if (!outputFolder.createDirectory())
    {
        std::cerr << "cannot create " << outputFolder.getFullPathName() << "\n";
        return 1;
    }

    int failures = 0;
    for (const auto& page : getGalleryPages())
    {
        if (!wanted.isEmpty() && !wanted.contains(page.name))
            continue;

        const auto image = page.render();
        const auto file = outputFolder.getChildFile(page.name + ".png");
        // The old file is deleted first because FileOutputStream appends to an existing file.
        file.deleteFile();
        juce::FileOutputStream stream(file);
        juce::PNGImageFormat png;
        if (!image.isValid() || !stream.openedOk() || !png.writeImageToStream(image, stream))
        {
            std::cerr << "failed: " << page.name << "\n";
            ++failures;
            continue;
        }
        std::cout << file.getFullPathName() << "\n";
    }
    return failures == 0 ? 0 : 1;
}
