/*
 * Pins down how an animation effect is named, stored as XML, compared, divided into frames and
 * turned into a camera rotation. The frame tests follow one path: the duration gives a frame
 * count, a frame number within that count gives an angle, and ApplyFrame turns the camera by it.
 * Frame 0 has to be applied first, because it fixes the pivot that later frames reuse.
 */
#include "Server/model/AnimationEffect.h"
#include "Server/model/Scene.h"
#include "Server/model/base/AngleMath.h"
#include "Server/model/base/Camera.h"
#include "Server/model/base/XmlDocument.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace DmData;

// Matching is exact: a capital letter or a trailing space makes a name unknown, and unknown names
// give 0, the same value as spinUp. So "rotateRight" gives 3 but "RotateRight" gives 0. In the
// other direction, a type outside 0 to 5 gives an empty name.
TEST(AnimationEffectNames, NamesAndOlderNamesMapToKinds) {
    struct Case {
        const char* name;
        int type;
    };
    const Case cases[] = {
        {"spinUp", 0},      {"spinDown", 1},      {"spinLeft", 2},
        {"spinRight", 3},   {"spinClockwise", 4}, {"spinCounterClockwise", 5},
        {"rotateUp", 0},    {"rotateRight", 3},   {"rotateCounterClockwise", 5},
        {"RotateRight", 0}, {"SPINRIGHT", 0},     {"", 0},
        {"spinRight ", 0},  {"wobble", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.type, AnimationEffectTypeFromName(c.name)) << c.name;
    EXPECT_EQ("spinCounterClockwise", AnimationEffectTypeName(5));
    EXPECT_EQ("", AnimationEffectTypeName(6));
    EXPECT_EQ("", AnimationEffectTypeName(-1));
}

// The type is written even at its default of spinRight, because an element without one reads back
// as 0, not 3. The other settings appear once they differ from their defaults. Whole strings are
// compared, so attribute order and number formatting count too.
TEST(AnimationEffectXml, DefaultEffectWritesOnlyItsType) {
    AnimationEffect effect;
    XmlDocument doc;
    EXPECT_EQ("<AnimationEffect type=\"spinRight\"/>", effect.WriteXml(doc).ToXml());

    effect.SetType(SpinLeft);
    effect.SetAmount(90);
    effect.SetStartPosition(45);
    effect.SetSmoothStart(true);
    effect.SetAutoReverse(true);
    effect.SetDuration(1.5);
    EXPECT_EQ("<AnimationEffect type=\"spinLeft\" amount=\"90\" startPosition=\"45\" smoothStart=\"1\" "
              "autoReverse=\"1\" duration=\"1.5\"/>",
              effect.WriteXml(doc).ToXml());
}

TEST(AnimationEffectXml, ReadingEnablesAndDefaultsTheTypeToZero) {
    struct Case {
        const char* xml;
        int type;
        int amount;
        double duration;
        bool autoReverse;
    };
    // A missing or unparsable attribute yields the default, 360 degrees or 2 seconds, as with the
    // amount "x" and the empty duration. Even an element with no attributes enables the effect.
    const Case cases[] = {
        {"<AnimationEffect/>", 0, 360, 2.0, false},
        {"<AnimationEffect type=\"rotateCounterClockwise\"/>", 5, 360, 2.0, false},
        {"<AnimationEffect type=\"RotateRight\" amount=\"180\"/>", 0, 180, 2.0, false},
        {"<AnimationEffect type=\"spinDown\" duration=\"0.5\" autoReverse=\"1\"/>", 1, 360, 0.5, true},
        {"<AnimationEffect type=\"spinDown\" amount=\"x\" duration=\"\"/>", 1, 360, 2.0, false},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadXml(c.xml));
        AnimationEffect effect;
        effect.SetSmoothEnd(true); // cleared by reading
        effect.ReadXml(doc.DocumentElement());
        EXPECT_TRUE(effect.IsEnabled()) << c.xml;
        EXPECT_EQ(c.type, effect.GetType()) << c.xml;
        EXPECT_EQ(c.amount, effect.GetAmount()) << c.xml;
        EXPECT_EQ(c.duration, effect.GetDuration()) << c.xml;
        EXPECT_EQ(c.autoReverse, effect.GetAutoReverse()) << c.xml;
        EXPECT_FALSE(effect.GetSmoothEnd()) << c.xml;
    }
    // The older name does not survive a round trip: it reads as type 5, which is written under its
    // current name.
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml("<AnimationEffect type=\"rotateCounterClockwise\"/>"));
    AnimationEffect effect;
    effect.ReadXml(doc.DocumentElement());
    XmlDocument out;
    EXPECT_EQ("<AnimationEffect type=\"spinCounterClockwise\"/>", effect.WriteXml(out).ToXml());
}

