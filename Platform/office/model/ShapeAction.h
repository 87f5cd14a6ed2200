#pragma once
#include <pugixml.hpp>

#include <memory>
#include <string>

namespace Office {

class Shape;

// A shape's mouse-click or mouse-over action (a:hlinkClick, a:hlinkHover):
// slide jumps, hyperlinks with their address, sub-address (a slide of this
// presentation or a place in the target), e-mail subject and screen tip,
// macros, programs, named shows and object verbs, numbered as the
// automation layer numbers them.
class ShapeAction {
public:
    enum Kind {
        None = 0,
        NextSlide,
        PreviousSlide,
        FirstSlide,
        LastSlide,
        LastSlideViewed,
        EndShow,
        Hyperlink,
        RunMacro,
        RunProgram,
        NamedSlideShow,
        OleVerb
    };

    ShapeAction(std::shared_ptr<Shape> shape, bool hover) : shape_(std::move(shape)), hover_(hover) {}

    int Action() const;
    // Raises Office::Error for an unknown action.
    void SetAction(int action);
    std::string Address() const;
    void SetAddress(const std::string& address);
    // "slide id,slide index,title" for a slide of this presentation.
    std::string SubAddress() const;
    void SetSubAddress(const std::string& subAddress);
    std::string EmailSubject() const;
    void SetEmailSubject(const std::string& subject);
    std::string ScreenTip() const;
    void SetScreenTip(const std::string& tip);
    // The macro or program of RunMacro and RunProgram.
    std::string Run() const;
    void SetRun(const std::string& run);
    std::string SlideShowName() const;
    void SetSlideShowName(const std::string& name);
    std::string Verb() const;
    void SetVerb(const std::string& verb);
    bool Highlight() const;
    void SetHighlight(bool highlight);
    // 0 no sound, 1 stop the sound playing, 2 a sound of the presentation.
    int SoundType() const;
    std::string SoundName() const;
    // 0 and 1 drop the shape's sound; 2 keeps it (a new sound comes with its
    // name). Raises Office::Error for other types.
    void SetSoundType(int type);
    // Plays the presentation's sound of that name (any slide, layout or
    // master may hold it); "" drops the sound. Raises Office::Error when no
    // sound has the name.
    void SetSoundName(const std::string& name);

private:
    pugi::xml_node Link() const;
    pugi::xml_node MakeLink(const std::string& action);
    std::string ExternalTarget() const;
    void SetExternalTarget(const std::string& target);
    std::string ActionParameter(const char* name) const;
    void DropSound();

    std::shared_ptr<Shape> shape_;
    bool hover_;
};

} // namespace Office
