/*
 * Registers checkable lighting presets in the command table: four ambient levels, then four
 * strengths and nine directions for each of four lights. A command carries two closures: one sends
 * its preset to the view, the other sets the action's check mark from the scene. No chosen preset
 * is stored here, so a mark follows the scene's lights whenever its updater runs, however they
 * were changed. The view is captured by reference and must outlive the commands.
 */
#include "Server/editor/commands/ViewPresetCommands.h"

#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/view/DmViewWindow.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"

#include <QAction>

#include <string>

namespace DmView {

namespace {

// Looked up at each update rather than captured, so a mark reads the scene that is current then.
// The updaters take null as nothing checked.
DmData::Scene* TheScene() {
    return DmControl::Context::Instance().GetScene();
}

struct Direction {
    const char* text;
    double x, y, z;
};

// The bottom row lies further out than the others.
constexpr Direction kDirections[9] = {
    {"Top-Left", -1.5, 1.0, 1.0},     {"Top-Center", 0.0, 1.0, 1.0},     {"Top-Right", 1.5, 1.0, 1.0},
    {"Middle-Left", -1.5, -0.4, 1.0}, {"Middle-Center", 0.0, -0.4, 1.0}, {"Middle-Right", 1.5, -0.4, 1.0},
    {"Bottom-Left", -3.0, -3.0, 1.0}, {"Bottom-Center", 0.0, -3.0, 1.0}, {"Bottom-Right", 3.0, -3.0, 1.0},
};

} // namespace

void AddLightingCommands(EditorCommands& commands, DmViewWindow& view) {
    const char* levels[4] = {"&None", "&Low", "&Medium", "&High"};
    const double ambient[4] = {0.0, 0.35, 0.75, 1.0};
    for (int i = 0; i < 4; ++i) {
        const double strength = ambient[i];
        commands.Add(
            kAmbientLightIds[i], levels[i], {}, [&view, strength] { view.SetAmbientLight(strength); },
            [strength](QAction& a) {
                const DmData::Scene* scene = TheScene();
                a.setEnabled(true);
                // The comparison is exact: a strength between the presets, such as 0.5, leaves all
                // four unchecked.
                a.setChecked(scene && scene->GetAmbientLightStrength() == strength);
            },
            true);
    }
    const char* strengthTexts[4] = {"&None (Off)", "&Low", "&Medium", "&High"};
    const double strengths[4] = {0.0, 0.05, 0.3, 1.0};
    for (int light = 0; light < 4; ++light) {
        for (int i = 0; i < 4; ++i) {
            const double strength = strengths[i];
            // Ids count up from the light's first one, so the arrays must stay in id order: light
            // 1 with i = 2 is 40221 + 2 = 40223, Medium.
            commands.Add(
                kLightStrengthIds[light] + i, strengthTexts[i], {},
                [&view, light, strength] { view.SetLightStrength(light, strength); },
                [light, strength](QAction& a) {
                    const DmData::Scene* scene = TheScene();
                    a.setEnabled(true);
                    a.setChecked(scene && scene->GetLightStrength(light) == strength);
                },
                true);
        }
        for (int i = 0; i < 9; ++i) {
            // Copied for each pass because the closures keep their own direction. The table order
            // is the id order: light 0 with i = 4 is 40216, Middle-Center.
            const Direction d = kDirections[i];
            commands.Add(
                kLightPositionIds[light] + i, d.text, {},
                [&view, light, d] { view.SetLightPosition(light, d.x, d.y, d.z); },
                [light, d](QAction& a) {
                    const DmData::Scene* scene = TheScene();
                    a.setEnabled(true);
                    double x = 0, y = 0, z = 0;
                    if (scene)
                        scene->GetLightDirection(light, x, y, z);
                    // A light that is off shows no position.
                    a.setChecked(scene && scene->GetLightStrength(light) > 0.0 && x == d.x && y == d.y &&
                                 z == d.z);
                },
                true);
        }
    }
}

} // namespace DmView
