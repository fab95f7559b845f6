#pragma once

// Attack and two-stage release of the gain reduction (dB). Rising reduction moves both stages at the
// attack rate; falling reduction releases through a blend of a fast and a slow stage, compared against
// the blended output.
struct GainEnvelope
{
    double sampleRate = 48000.0;
    double attack = 0.5;  // normalised control, 0..1
    double release = 0.5; // normalised control, 0..1
    double attackCoef = 0.0, release1Coef = 0.0, release2Coef = 0.0;
    double releaseBlend = 1.0; // weight of stage 1 in the output
    double envelopeDb = 0.0;
    double stage1 = 0.0, stage2 = 0.0;

    // Stores both controls clamped to 0..1 and recomputes the coefficients.
    void setTiming(double newAttack, double newRelease);
    // Recomputes the coefficients and blend from sampleRate, attack and release.
    void updateTimingCoefficients();
    void resetState() { envelopeDb = stage1 = stage2 = 0.0; }

    double process(double targetDb)
    {
        const bool rising = targetDb > envelopeDb;
        const double c1 = rising ? attackCoef : release1Coef;
        const double c2 = rising ? attackCoef : release2Coef;
        stage1 = (stage1 - targetDb) * c1 + targetDb;
        stage2 = (stage2 - targetDb) * c2 + targetDb;
        envelopeDb = (stage1 - stage2) * releaseBlend + stage2;
        return envelopeDb;
    }
};
