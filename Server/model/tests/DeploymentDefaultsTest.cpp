/*
 * Writes small deployment files and checks the auto-size flag and transparency level read from
 * them. Lines are applied in order and a later one replaces what an earlier one set, while unknown
 * or empty lines change nothing. A missing file gives the same result as an empty one: no
 * auto-size and level 0.
 */
#include "Server/model/DeploymentDefaults.h"

#include "Server/model/tests/ScratchFolder.h"

#include <gtest/gtest.h>

using DmData::DeploymentDefaults;

TEST(DeploymentDefaults, LinesSetTheFlagAndTheLevel) {
    // The two values are read differently. The level is parsed as a number, so " 45x" gives 45 and
    // "abc" gives 0, but the auto-size field is compared as text, so " 0" is not "0" and leaves
    // the flag on.
    struct {
        std::string file;
        bool autoSize;
        int level;
    } cases[] = {
        {"", false, 0},
        {"autosize\n", true, 0},
        {"autosize", true, 0}, // no line end after the last line
        {"autosize,1\n", true, 0},
        {"autosize,yes\n", true, 0},
        {"autosize,0\n", false, 0},
        {"autosize, 0\n", true, 0}, // fields are not trimmed
        {"autosize,0,extra\n", false, 0},
        {"autosize\nautosize,0\n", false, 0},
        {"autosize,0\r\n", false, 0}, // a Windows line end is a line end
        {"Autosize\n", false, 0},
        {"background,transparent,60\n", false, 60},
        {"background,transparent, 45x\n", false, 45},
        {"background,transparent,abc\n", false, 0},
        {"background,transparent\n", false, 0},
        {"background,transparent,60\nbackground,opaque,30\n", false, 0},
        {"background,transparent,60\nbackground\n", false, 0},
        {"background,Transparent,60\n", false, 0},
        {"\n,\nunknown,1\n", false, 0},
        {"autosize\nbackground,transparent,20\n", true, 20},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so no file is left over from the one before.
        ScratchFolder scratch;
        scratch.WriteFile("dioramix.pdtl", c.file);
        DeploymentDefaults d = DmData::ReadDeploymentDefaults(scratch.Folder() + "dioramix.pdtl");
        EXPECT_EQ(c.autoSize, d.autoSize) << c.file;
        EXPECT_EQ(c.level, d.transparencyLevel) << c.file;
    }
}

TEST(DeploymentDefaults, MissingFileGivesThePlainDefaults) {
    DeploymentDefaults d = DmData::ReadDeploymentDefaults("/nonexistent/dioramix.pdtl");
    EXPECT_FALSE(d.autoSize);
    EXPECT_EQ(0, d.transparencyLevel);
    // The program folder of the tests holds no such file.
    EXPECT_FALSE(DmData::LoadDeploymentDefaults().autoSize);
    // Equal addresses show that the defaults are loaded once and then shared, so callers may keep
    // the reference.
    EXPECT_EQ(&DmData::LoadDeploymentDefaults(), &DmData::LoadDeploymentDefaults());
}
