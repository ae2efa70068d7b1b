#pragma once

// The smoothed (and, after the control pass, modulated) controls of one sample.
// Slot i is fed by smoother i of SoundEngine; the order below is that slot order.
struct ControlFrame
{
    float amount = 0.0f;          // 0  warmth amount, 0..1
    float tone = 0.0f;            // 1  -1..1
    float mix = 0.0f;             // 2  0..1
    float output = 0.0f;          // 3  dB, -12..12
    float bypass = 0.0f;          // 4  0..1 (ramped switch)
    float motionFactor = 0.0f;    // 5  0 when motion is off, else the character's factor
    float driveGainFactor = 0.0f; // 6  character voicing
    float driveBias = 0.0f;       // 7  character voicing
    float drive = 0.0f;           // 8  first of the 29 table rows (slots 8..36)
    float lowGain = 0.0f;
    float midGain = 0.0f;
    float midFreq = 0.0f;
    float highGain = 0.0f;
    float compression = 0.0f;
    float threshold = 0.0f;
    float ratio = 0.0f;
    float attack = 0.0f;
    float release = 0.0f;
    float makeup = 0.0f;
    float ott = 0.0f;
    float ottTime = 0.0f;
    float ottUp = 0.0f;
    float ottLow = 0.0f;
    float ottMid = 0.0f;
    float ottHigh = 0.0f;
    float resonance = 0.0f;
    float resFocus = 0.0f;
    float resSensitivity = 0.0f;
    float resMaxCut = 0.0f;
    float resAttack = 0.0f;
    float resRelease = 0.0f;
    float air = 0.0f;
    float airFreq = 0.0f;
    float motionAmount = 0.0f;
    float width = 0.0f;
    float noise = 0.0f;
    float ceiling = 0.0f;         // 36 last of the table rows
    float safety = 0.0f;          // 37 0..1 (ramped switch)
    float lowBandWeight = 0.0f;   // 38 character voicing
    float highBandWeight = 0.0f;  // 39 character voicing
    float gainMatch = 0.0f;       // 40 0..1 (ramped switch)
    float delta = 0.0f;           // 41 0..1 (ramped switch)
    float driveFocus = 0.0f;      // 42 -100..100
    float lfoDepth = 0.0f;        // 43 -100..100
    float envDepth = 0.0f;        // 44 -100..100

    static constexpr int numSlots = 45;

    // Slot access by smoother index.
    float& operator[] (int slot) noexcept;
    float operator[] (int slot) const noexcept;
};

static_assert (sizeof (ControlFrame) == ControlFrame::numSlots * sizeof (float), "ControlFrame must be 45 plain floats");

// Slot i as a member pointer, so slots can be addressed by index without type punning.
inline constexpr float ControlFrame::* controlFrameSlots[ControlFrame::numSlots] = {
    &ControlFrame::amount,        &ControlFrame::tone,           &ControlFrame::mix,
    &ControlFrame::output,        &ControlFrame::bypass,         &ControlFrame::motionFactor,
    &ControlFrame::driveGainFactor, &ControlFrame::driveBias,    &ControlFrame::drive,
    &ControlFrame::lowGain,       &ControlFrame::midGain,        &ControlFrame::midFreq,
    &ControlFrame::highGain,      &ControlFrame::compression,    &ControlFrame::threshold,
    &ControlFrame::ratio,         &ControlFrame::attack,         &ControlFrame::release,
    &ControlFrame::makeup,        &ControlFrame::ott,            &ControlFrame::ottTime,
    &ControlFrame::ottUp,         &ControlFrame::ottLow,         &ControlFrame::ottMid,
    &ControlFrame::ottHigh,       &ControlFrame::resonance,      &ControlFrame::resFocus,
    &ControlFrame::resSensitivity, &ControlFrame::resMaxCut,     &ControlFrame::resAttack,
    &ControlFrame::resRelease,    &ControlFrame::air,            &ControlFrame::airFreq,
    &ControlFrame::motionAmount,  &ControlFrame::width,          &ControlFrame::noise,
    &ControlFrame::ceiling,       &ControlFrame::safety,         &ControlFrame::lowBandWeight,
    &ControlFrame::highBandWeight, &ControlFrame::gainMatch,     &ControlFrame::delta,
    &ControlFrame::driveFocus,    &ControlFrame::lfoDepth,       &ControlFrame::envDepth,
};

inline float& ControlFrame::operator[] (int slot) noexcept { return this->*controlFrameSlots[slot]; }
inline float ControlFrame::operator[] (int slot) const noexcept { return this->*controlFrameSlots[slot]; }
