#pragma once
#include <string>
#include <vector>

namespace DmControl {

// The editor's command line: eight switches, each the word after "/" or
// "-", matched exactly (case included, no prefixes). Every parameter,
// matched or not, is passed on unchanged for the program's own handling.
class CDmCommandLineInfo {
public:
    // A parameter as the program's own parsing sees it.
    struct Parameter {
        std::string text; // without the "/" or "-" of a switch
        bool isSwitch = false;
        bool isLast = false;
    };

    // Splits argv (without the program's name) into parameters and parses
    // each.
    void ParseCommandLine(const std::vector<std::string>& args);
    // Sets the matching flag when the parameter is a switch, then passes it
    // on.
    virtual void ParseParam(const std::string& text, bool isSwitch, bool isLast);
    virtual ~CDmCommandLineInfo() = default;

    bool edit = false;
    bool improveQuality = false;
    bool improveQualityAll = false;
    bool updateOne = false;
    bool updateAll = false;
    bool updateAndImproveOne = false;
    bool updateAndImproveAll = false;
    bool compressData = false;

    // Every parameter, in order, as passed on.
    std::vector<Parameter> passedOn;

    // Any of the improve switches.
    bool Improve() const {
        return improveQuality || improveQualityAll || updateAndImproveOne || updateAndImproveAll;
    }
    // Any of the update switches.
    bool Update() const { return updateOne || updateAll || updateAndImproveOne || updateAndImproveAll; }
    // A switch that works on every picture of the presentation.
    bool AllPictures() const { return improveQualityAll || updateAll || updateAndImproveAll; }
};

// What one start does, chosen by its switches.
enum class StartJob {
    UpdateAll,      // renew every picture and report the count
    UpdateSelected, // renew the selected pictures, no report
    CompressData,   // delete unused stored pictures and report the count
    Interactive,    // the editor (after the Edit preparation with "Edit")
};

StartJob ChooseStartJob(const CDmCommandLineInfo& info);

// The result box of a job for its result; empty when nothing is shown
// (declined or failed, or a job on the selected pictures).
std::string BatchResultMessage(StartJob job, bool update, int result);

} // namespace DmControl
