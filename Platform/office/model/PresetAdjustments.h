#pragma once
#include <pugixml.hpp>

#include <span>
#include <string_view>
#include <vector>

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

// The adjustment `name` of `geom` (an a:prstGeom) drawn as `preset`: the
// value its a:avLst states ("val N"), else the preset's default, else 0; in
// the automation layer's units (degrees for angles, a fraction of the size
// otherwise).
double Adjustment(pugi::xml_node geom, std::string_view preset, std::string_view name);

// Every adjustment of `geom` drawn as `preset`, in the preset's order with
// its defaults for values left out; for presets not listed, the stated
// values in the file's order.
std::vector<double> Adjustments(pugi::xml_node geom, std::string_view preset);

} // namespace Office
