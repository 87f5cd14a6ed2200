#pragma once
// A test item read from any item element: it takes its id and group links
// from the element, keeps the rest of the element as it was read and writes
// it back with the links it has then. Registered under an element name, it
// stands in for an item class in the description reader.
#include "Server/model/ItemReaderRegistry.h"
#include "Server/model/base/XmlDocument.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/tests/support/TestItems.h"

#include <memory>
#include <string>

namespace DmTest {

class XmlTestItem : public TestItem {
public:
    XmlTestItem(DmData::Scene* scene, const DmData::XmlElement& element)
        : TestItem(scene, DmData::GetAttributeInt(element, "id", -1)), name_(element.Name()) {
        SetSeq(DmData::GetAttributeInt(element, "seq", 0));
        SetParentGroup(DmData::GetAttributeInt(element, "parentGroup", -1));
        SetLastGroup(DmData::GetAttributeInt(element, "lastGroup", -1));
        if (const DmData::XmlElement text = element.FirstChild("Text")) {
            canHaveText = true;
            rtf = text.Text();
        }
        DmData::XmlElement copy = kept_.CreateElement(name_);
        for (pugi::xml_attribute attribute : element.Raw().attributes())
            if (!IsLink(attribute.name()))
                copy.Raw().append_copy(attribute);
        for (pugi::xml_node child : element.Raw().children())
            copy.Raw().append_copy(child);
        kept_.AppendChild(copy);
    }

    static DmData::ItemReader Reader() {
        return [](DmData::Scene& scene, const DmData::XmlElement& element) {
            return std::unique_ptr<DmData::DisplayItem>(std::make_unique<XmlTestItem>(&scene, element));
        };
    }

    DmData::XmlElement WriteXml(DmData::XmlDocument& document) override {
        DmData::XmlElement out = document.CreateElement(name_);
        DmData::SetAttributeInt(out, "id", GetId());
        DmData::SetAttributeIntIfNot(out, "seq", GetSeq(), 0);
        DmData::SetAttributeIntIfNot(out, "parentGroup", GetParentGroup(), -1);
        DmData::SetAttributeIntIfNot(out, "lastGroup", GetLastGroup(), -1);
        const DmData::XmlElement source = kept_.DocumentElement();
        for (pugi::xml_attribute attribute : source.Raw().attributes())
            out.Raw().append_copy(attribute);
        for (pugi::xml_node child : source.Raw().children())
            out.Raw().append_copy(child);
        return out;
    }

    const std::string& GetName() const { return name_; }

private:
    static bool IsLink(std::string_view name) {
        return name == "id" || name == "seq" || name == "parentGroup" || name == "lastGroup";
    }

    std::string name_;
    DmData::XmlDocument kept_;
};

} // namespace DmTest
