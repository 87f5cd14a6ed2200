#pragma once
#include "Server/shapes/ShapeAdjustmentTables.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace DmData {

class XmlDocument;
class XmlElement;

// The attributes of one "Detail" element: on reading, the ones present; on
// writing, the ones to write.
struct DetailAttributes {
    std::optional<int> id;
    std::optional<double> h;
    std::optional<double> v;
    std::optional<double> d;
};

// The adjustment values (h, v, d) of one shape. The kind fixes their number,
// defaults and ranges; values are kept in the kind's own orientation.
class ShapeAdjustments {
public:
    static constexpr const char* DetailElement = "Detail";
    static constexpr const char* IdAttribute = "id";
    static constexpr const char* HAttribute = "h";
    static constexpr const char* VAttribute = "v";
    static constexpr const char* DAttribute = "d";

    // Entries past the kind's count are kept (unchecked) up to this length;
    // indexes at or above it are refused.
    static constexpr int MaxEntries = 32;

    // Empty until the first ReadDetails gives it a kind.
    ShapeAdjustments() = default;
    explicit ShapeAdjustments(int kind);

    // Takes the kind's count and defaults, dropping all values.
    void ResetToKind(int kind);
    int GetKind() const { return kind_; }
    int GetCount() const { return count_; }
    // The number of stored entries, the count or more.
    int GetEntryCount() const { return static_cast<int>(h_.size()); }

    // Stores one point; below the count and not raw it is constrained first.
    // An index at or past the count extends the entries and is stored as
    // given. False, storing nothing, for a negative index or one at or past
    // MaxEntries.
    bool SetAdjustment(int index, double h, double v, double d, bool raw);
    // (0, 0, 0) for an index without an entry.
    AdjustmentPoint GetAdjustment(int index) const;
    // The point the kind's range rule makes of the given one at this index,
    // given the current values of the other adjustments.
    AdjustmentPoint ConstrainAdjustment(int index, double h, double v, double d) const;

    // "Detail" elements: reset to the kind, then apply each in order.
    void ReadDetails(int kind, std::span<const DetailAttributes> details);
    // One "Detail": missing h, v, d read 0 and the point is stored raw; a
    // missing or refused id stores nothing and answers false.
    bool ApplyDetail(const DetailAttributes& detail);
    // One "Detail" per entry in index order: the id always, h, v and d only
    // when not 0.
    void ForEachDetailToWrite(const std::function<void(const DetailAttributes&)>& write) const;
    // The "Detail" children of element, through ReadDetails. An attribute
    // that does not read as its type counts as missing.
    void ReadXml(int kind, const XmlElement& element);
    // The "Detail" elements, in index order, for the shape to append.
    std::vector<XmlElement> WriteXml(XmlDocument& document) const;

    // Copies the presentation program's adjustment values (values[0] is its
    // adjustment 1) by the kind's import rule, raw. Missing values read 0;
    // kinds without a rule keep their values.
    void ImportFromPowerPoint(std::span<const float> values);
    // How many presentation values the import of a kind reads.
    static int GetImportValueCount(int kind);
    // Value i (from 1) of the list, or 0 when the list has none.
    static double GetPowerPointAdjustment(std::span<const float> values, int i);

    static int GetAdjustmentCount(int kind);
    // The default in the kind's own orientation.
    static AdjustmentPoint GetDefaultAdjustment(int kind, int index);
    // The kind's own orientation to the reference one, and back.
    static void ConvertAdjustmentForKind(int kind, double& h, double& v);
    static void TransformDefaultAdjustment(int kind, double& h, double& v);

    // Moves (a, b) from the centre (0.5, 0.5) onto the circle of radius 0.5.
    static void ProjectOntoCircle(double& a, double& b);
    // Projects (a, b) only when it lies outside that circle.
    static void KeepInsideCircle(double& a, double& b);

private:
    int kind_ = 0;
    int count_ = 0;
    std::vector<double> h_;
    std::vector<double> v_;
    std::vector<double> d_;
};

} // namespace DmData
