#pragma once
// A short vibration pulse, as a phone gives for a hit. The desktop has no vibrating screen: GamepadHaptics
// rumbles every connected gamepad that can rumble (and does nothing without one); RecordingHaptics counts the
// pulses for tests.
namespace engine {

class Haptics {
public:
    static constexpr int kPulseMilliseconds = 400;

    virtual ~Haptics() = default;
    virtual void Vibrate() = 0;
};

class GamepadHaptics : public Haptics {
public:
    void Vibrate() override;
};

class RecordingHaptics : public Haptics {
public:
    void Vibrate() override { ++pulses; }
    int pulses = 0;
};

} // namespace engine
