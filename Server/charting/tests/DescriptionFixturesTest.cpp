// Descriptions written by hand from the element and attribute tables:
// every variation loads without a message, and what is saved reads back to
// the same text; the canonical files are exactly what the writer writes.
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/ItemReaderRegistry.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/tests/support/ContextDoubles.h"
#include "Server/model/tests/support/XmlTestItems.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace DmData;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path Descriptions() {
    return std::filesystem::path(DM_TESTDATA) / "descriptions";
}

// The constructor body runs after the members exist and the destructor body before they go, so the
// message service never points at a recorder that is not alive.
class DescriptionFixtures : public ::testing::TestWithParam<std::string> {
protected:
    DescriptionFixtures() { DmControl::SetMessageBoxService(&boxes); }
    ~DescriptionFixtures() override { DmControl::SetMessageBoxService(nullptr); }

    DmTest::ContextFixture fixture;
    DmTest::RecordingMessageBoxes boxes;
    // Shapes are kept as they were read, with the links they have then.
    ScopedItemReader shapes{"Shape", DmTest::XmlTestItem::Reader()};
};

} // namespace

TEST_P(DescriptionFixtures, EveryVariationRoundTrips) {
    const std::string text = ReadFile(Descriptions() / (GetParam() + ".xml"));
    ASSERT_FALSE(text.empty());
    Dioramix& description = *DmControl::Context::Instance().GetImageDescription();
    Scene& scene = *DmControl::Context::Instance().GetScene();
    ASSERT_TRUE(description.LoadXmlText(text, 0));
    ASSERT_FALSE(description.GetVariations().empty());
    for (std::size_t i = 0; i < description.GetVariations().size(); ++i) {
        SCOPED_TRACE(i);
        // Apply puts variation i into the context's scene, replacing the one from the pass before.
        description.Apply(static_cast<int>(i));
        const XmlElement source = description.GetVariations()[i]->GetElement();
        // Only children whose element name has a registered reader count as items; other children
        // of the scene element would otherwise spoil the comparison.
        std::size_t itemElements = 0;
        for (const XmlElement& child : source.ChildElements())
            itemElements += ItemReaderRegistry::Instance().Find(child.Name()) ? 1 : 0;
        // A chart adds the shapes it generates.
        if (!scene.HasChart())
            EXPECT_EQ(itemElements, scene.GetActiveItems().size());
        else
            EXPECT_LT(itemElements, scene.GetActiveItems().size());

        // The saved text goes through a second, independent scene. The counts help to locate a
        // difference, and the final text comparison catches whatever they miss.
        const std::string saved = scene.SaveDocumentXml({});
        Scene again(false);
        ASSERT_TRUE(again.LoadDocumentXml(saved, 0, 0));
        EXPECT_EQ(scene.GetActiveItems().size(), again.GetActiveItems().size());
        EXPECT_EQ(scene.GetTopLevelItems().size(), again.GetTopLevelItems().size());
        EXPECT_EQ(scene.GetAutosize(), again.GetAutosize());
        EXPECT_EQ(scene.HasChart(), again.HasChart());
        EXPECT_EQ(saved, again.SaveDocumentXml({}));

        const std::filesystem::path canonical =
            Descriptions() / (GetParam() + "." + std::to_string(i) + ".canonical.xml");
        // A canonical file is optional: a variation without one is checked by the round trip
        // alone.
        if (std::filesystem::exists(canonical)) {
            // The old text is read before the file may be rewritten, so a run with
            // DM_WRITE_CANONICAL set still fails where the output changed, and the next run
            // compares with the new file.
            const std::string expected = ReadFile(canonical);
            if (std::getenv("DM_WRITE_CANONICAL"))
                std::ofstream(canonical, std::ios::binary) << saved;
            EXPECT_EQ(expected, saved);
            // The canonical text must also survive loading and saving by itself, whatever the
            // description it came from.
            Scene fromCanonical(false);
            fromCanonical.LoadDocumentXml(expected, 0, 0);
            EXPECT_EQ(expected, fromCanonical.SaveDocumentXml({}));
        }
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// Each name selects a file: "team-chart" reads team-chart.xml, and its first variation is compared
// with team-chart.0.canonical.xml if that exists.
INSTANTIATE_TEST_SUITE_P(Descriptions, DescriptionFixtures,
                         ::testing::Values("process-shapes", "team-chart", "grouped-variations"));
