#pragma once
// Fixtures for reading and writing descriptions: the message boxes the
// loaders show are recorded, and the test item is read under "Item".
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/ItemReaderRegistry.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/tests/support/ContextDoubles.h"
#include "Server/model/tests/support/XmlTestItems.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace DmTest {

class DescriptionFixture : public ::testing::Test {
protected:
    DescriptionFixture() { DmControl::SetMessageBoxService(&boxes); }
    ~DescriptionFixture() override { DmControl::SetMessageBoxService(nullptr); }

    RecordingMessageBoxes boxes;
    DmData::ScopedItemReader items{"Item", XmlTestItem::Reader()};
};

// The same in a context of its own, with a document that records what it is
// told: the image description and its scene come from that context.
class ImageDescriptionFixture : public ::testing::Test {
protected:
    ImageDescriptionFixture() {
        DmControl::SetMessageBoxService(&boxes);
        DmControl::Context::Instance().SetDocument(&document);
    }
    ~ImageDescriptionFixture() override { DmControl::SetMessageBoxService(nullptr); }

    DmData::Dioramix& Description() { return *DmControl::Context::Instance().GetImageDescription(); }
    DmData::Scene& TheScene() { return *DmControl::Context::Instance().GetScene(); }

    // The texts of the string table's entries.
    static std::vector<std::string> Texts(std::initializer_list<unsigned> ids) {
        std::vector<std::string> texts;
        for (unsigned id : ids)
            texts.push_back(DmControl::LoadResourceString(id));
        return texts;
    }

    ContextFixture fixture;
    RecordingMessageBoxes boxes;
    RecordingDocument document;
    DmData::ScopedItemReader items{"Item", XmlTestItem::Reader()};
};

} // namespace DmTest
