/*
 * Checks how start-up arguments become switch flags, how those flags are reduced to one job, and
 * how a job's numeric result becomes a message. Parse turns a list of strings into a
 * CDmCommandLineInfo; the tests then read its flags and its passedOn list, or hand the object to
 * ChooseStartJob. BatchResultMessage needs no parsing and is tested from a job, an update flag and
 * a count alone. Most of the tests are tables, so a new switch or wording usually means a new row.
 */
#include "Server/app/CDmCommandLineInfo.h"

#include <gtest/gtest.h>

using DmControl::BatchResultMessage;
using DmControl::CDmCommandLineInfo;
using DmControl::ChooseStartJob;
using DmControl::StartJob;

namespace {

// Builds a fresh object per call, so a flag set by one case can't carry over into the next.
CDmCommandLineInfo Parse(std::vector<std::string> args) {
    CDmCommandLineInfo info;
    info.ParseCommandLine(args);
    return info;
}

} // namespace

TEST(CommandLine, SwitchesMatchWholeWordsInExactCaseAfterSlashOrDash) {
    struct Case {
        const char* arg;
        bool CDmCommandLineInfo::*flag; // null: no switch set
    } cases[] = {
        {"/Edit", &CDmCommandLineInfo::edit},
        {"-Edit", &CDmCommandLineInfo::edit},
        {"/ImproveQuality", &CDmCommandLineInfo::improveQuality},
        {"/ImproveQualityAll", &CDmCommandLineInfo::improveQualityAll},
        {"-UpdateOne", &CDmCommandLineInfo::updateOne},
        {"/UpdateAll", &CDmCommandLineInfo::updateAll},
        {"/UpdateAndImproveOne", &CDmCommandLineInfo::updateAndImproveOne},
        {"/UpdateAndImproveAll", &CDmCommandLineInfo::updateAndImproveAll},
        {"/CompressData", &CDmCommandLineInfo::compressData},
        {"/edit", nullptr},
        {"/UPDATEALL", nullptr},
        {"/Update", nullptr},     // a prefix
        {"/UpdateAllX", nullptr}, // longer
        {"UpdateAll", nullptr},   // not a switch
        {"/", nullptr},
    };
    // All eight flags are compared for each argument, so a switch that sets a second flag fails
    // too: "/ImproveQualityAll" must leave improveQuality false.
    const bool CDmCommandLineInfo::*all[] = {
        &CDmCommandLineInfo::edit,
        &CDmCommandLineInfo::improveQuality,
        &CDmCommandLineInfo::improveQualityAll,
        &CDmCommandLineInfo::updateOne,
        &CDmCommandLineInfo::updateAll,
        &CDmCommandLineInfo::updateAndImproveOne,
        &CDmCommandLineInfo::updateAndImproveAll,
        &CDmCommandLineInfo::compressData,
    };
    for (const Case& c : cases) {
        const CDmCommandLineInfo info = Parse({c.arg});
        // With a null c.flag the left side is false for all eight members, which means that no
        // flag may be set.
        for (const auto flag : all)
            EXPECT_EQ(flag == c.flag, info.*flag) << c.arg;
    }
}

TEST(CommandLine, EveryParameterIsPassedOnUnchanged) {
    const CDmCommandLineInfo info = Parse({"/UpdateAll", "deck.dio", "-Embedding", "/x"});
    ASSERT_EQ(4u, info.passedOn.size());
    // The slash or dash is cut from the text and survives only as isSwitch. "Embedding" and "x"
    // have no flag in the table above, yet they are passed on as well.
    EXPECT_EQ("UpdateAll", info.passedOn[0].text);
    EXPECT_TRUE(info.passedOn[0].isSwitch);
    EXPECT_EQ("deck.dio", info.passedOn[1].text);
    EXPECT_FALSE(info.passedOn[1].isSwitch);
    EXPECT_EQ("Embedding", info.passedOn[2].text);
    EXPECT_TRUE(info.passedOn[3].isLast);
    EXPECT_FALSE(info.passedOn[2].isLast);
}

TEST(CommandLine, SwitchSetsChooseOneJob) {
    // The rows fix the precedence. An "All" switch beats a selected one, so /UpdateAll with
    // /ImproveQuality is UpdateAll with both answers true. /CompressData gives way to /UpdateOne
    // but not to /Edit.
    struct Case {
        std::vector<std::string> args;
        StartJob job;
        bool improve, update;
    } cases[] = {
        {{}, StartJob::Interactive, false, false},
        {{"/Edit"}, StartJob::Interactive, false, false},
        {{"/UpdateAll", "/ImproveQuality"}, StartJob::UpdateAll, true, true},
        {{"/ImproveQualityAll"}, StartJob::UpdateAll, true, false},
        {{"/UpdateAndImproveOne"}, StartJob::UpdateSelected, true, true},
        {{"/ImproveQuality"}, StartJob::UpdateSelected, true, false},
        {{"/CompressData", "/UpdateOne"}, StartJob::UpdateSelected, false, true},
        {{"/CompressData", "/Edit"}, StartJob::CompressData, false, false},
        {{"/edit", "/compressdata"}, StartJob::Interactive, false, false},
    };
    for (const Case& c : cases) {
        const CDmCommandLineInfo info = Parse(c.args);
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(c.job, ChooseStartJob(info)) << what;
        EXPECT_EQ(c.improve, info.Improve()) << what;
        EXPECT_EQ(c.update, info.Update()) << what;
    }
}

TEST(CommandLine, ResultMessagesFollowTheCountAndTheJob) {
    // Zero has its own wording for UpdateAll, while CompressData counts it as a plural, "Deleted 0
    // unused pictures". A result of -1 gives an empty text, and so does UpdateSelected even with a
    // count of 3.
    struct Case {
        StartJob job;
        bool update;
        int result;
        const char* text;
    } cases[] = {
        {StartJob::UpdateAll, true, 0, "No Dioramix images were updated"},
        {StartJob::UpdateAll, true, 1, "Updated 1 Dioramix image"},
        {StartJob::UpdateAll, true, 12, "Updated 12 Dioramix images"},
        {StartJob::UpdateAll, false, 0, "No Dioramix images were improved"},
        {StartJob::UpdateAll, false, 1, "Improved image quality of 1 Dioramix image"},
        {StartJob::UpdateAll, false, 2, "Improved image quality of 2 Dioramix images"},
        {StartJob::UpdateAll, true, -1, ""},
        {StartJob::UpdateSelected, true, 3, ""},
        {StartJob::CompressData, false, 0, "Deleted 0 unused pictures from the Dioramix Data slide"},
        {StartJob::CompressData, false, 1, "Deleted 1 unused picture from the Dioramix Data slide"},
        {StartJob::CompressData, false, 5, "Deleted 5 unused pictures from the Dioramix Data slide"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, BatchResultMessage(c.job, c.update, c.result)) << c.result;
}
