/*
 * Carries settings of one PowerPoint shape over to another: colours, line, picture adjustments,
 * animation, actions, tags and alternative text; it also moves a shape within the stacking order.
 * Values are read from the source and written straight to the target, so when a call fails, what
 * was written before stays. The public functions stop automation failures at their own edge, and
 * Ignoring narrows that to a single step. Animation takes one of two paths by program version:
 * settings of the shape before version 10, effects on a timeline from then on.
 */
#include "Server/powerpoint/PPHelperProperties.h"

#include "Platform/automation/DispatchException.h"
#include "Server/powerpoint/PPHelperApplication.h"

namespace PPHelper {

namespace {

constexpr long PictureType = 13;
constexpr long MixedColorType = -2;
constexpr long NoArrowhead = 1;
constexpr long SendToBack = 1;
constexpr long BringForward = 2;

// Actions that carry more than the action value.
constexpr long ActionHyperlink = 7;
constexpr long ActionRunMacro = 8;
constexpr long ActionRunProgram = 9;
constexpr long ActionNamedSlideShow = 10;
constexpr long ActionOleVerb = 11;

// Runs one step; a dispatch failure of that step alone is ignored.
template <class F> void Ignoring(F step) {
    // Only DispatchException stops here; another exception passes on to the handler around the
    // whole copy and ends it.
    try {
        step();
    } catch (const Automation::DispatchException&) {
    }
}

void CopySound(const PptSoundEffect& from, const PptSoundEffect& to) {
    const long type = from.GetType();
    // The type goes first, and a name follows only when the type is not 0.
    to.SetType(type);
    if (type != 0)
        to.SetName(from.GetName());
}

bool CopyAnimationSettings(const PptShape& from, const PptShape& to) {
    const PptAnimationSettings a = from.GetAnimationSettings();
    const PptAnimationSettings b = to.GetAnimationSettings();
    const long animated = a.GetAnimate();
    b.SetAnimate(animated);
    // The effect details are copied only for an animated shape, whereas the dim colour, the sound
    // and the play settings below are copied in either case.
    if (animated != 0) {
        b.SetEntryEffect(a.GetEntryEffect());
        b.SetTextLevelEffect(a.GetTextLevelEffect());
        b.SetAfterEffect(a.GetAfterEffect());
        b.SetAdvanceMode(a.GetAdvanceMode());
        b.SetAdvanceTime(a.GetAdvanceTime());
        b.SetTextUnitEffect(a.GetTextUnitEffect());
        b.SetAnimateBackground(a.GetAnimateBackground());
        b.SetAnimateTextInReverse(a.GetAnimateTextInReverse());
        b.SetAnimationOrder(a.GetAnimationOrder());
        b.SetChartUnitEffect(a.GetChartUnitEffect());
    }
    CopyColor(a.GetDimColor(), b.GetDimColor());
    CopySound(a.GetSoundEffect(), b.GetSoundEffect());
    const PptPlaySettings pa = a.GetPlaySettings();
    const PptPlaySettings pb = b.GetPlaySettings();
    pb.SetActionVerb(pa.GetActionVerb());
    pb.SetHideWhileNotPlaying(pa.GetHideWhileNotPlaying());
    pb.SetLoopUntilStopped(pa.GetLoopUntilStopped());
    pb.SetPauseAnimation(pa.GetPauseAnimation());
    pb.SetPlayOnEntry(pa.GetPlayOnEntry());
    pb.SetRewindMovie(pa.GetRewindMovie());
    pb.SetStopAfterSlides(pa.GetStopAfterSlides());
    return true;
}

bool CloneTimelineEffects(const PptSlide& slide, const PptMaster& master, const PptShape& from,
                          const PptShape& to) {
    PptTimeLine timeline;
    try {
        // The slide's timeline is used when both are given; the master's serves only without a
        // slide. A timeline that cannot be had counts as nothing to copy, hence true.
        timeline = slide ? slide.GetTimeLine() : master.GetTimeLine();
    } catch (const Automation::Exception&) {
        return true;
    }
    if (!timeline)
        return true;
    // Failures from here on go to CopyAnimation, which turns them into false.
    const PptSequence sequence = timeline.GetMainSequence();
    const PptEffect first = sequence.FindFirstAnimationFor(from);
    if (!first)
        return true;
    // The stacking position serves as the shape's identity: an effect belongs to the source when
    // its shape has the same position. Nothing in the loop changes the stacking order, so one
    // reading is enough.
    const long position = from.GetZOrderPosition();
    long i = first.GetIndex();
    long n = sequence.GetCount();
    while (i <= n) {
        const PptEffect effect = sequence.GetItem(i);
        if (effect.GetShape().GetZOrderPosition() == position) {
            // The clone takes place i and pushes the original to i + 1, so i goes up by two and n
            // by one. With effects A B A, where A is the source's: i = 1 clones, i = 3 finds B, i
            // = 4 clones again, and i = 6 passes n = 5. Stepping by one would meet the same
            // original again and clone it without end.
            const PptEffect clone = sequence.Clone(effect, i);
            clone.SetShape(to);
            ++i;
            ++n;
        }
        ++i;
    }
    return true;
}

} // namespace

void CopyColor(const PptColorFormat& from, const PptColorFormat& to) {
    if (!from || !to)
        return;
    try {
        // The RGB value goes first and remains when the scheme call raises. When that call works,
        // it ties the colour to the scheme index, which an RGB value set later would undo.
        to.SetRGB(from.GetRGB());
        Ignoring([&] { to.SetSchemeColor(from.GetSchemeColor()); });
    } catch (const Automation::Exception&) {
    }
}

void CopyLineFormat(const PptShape& from, const PptShape& to) {
    try {
        const PptLineFormat a = from.GetLine();
        const PptLineFormat b = to.GetLine();
        if (!a || !b)
            return;
        b.SetStyle(a.GetStyle());
        b.SetVisible(a.GetVisible());
        b.SetWeight(a.GetWeight());
        // Dash style, transparency and pattern may each fail without ending the copy. A failure in
        // the other steps ends it there.
        Ignoring([&] { b.SetDashStyle(a.GetDashStyle()); });
        Ignoring([&] { b.SetTransparency(a.GetTransparency()); });
        Ignoring([&] { b.SetPattern(a.GetPattern()); });
        const long begin = a.GetBeginArrowheadStyle();
        b.SetBeginArrowheadStyle(begin);
        // Length and width describe a head, so they are left alone at a line end that has none.
        if (begin != NoArrowhead) {
            b.SetBeginArrowheadLength(a.GetBeginArrowheadLength());
            b.SetBeginArrowheadWidth(a.GetBeginArrowheadWidth());
        }
        const long end = a.GetEndArrowheadStyle();
        b.SetEndArrowheadStyle(end);
        if (end != NoArrowhead) {
            b.SetEndArrowheadLength(a.GetEndArrowheadLength());
            b.SetEndArrowheadWidth(a.GetEndArrowheadWidth());
        }
        b.SetBackColor(a.GetBackColor());
        b.SetForeColor(a.GetForeColor());
        // Giving a line a colour shows it; a hidden line stays hidden.
        b.SetVisible(a.GetVisible());
    } catch (const Automation::Exception&) {
    }
}

void CopyPictureFormat(const PptShape& from, const PptShape& to) {
    try {
        // Both shapes must be pictures; otherwise the target is left as it is.
        if (from.GetType() != PictureType || to.GetType() != PictureType)
            return;
        const PptPictureFormat a = from.GetPictureFormat();
        const PptPictureFormat b = to.GetPictureFormat();
        // The mixed value only reports differing settings and is not one to set, so the target
        // then keeps its own colour type.
        if (const long colorType = a.GetColorType(); colorType != MixedColorType)
            b.SetColorType(colorType);
        b.SetBrightness(a.GetBrightness());
        b.SetContrast(a.GetContrast());
    } catch (const Automation::Exception&) {
    }
}

bool CopyAnimation(const PptSlide& slide, const PptMaster& master, const PptShape& from, const PptShape& to) {
    // One of slide and master is enough, but without either there is no timeline to look in.
    if (!from || !to || (!slide && !master))
        return false;
    try {
        // The version is 0 when the program is not running or its version text has no full stop,
        // and that leads to the shape settings too.
        if (GetPowerPointVersion() < 10)
            return CopyAnimationSettings(from, to);
        return CloneTimelineEffects(slide, master, from, to);
    } catch (const Automation::Exception&) {
        return false;
    }
}

bool CopyActionSettings(const PptShape& from, const PptShape& to) {
    try {
        const PptActionSettings a = from.GetActionSettings();
        const PptActionSettings b = to.GetActionSettings();
        const long count = a.GetCount();
        for (long i = 1; i <= count; ++i) {
            const PptActionSetting sa = a.GetItem(i);
            // Entries are paired by index, which stands for the triggering event: 1 for a mouse
            // click, 2 for the pointer moving over the shape.
            const PptActionSetting sb = b.GetItem(i);
            if (!sa || !sb)
                continue;
            const long action = sa.GetAction();
            // The action is set before its details, because the link, macro or show name belongs
            // to the action chosen.
            sb.SetAction(action);
            switch (action) {
            case ActionHyperlink: {
                const PptHyperlink ha = sa.GetHyperlink();
                const PptHyperlink hb = sb.GetHyperlink();
                hb.SetAddress(ha.GetAddress());
                hb.SetSubAddress(ha.GetSubAddress());
                hb.SetEmailSubject(ha.GetEmailSubject());
                hb.SetScreenTip(ha.GetScreenTip());
                hb.SetTextToDisplay(ha.GetTextToDisplay());
                break;
            }
            // A macro and a program are both named by the Run property, so they share one case.
            case ActionRunMacro:
            case ActionRunProgram:
                sb.SetRun(sa.GetRun());
                break;
            case ActionNamedSlideShow:
                sb.SetSlideShowName(sa.GetSlideShowName());
                break;
            case ActionOleVerb:
                sb.SetActionVerb(sa.GetActionVerb());
                break;
            default:
                break;
            }
            // Copied for each kind of action, also for those the switch treats as having no
            // details.
            sb.SetAnimateAction(sa.GetAnimateAction());
            CopySound(sa.GetSoundEffect(), sb.GetSoundEffect());
        }
        return true;
    } catch (const Automation::Exception&) {
        return false;
    }
}

void CopyTags(const PptShape& from, const PptShape& to) {
    try {
        const PptTags a = from.GetTags();
        const PptTags b = to.GetTags();
        const long count = a.GetCount();
        // Tags are added and none removed, so the target keeps its own tags under other names.
        for (long i = 1; i <= count; ++i)
            b.Add(a.GetNameAt(i), a.GetValueAt(i));
    } catch (const Automation::Exception&) {
    }
}

void CopyAlternativeText(const PptShape& from, const PptShape& to) {
    try {
        // The text goes first, so it stays copied when a title call fails.
        to.SetAlternativeText(from.GetAlternativeText());
        to.SetTitle(from.GetTitle());
    } catch (const Automation::Exception&) {
    }
}

void MoveToZOrderPosition(const PptShape& shape, long position) {
    if (!shape || position <= 0)
        return;
    try {
        // Starting from the back makes climbing enough, whatever the old place was. For position 3
        // the shape goes 1, 2, 3 in two steps; a position beyond the last one ends at the front.
        shape.ChangeZOrder(SendToBack);
        for (long current = shape.GetZOrderPosition(); current < position;) {
            shape.ChangeZOrder(BringForward);
            // Read again instead of counted, because the loop needs the real position both to stop
            // in time and to notice a step that changed nothing.
            const long next = shape.GetZOrderPosition();
            if (next <= current)
                break; // already at the front
            current = next;
        }
    } catch (const Automation::Exception&) {
    }
}

} // namespace PPHelper