TEST(AnimationEffectState, SetTypeEnablesInitDisablesAndEqualsIgnoresThePivot) {
    AnimationEffect a, b;
    EXPECT_FALSE(a.IsEnabled());
    a.SetAmount(90); // disabled effects are equal whatever their settings
    EXPECT_TRUE(a.Equals(b));
    a.SetType(SpinRight);
    EXPECT_TRUE(a.IsEnabled());
    EXPECT_FALSE(a.Equals(b));
    b.Assign(a);
    EXPECT_TRUE(a.Equals(b));
    // Both effects are enabled here, so their settings count, and a difference of 1e-7 seconds is
    // enough to make them unequal.
    b.SetDuration(2.0000001);
    EXPECT_FALSE(a.Equals(b));
    a.Init();
    EXPECT_FALSE(a.IsEnabled());
    EXPECT_EQ(SpinRight, a.GetType());
    EXPECT_EQ(360, a.GetAmount());
}

// Ten frames are counted per second and a fraction is dropped: 0.35 seconds make 3.5, so 3 frames.
// Auto-reverse doubles the time, so 2 seconds give 40. The count never falls below 1 in these
// cases, which include a disabled effect and a negative or NaN duration.
TEST(AnimationEffectFrames, FrameCountFollowsTheTotalDuration) {
    struct Case {
        double duration;
        bool autoReverse;
        bool enabled;
        int frames;
    };
    const Case cases[] = {
        {2.0, false, true, 20}, {2.0, true, true, 40},  {0.05, false, true, 1}, {0.1, false, true, 1},
        {0.35, false, true, 3}, {2.0, false, false, 1}, {-1.0, false, true, 1}, {NAN, false, true, 1},
    };
    for (const Case& c : cases) {
        AnimationEffect effect;
        if (c.enabled)
            effect.SetType(SpinRight);
        effect.SetDuration(c.duration);
        effect.SetAutoReverse(c.autoReverse);
        EXPECT_EQ(c.frames, effect.GetFrameCount()) << c.duration << " " << c.autoReverse;
    }
}

TEST(AnimationEffectFrames, AnglesWithEasingAutoReverseAndStart) {
    struct Case {
        bool smoothStart, smoothEnd, autoReverse;
        int startPosition;
        int frame;
        double degrees;
    };
    // The expected values at frame 5 of 20, a quarter of the way: about 137.8 degrees with a
    // smooth end, 27.4 with a smooth start and 52.7 with both, against 90 without easing.
    const double s = std::sin(0.25 * Pi / 2) * 360; // smooth end at f = 1/4
    const double c = (1 - std::cos(0.25 * Pi / 2)) * 360;
    const double both = (0.5 - std::cos(0.25 * Pi) * 0.5) * 360;
    // With auto-reverse the full turn is reached halfway, at frame 10, and then unwinds: frame 15
    // is back at 180 degrees. The start position is added to the turn, so 90 plus a quarter turn
    // gives 180.
    const Case cases[] = {
        {false, false, false, 0, 5, 90},   {false, false, false, 0, 0, 0},  {false, false, true, 0, 10, 360},
        {false, false, true, 0, 15, 180},  {false, false, true, 0, 5, 180}, {false, false, false, 90, 0, 90},
        {false, false, false, 90, 5, 180}, {false, true, false, 0, 5, s},   {true, false, false, 0, 5, c},
        {true, true, false, 0, 5, both},   {true, true, false, 0, 10, 180},
    };
    for (const Case& k : cases) {
        AnimationEffect effect;
        effect.SetType(SpinRight);
        effect.SetSmoothStart(k.smoothStart);
        effect.SetSmoothEnd(k.smoothEnd);
        effect.SetAutoReverse(k.autoReverse);
        effect.SetStartPosition(k.startPosition);
        EXPECT_NEAR(k.degrees * DegToRad, effect.GetFrameAngle(k.frame, 20), 1e-12)
            << k.smoothStart << k.smoothEnd << k.autoReverse << " start " << k.startPosition << " frame "
            << k.frame;
    }
}

