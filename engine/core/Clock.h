#pragma once
// The time source of the loop. The game uses the steady clock; headless runs
// and tests step a FakeClock so that seconds of real time pass in microseconds.
#include <chrono>

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;  // seconds from an arbitrary origin
};

class SteadyClock final : public Clock {
public:
    double now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now() - origin_).count();
    }

private:
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

class FakeClock final : public Clock {
public:
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0.0;
};

}  // namespace eng
