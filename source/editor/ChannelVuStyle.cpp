/*
 * Builds the channel strips' gain-reduction meter style by filling a GlimmoVU::Style field by
 * field and returning it by value, so each caller gets its own copy. The fields set are the on and
 * off face images, the bezel, the scale, red, text and needle colours, the window edges and
 * insets, and the needle geometry.
 */
#include "editor/ChannelVuStyle.h"

GlimmoVU::Style makeChannelVuStyle()
{
    GlimmoVU::Style style;
    style.faceImage = "vellox_vu_face_real_on.png";
    style.faceOffImage = "vellox_vu_face_real_off.png";
    style.bezelImage = "vellox_vu_bezel_real.png";
    style.windowInsetX = 0.05454545f;
    style.windowInsetY = 0.05454545f;
    style.scaleColour = juce::Colour(0xff4a4033);
    style.redColour = juce::Colour(0xffb0302f);
    style.textColour = juce::Colour(0xff342c22);
    style.needleColour = juce::Colour(0xff1c1c18);
    style.brandText = {};
    style.windowLeft = 0.07272727f;
    style.windowRight = 0.9272727f;
    style.windowTop = 0.1909091f;
    style.windowBottom = 0.7363636f;
    style.pivotInWindow = false;
    style.needleLengthScale = 0.77f;
    style.halfSweepDegrees = 48.0f;
    style.scaleFontScale = 0.85f;
    style.centredLegend = true;
    style.pivotYFraction = 0.98f;
    style.faceHasScale = true;
    // Only shadow1 is configured here; every field not assigned in this function keeps the value
    // Style starts with.
    style.shadow1.enabled = true;
    style.shadow1.scale = 1.4879f;
    style.shadow1.offsetX = -0.0106f;
    style.shadow1.offsetY = -31.7064f;
    style.shadow1.coreWidth = 2.9758f;
    style.shadow1.blurAtPivot = 0.4018f;
    style.shadow1.blurAtTip = 1.2952f;
    style.shadow1.opacity = 1.8073f;
    style.shadow1.fadeStart = -50.1086f;
    style.shadow1.fadeEnd = 60.3212f;
    style.taperedNeedle = true;
    style.useWindowLayer = true;
    return style;
}
