// libFuzzer entry for the picture description reader: the description is
// parsed with its variations, its scene is read with every item kind, and a
// scene that loads is saved and must load again with the same items.
// Built by fuzz/run-fuzzer, not by the default build.
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/render/components/ShapeComponentFactory.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Messages about versions and unreadable texts are expected here.
class QuietMessageBoxes : public DmControl::MessageBoxService {
public:
    int ShowMessage(const std::string&, unsigned) override { return DmControl::IdCancel; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietMessageBoxes boxes;
    static DmRenderer::ShapeComponentFactory components; // the shapes' own, as in the product
    DmControl::SetMessageBoxService(&boxes);
    DmRenderer::ComponentFactory::SetBuiltIn(&components);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    DmData::Dioramix description;
    (void)description.LoadXmlText(text, 0);
    for (const auto& variation : description.GetVariations())
        (void)variation->GetElement().Name();

    DmData::Scene scene(false);
    if (!scene.LoadDocumentXml(text, 0, 0))
        return 0;
    const std::size_t items = scene.GetActiveItems().size();
    const std::string saved = scene.SaveDocumentXml({});
    DmData::Scene again(false);
    if (!again.LoadDocumentXml(saved, 0, 0) || again.GetActiveItems().size() != items)
        std::abort(); // what was written must read back
    return 0;
}
