#pragma once
#include <span>
#include <string_view>

namespace Office {

// One adjustment of a preset geometry as the file format defines it: its
// guide name, its default value in the file's units, and whether it is an
// angle (60000ths of a degree) rather than a fraction of the shape's size
// (100000ths).
struct PresetAdjustment {
    std::string_view name;
    long long value;
    bool angle = false;
};

// The adjustments of `preset` in their order; empty for presets not listed
// (their stated values are taken as they come).
std::span<const PresetAdjustment> PresetAdjustments(std::string_view preset);

// A stated or default value in the automation layer's units: degrees for
// angles, a fraction of the size otherwise.
double AdjustmentValue(const PresetAdjustment& definition, long long fileValue);

} // namespace Office
