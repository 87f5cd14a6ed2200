#pragma once
#include "Panel/core/ChartDataSource.h"

#include <string>
#include <vector>

namespace DioramixPanel {

// One node of the tree of ready-made charts: a family (chart type), a style
// of a family, or a chart of a style. A node draws nothing: it holds the
// attribute texts of the editor's "ChartParams" and "Scene" elements, each
// attribute written name='value' and one blank. Nodes are made anew from the
// tables each time a level is shown and are plain values: a node is
// identified by its place in its list.
class ChartTemplate {
public:
    enum class Level { Family, Style, Chart };

    // The node at a place of the tree; style and chart -1 above those levels.
    ChartTemplate(int family, int style = -1, int chart = -1);

    Level GetLevel() const;
    int GetFamilyIndex() const { return family_; }
    int GetStyleIndex() const { return style_; }
    int GetChartIndex() const { return chart_; }

    // Charts at and below this node: 1 for a chart.
    int CountCharts() const;
    bool AcceptsData(const ChartDataSource& data) const;
    // The chart description: "Chart" holding the params and the table's
    // "ChartData", then "Scene". Asked of charts only.
    std::string ToXml(const ChartDataSource& data) const;
    // The next level below a family or a style; nothing for other nodes.
    void AppendStyles(std::vector<ChartTemplate>& list) const;
    void AppendCharts(std::vector<ChartTemplate>& list) const;

    std::string GetType() const { return type_; }
    std::string GetName() const { return name_; }
    std::string GetThumbnail() const { return thumbnail_; }
    std::string GetParams() const { return params_; }
    std::string GetParamsXml() const;
    std::string GetSceneXml() const;

    // "name='value' " for an integer attribute.
    static std::string AddIntAttribute(const std::string& name, int value);

private:
    int family_;
    int style_;
    int chart_;
    std::string type_;
    std::string name_;
    std::string thumbnail_;
    std::string params_;
    std::string scene_;
};

// The four bar families (Column Chart, Clustered Column Chart, Bar Chart,
// Clustered Bar Chart), each appended when it accepts the table.
void BuildBarChartFamilies(std::vector<ChartTemplate>& list, const ChartDataSource& data);
// The pie family.
void BuildPieChartFamily(std::vector<ChartTemplate>& list, const ChartDataSource& data);

} // namespace DioramixPanel
