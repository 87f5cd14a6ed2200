/*
 * Lets callers reach what a PowerPoint window shows: from the window collection to one window,
 * then to its view, panes or selection, and from there to a slide, shapes or text. The classes add
 * no fields to PptObject, and the object getters return new wrappers by value.
 */
#pragma once
// Wrappers of document windows, panes, views and the selection.
#include "Server/powerpoint/PptObject.h"

// Forward declarations suffice because the methods below name these classes just as return types;
// a caller of such a getter needs the full class.
class PptDocumentWindows;
class PptDocumentWindow;
class PptPanes;
class PptPane;
class PptView;
class PptSelection;
class PptSlide;
class PptShapeRange;
class PptTextRange;

class PptDocumentWindows : public PptObject {
public:
    using PptObject::PptObject;
    long GetCount() const;
    PptDocumentWindow GetItem(long arg1) const;
};

class PptDocumentWindow : public PptObject {
public:
    using PptObject::PptObject;
    PptSelection GetSelection() const;
    PptView GetView() const;
    PptPane GetActivePane() const;
    PptPanes GetPanes() const;
    long ConvertPointsToScreenPixelsX(float arg1) const;
    long ConvertPointsToScreenPixelsY(float arg1) const;
    long GetViewType() const;
    void SetViewType(long arg1) const;
};

class PptPanes : public PptObject {
public:
    using PptObject::PptObject;
    PptPane GetItem(long arg1) const;
    long GetCount() const;
};

class PptPane : public PptObject {
public:
    using PptObject::PptObject;
    void Activate() const;
    long GetViewType() const;
};

class PptView : public PptObject {
public:
    using PptObject::PptObject;
    PptSlide GetSlide() const;
    void GotoSlide(long arg1) const;
};

class PptSelection : public PptObject {
public:
    using PptObject::PptObject;
    void Unselect() const;
    long GetType() const;
    PptShapeRange GetShapeRange() const;
    PptTextRange GetTextRange() const;
};
