/*
 * Declares typed handles that lead from the slide collection to a slide and on to its master,
 * layout, shapes and animation. Each class only inherits PptObject's constructors and adds
 * methods, so a handle carries no slide data of its own and two handles on one slide see the same
 * changes. Navigation goes by return value: PptSlides gives a PptSlide, its time line gives a
 * PptSequence, and that gives single effects.
 */
#pragma once
// Wrappers of slides, masters, layouts, colour schemes and the animation time line.
#include "Server/powerpoint/PptObject.h"

#include <string>

// Defined outside this header, as are PptShapes and PptShape. A caller of GetDesign needs
// PptDesign's full class, while the declaration below gets by with the name.
class PptDesign;
class PptSlides;
class PptSlide;
class PptMaster;
class PptCustomLayout;
class PptCustomLayouts;
class PptSlideShowTransition;
class PptColorScheme;
class PptRGBColor;
class PptTimeLine;
class PptSequence;
class PptEffect;
class PptShapes;
class PptShape;

// Offers three ways to name a slide: position, name and identifier. Only the identifier survives
// both reordering and renaming.
class PptSlides : public PptObject {
public:
    using PptObject::PptObject;
    PptSlide GetItem(long arg1) const;
    PptSlide GetItem(const std::string& arg1) const;
    PptSlide GetItemForDesign(long arg1) const;
    PptSlide GetItemForDesign(const std::string& arg1) const;
    PptSlide GetItemForLayout(long arg1) const;
    PptSlide GetItemForLayout(const std::string& arg1) const;
    long GetCount() const;
    PptSlide FindBySlideID(long arg1) const;
    PptSlide Add(long arg1, long arg2) const;
};

class PptSlide : public PptObject {
public:
    using PptObject::PptObject;
    PptShapes GetShapes() const;
    PptSlideShowTransition GetSlideShowTransition() const;
    PptShape GetBackground() const;
    void SetName(const std::string& arg1) const;
    long GetSlideID() const;
    PptSlide Duplicate() const;
    void Delete() const;
    long GetSlideIndex() const;
    long GetDisplayMasterShapes() const;
    void SetDisplayMasterShapes(long arg1) const;
    long GetFollowMasterBackground() const;
    void SetFollowMasterBackground(long arg1) const;
    PptMaster GetMaster() const;
    void Export(const std::string& arg1, const std::string& arg2, long arg3, long arg4) const;
    PptDesign GetDesign() const;
    PptTimeLine GetTimeLine() const;
    PptCustomLayout GetCustomLayout() const;
    std::string GetName() const;
};

class PptMaster : public PptObject {
public:
    using PptObject::PptObject;
    PptShapes GetShapes() const;
    PptColorScheme GetColorScheme() const;
    PptShape GetBackground() const;
    std::string GetName() const;
    PptTimeLine GetTimeLine() const;
    PptCustomLayouts GetCustomLayouts() const;
};

class PptCustomLayout : public PptObject {
public:
    using PptObject::PptObject;
    PptShape GetBackground() const;
    long GetDisplayMasterShapes() const;
    PptShapes GetShapes() const;
    std::string GetName() const;
};

// Offers writing only; the hidden state cannot be read back through this class.
class PptSlideShowTransition : public PptObject {
public:
    using PptObject::PptObject;
    void SetHidden(long arg1) const;
};

// Colours are read one at a time by a 1-based index up to GetCount(), each as a PptRGBColor.
class PptColorScheme : public PptObject {
public:
    using PptObject::PptObject;
    PptRGBColor GetColor(long arg1) const;
    long GetCount() const;
};

class PptRGBColor : public PptObject {
public:
    using PptObject::PptObject;
    long GetRGB() const;
};

class PptTimeLine : public PptObject {
public:
    using PptObject::PptObject;
    PptSequence GetMainSequence() const;
};

class PptSequence : public PptObject {
public:
    using PptObject::PptObject;
    PptEffect GetItem(long arg1) const;
    long GetCount() const;
    // Accepts any wrapper because the parameter is the base class, so the compiler does not check
    // the kind: PowerPoint expects an effect here, but a shape in FindFirstAnimationFor.
    PptEffect Clone(const PptObject& arg1, long arg2) const;
    PptEffect FindFirstAnimationFor(const PptObject& arg1) const;
};

class PptEffect : public PptObject {
public:
    using PptObject::PptObject;
    PptShape GetShape() const;
    // Takes the base class too, so pass a wrapper that holds a shape.
    void SetShape(const PptObject& arg1) const;
    long GetIndex() const;
};

class PptCustomLayouts : public PptObject {
public:
    using PptObject::PptObject;
    PptCustomLayout GetItem(long arg1) const;
    long GetCount() const;
};
