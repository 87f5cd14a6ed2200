/*
 * Turns the start's arguments into flags, the flags into one job, and the job's count into the
 * text for the user. Parsing has to come first, because the choice of a job looks at nothing but
 * the flags. Parsing sets flags and clears none, so a repeated switch changes nothing and
 * different switches add up.
 */
#include "Server/app/CDmCommandLineInfo.h"

#include "Server/model/base/StringTable.h"

#include <cstdio>

namespace DmControl {

namespace {

std::string Format(unsigned id, int count) {
    const std::string pattern = LoadResourceString(id);
    // Replaces the first "%d" only; the + 2 below skips its two characters. With "%d done" and 3,
    // at is 0 and the result is "3 done". A pattern without "%d" comes back without the count.
    const std::size_t at = pattern.find("%d");
    if (at == std::string::npos)
        return pattern;
    return pattern.substr(0, at) + std::to_string(count) + pattern.substr(at + 2);
}

} // namespace

void CDmCommandLineInfo::ParseCommandLine(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "/" or "-" has no word after it and stays a plain parameter. One leading
        // character is cut, so "--Edit" becomes "-Edit" and matches no switch.
        const bool isSwitch = arg.size() > 1 && (arg[0] == '/' || arg[0] == '-');
        ParseParam(isSwitch ? arg.substr(1) : arg, isSwitch, i + 1 == args.size());
    }
}

void CDmCommandLineInfo::ParseParam(const std::string& text, bool isSwitch, bool isLast) {
    if (isSwitch) {
        const struct {
            const char* name;
            bool CDmCommandLineInfo::*flag;
        } switches[] = {
            {"Edit", &CDmCommandLineInfo::edit},
            {"ImproveQuality", &CDmCommandLineInfo::improveQuality},
            {"ImproveQualityAll", &CDmCommandLineInfo::improveQualityAll},
            {"UpdateOne", &CDmCommandLineInfo::updateOne},
            {"UpdateAll", &CDmCommandLineInfo::updateAll},
            {"UpdateAndImproveOne", &CDmCommandLineInfo::updateAndImproveOne},
            {"UpdateAndImproveAll", &CDmCommandLineInfo::updateAndImproveAll},
            {"CompressData", &CDmCommandLineInfo::compressData},
        };
        for (const auto& s : switches)
            if (text == s.name)
                this->*s.flag = true;
    }
    passedOn.push_back({text, isSwitch, isLast});
}

StartJob ChooseStartJob(const CDmCommandLineInfo& info) {
    // The order settles mixed switches: "/UpdateOne /CompressData" gives UpdateSelected, and
    // nothing is compressed. One switch for all pictures widens the whole job: "/UpdateOne
    // /ImproveQualityAll" gives UpdateAll, with both Improve() and Update() true.
    if (info.Improve() || info.Update())
        return info.AllPictures() ? StartJob::UpdateAll : StartJob::UpdateSelected;
    if (info.compressData)
        return StartJob::CompressData;
    return StartJob::Interactive;
}

std::string BatchResultMessage(StartJob job, bool update, int result) {
    if (result < 0)
        return {};
    switch (job) {
    case StartJob::UpdateAll:
        if (result == 0)
            return LoadResourceString(update ? 61484 : 2034);
        if (result == 1)
            return LoadResourceString(update ? 61485 : 2031);
        return Format(update ? 61486 : 2030, result);
    case StartJob::CompressData:
        // Zero has no text of its own here, unlike in UpdateAll: it goes through the counted
        // pattern.
        return result == 1 ? LoadResourceString(2032) : Format(2033, result);
    default:
        return {};
    }
}

} // namespace DmControl
