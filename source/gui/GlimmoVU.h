#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

// A moving-needle meter: a face seen through a window in a bezel, a printed or pictured scale and a
// needle turning about a pivot. It shows one value, gain reduction or a level on the VU law, and owns
// no timer: the owner writes shownDb (and runs its own ballistics in the public members) and repaints.
class GlimmoVU : public juce::Component
{
public:
    // One soft shadow layer of the needle, rendered once into an image and drawn rotated.
    struct NeedleShadow
    {
        bool enabled = false;
        float scale = 1.0f; // shadow length = needle length x scale; pivot moved out from the centre alike
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        float coreWidth = 2.0f;
        float blurAtPivot = 0.5f;
        float blurAtTip = 1.0f;
        float opacity = 0.0f;
        float fadeStart = 0.0f; // along the needle from the pivot, logical units
        float fadeEnd = 60.0f;
        bool onlyWhenLit = true;
        juce::Colour colour{0xff000000}; // alpha unused
        bool exponentialProfile = false;
    };

    struct NeedleGradientStop
    {
        float position = 0.0f; // 0 at the pivot, 1 at the tip
        juce::Colour colour;
    };

    // The rendered image of one NeedleShadow, reused at every needle angle.
    struct NeedleShadowCache
    {
        juce::Image image;       // software ARGB
        juce::Image nativeImage; // made on first use by a hardware-backed renderer
        float scale = 0.0f;
        float length = 0.0f;

        void clear()
        {
            image = {};
            nativeImage = {};
            scale = 0.0f;
            length = 0.0f;
        }
    };

    // The meter's whole look. Assign it to `style`, then call applyStyle().
    struct Style
    {
        juce::String faceImage{"glimmo_vu_face.png"};
        juce::String faceOffImage;
        juce::String bezelImage{"glimmo_vu_bezel.png"};
        juce::String bezelOffImage;
        float windowInsetX = 5.0f / 108.0f;
        float windowInsetY = 5.0f / 59.0f;
        juce::Colour scaleColour{0xff7a6b42};
        juce::Colour redColour{0xffb03030};
        juce::Colour textColour{0xff6b5a32};
        juce::Colour needleColour{0xffb03030};
        juce::String brandText{"TAVIK AUDIO"};
        juce::String brandSubText;
        float windowLeft = -1.0f; // negative: the insets define the window
        float windowRight = 1.0f;
        float windowTop = 0.0f;
        float windowBottom = 1.0f;
        bool pivotInWindow = false;
        float needleTipInset = 0.21f;
        float needleLengthScale = 1.0f;
        float halfSweepDegrees = 52.0f;
        float scaleFontScale = 1.0f;
        bool centredLegend = false;
        bool showVuLegend = true;
        bool grScale = false;
        float pivotYFraction = 0.8f;
        bool darkFace = false;
        bool hideGrArc = false;
        std::vector<int> grMarks; // empty: 0, 1, 3, 5, 7, 10, 20
        bool grLinear = false;
        float grFullScaleDb = 20.0f;
        bool faceHasScale = false;
        NeedleShadow shadow1;
        NeedleShadow shadow2; // only with faceHasScale
        bool needleGradient = false;
        std::vector<NeedleGradientStop> needleGradientStops;
        juce::Colour needleUnlitColour{0xffffffff};
        bool taperedNeedle = false;
        float needleBaseWidth = 2.4f;
        float needleTipWidth = 1.3f;
        bool useWindowLayer = false;
        bool allowLowDeviceScale = false;
        bool fastRendering = false;
        bool excludeWindowFromClip = false;
    };

    class WindowLayer;

    GlimmoVU();
    ~GlimmoVU() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // Reloads the images, empties the shadow caches, bumps styleCounter and creates or removes the
    // window layer. Call after every assignment of `style`.
    void applyStyle();

    // Needle angle in radians from vertical (positive to the right) for a level on the VU law.
    float vuNeedleAngle(float dB) const;
    // Needle angle for a value in the current mode (level or gain reduction).
    float needleAngle(float value) const;

    // The window rectangle in the meter's coordinates.
    juce::Rectangle<float> getWindowBounds() const;
    // The inner area (1, 1, width - 2, height - 2), sizes at least 0.
    juce::Rectangle<float> getInnerArea() const;

    void drawWindowContents(juce::Graphics& g, juce::Rectangle<float> window, float value);
    void drawNeedle(juce::Graphics& g, juce::Point<float> pivot, juce::Point<float> tip) const;

    // Draws one shadow layer rotated with the needle; centre is the window centre, pivot and length
    // those of the needle, angle the needle angle.
    void renderNeedleShadow(juce::Graphics& g, const NeedleShadow& shadow, NeedleShadowCache& cache,
                            juce::Point<float> centre, juce::Point<float> pivot, float length,
                            float angle) const;

    // The shadow's image at a device scale: columns along the shadow, rows across it, premultiplied.
    static juce::Image renderNeedleShadowImage(const NeedleShadow& shadow, float length, float deviceScale);

    Style style;
    bool lit = true;
    bool levelMode = false;
    juce::String modeLabel{"GR"};
    juce::String caption;
    float targetDb = 0.0f;
    float shownDb = 0.0f;

    // Owner's ballistics state.
    bool skipUnchangedRepaints = false;
    std::int64_t lastNeedleKey = -1;
    int settleTicks = 0;
    float smoothingCoefficient = 0.3f;

    juce::Image faceOnImg, faceOffImg, bezelImg, bezelOffImg;
    std::unique_ptr<WindowLayer> windowLayer;
    int styleCounter = 0;
    NeedleShadowCache shadowCache1, shadowCache2;

    // Images for the current lit state: the unlit ones when unlit and valid, else the lit ones.
    const juce::Image& currentFace() const;
    const juce::Image& currentBezel() const;

    // Pivot and needle length when the face carries the scale (pivot below the window).
    juce::Point<float> pictureFacePivot(juce::Rectangle<float> window) const;
    float pictureFaceNeedleLength(juce::Rectangle<float> window) const;
    // Both shadows (when drawn at all) and the needle over a pictured face.
    void drawShadowsAndNeedle(juce::Graphics& g, juce::Rectangle<float> window, float value);

private:
    bool isShadowDrawn(const NeedleShadow& shadow) const
    {
        return shadow.enabled && (lit || !shadow.onlyWhenLit);
    }
    void drawFace(juce::Graphics& g, juce::Rectangle<float> window) const;
    void drawPrintedFace(juce::Graphics& g, juce::Rectangle<float> window, float value);
    void drawPrintedScale(juce::Graphics& g, juce::Point<float> pivot, float length,
                          float windowHeight) const;
    void drawScaleMark(juce::Graphics& g, juce::Point<float> pivot, float length, float angle,
                       const juce::String& number, juce::Colour colour, float thickness,
                       const juce::Font& font) const;
    void drawDrawnBezel(juce::Graphics& g);
    bool windowLayerCoversClip(juce::Graphics& g) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GlimmoVU)
};