namespace {

// Builds the expected matrix independently of ApplyFrame. The pivot is in view coordinates, so it
// is moved to the origin after the start matrix has acted. The tilt is undone before the turn and
// restored after it, which makes the axes those of the user frame; reordering these steps would
// change the axis or the fixed point.
Matrix ExpectedTurn(const Matrix& start, const Vertex& pivot, int type, double angle) {
    Matrix m = start;
    m.TranslateVertex(-pivot);
    m.RotateX(-UserFrameTilt);
    switch (type) {
    case SpinUp:
        m.RotateX(-angle);
        break;
    case SpinDown:
        m.RotateX(angle);
        break;
    case SpinLeft:
        m.RotateY(-angle);
        break;
    case SpinRight:
        m.RotateY(angle);
        break;
    case SpinClockwise:
        m.RotateZ(-angle);
        break;
    default:
        m.RotateZ(angle);
        break;
    }
    m.RotateX(UserFrameTilt);
    m.TranslateVertex(pivot);
    return m;
}

void ExpectNear(const Matrix& expected, const Matrix& actual, const std::string& what) {
    double e[16], a[16];
    expected.GetElements(e);
    actual.GetElements(a);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(e[i], a[i], 1e-9) << what << " element " << i;
}

} // namespace

// The centre passed to frame 0 is taken through the camera's model-view matrix to get the pivot.
// With no start position, that frame leaves the camera as it was.
TEST(AnimationEffectFrames, ApplyFrameTurnsTheCameraAboutThePivotInTheUserFrame) {
    Camera scene;
    scene.TranslateView(1, 2, -5);
    const Vertex center(0.5f, -1.0f, 2.0f);
    Vertex pivot = center;
    pivot.Transform(scene.GetModelViewMatrix());

    for (int type = 0; type < 6; ++type) {
        AnimationEffect effect;
        effect.SetType(type);
        Camera working = scene;
        effect.ApplyFrame(working, center, 0, 20);
        EXPECT_EQ(pivot, effect.GetPivot());
        ExpectNear(scene.GetModelViewMatrix(), working.GetModelViewMatrix(), "frame 0");

        // Later frames keep the pivot of frame 0, whatever centre they get.
        working = scene;
        // Frame 5 of 20 is a quarter of the default 360 degrees, hence the expected Pi / 2.
        effect.ApplyFrame(working, Vertex(100, 100, 100), 5, 20);
        ExpectNear(ExpectedTurn(scene.GetModelViewMatrix(), pivot, type, Pi / 2),
                   working.GetModelViewMatrix(), "type " + std::to_string(type));
    }

    // The pivot stays put under the turn.
    AnimationEffect effect;
    effect.SetType(SpinClockwise);
    Camera working = scene;
    effect.ApplyFrame(working, center, 0, 20);
    effect.ApplyFrame(working, center, 7, 20);
    Vertex p = center;
    p.Transform(working.GetModelViewMatrix());
    EXPECT_NEAR(pivot.x, p.x, 1e-5);
    EXPECT_NEAR(pivot.y, p.y, 1e-5);
    EXPECT_NEAR(pivot.z, p.z, 1e-5);
}

// A single-frame animation leaves the camera alone despite the start position of 90. Autosize
// makes the effect inactive without clearing its settings, so it turns again once autosize is off.
TEST(AnimationEffectFrames, NothingTurnsForOneFrameOrAnAutosizedScene) {
    Scene scene(false);
    AnimationEffect& effect = scene.GetAnimationEffect();
    effect.SetType(SpinRight);
    effect.SetStartPosition(90);
    EXPECT_TRUE(effect.IsActive());

    Camera camera;
    effect.ApplyFrame(camera, Vertex(), 0, 1);
    EXPECT_TRUE(camera == Camera());

    scene.SetAutosize(true);
    EXPECT_FALSE(effect.IsActive());
    EXPECT_EQ(1, effect.GetFrameCount());
    effect.ApplyFrame(camera, Vertex(), 3, 20);
    EXPECT_TRUE(camera == Camera());

    scene.SetAutosize(false);
    effect.ApplyFrame(camera, Vertex(), 0, 20); // start position 90: even frame 0 turns
    EXPECT_FALSE(camera == Camera());
}
