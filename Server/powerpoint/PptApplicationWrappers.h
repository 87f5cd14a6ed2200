/*
 * Declares the typed wrappers for the application and for what hangs directly below it:
 * presentations, page setup, designs and language settings. They add no data members to PptObject,
 * only named methods, and take over its constructors. A caller starts with a PptApplication and
 * walks down, each step returning a new wrapper by value.
 */
#pragma once
// Wrappers of the application and its presentations.
#include "Server/powerpoint/PptObject.h"

#include <string>

// Forward declarations are enough to declare functions returning these types. Code that calls such
// a function needs the full class, so for slides, masters, shapes or windows it must also include
// the header that defines them.
class PptApplication;
class PptLanguageSettings;
class PptPresentations;
class PptPresentation;
class PptPageSetup;
class PptDesigns;
class PptDesign;
class PptDocumentWindows;
class PptDocumentWindow;
class PptSlides;
class PptMaster;
class PptShape;

class PptApplication : public PptObject {
public:
    using PptObject::PptObject;
    PptPresentations GetPresentations() const;
    PptDocumentWindows GetWindows() const;
    PptDocumentWindow GetActiveWindow() const;
    PptPresentation GetActivePresentation() const;
    std::string GetVersion() const;
    PptLanguageSettings GetLanguageSettings() const;
};

class PptLanguageSettings : public PptObject {
public:
    using PptObject::PptObject;
    long GetLanguageID(long arg1) const;
};

class PptPresentations : public PptObject {
public:
    using PptObject::PptObject;
    long GetCount() const;
    PptPresentation Add(long arg1) const;
    PptPresentation GetItem(long arg1) const;
    PptPresentation Open(const std::string& arg1, long arg2, long arg3, long arg4) const;
};

// Methods that change or close the presentation are const too: const covers the wrapper object,
// not the document behind it.
class PptPresentation : public PptObject {
public:
    using PptObject::PptObject;
    PptMaster GetSlideMaster() const;
    PptMaster GetTitleMaster() const;
    // Ask this before GetTitleMaster, because a presentation need not have a title master.
    long GetHasTitleMaster() const;
    PptSlides GetSlides() const;
    PptPageSetup GetPageSetup() const;
    PptShape GetDefaultShape() const;
    std::string GetFullName() const;
    std::string GetPath() const;
    void Close() const;
    PptDesigns GetDesigns() const;
    void Save() const;
    void SaveAs(const std::string& arg1) const;
    std::string GetName() const;
};

class PptPageSetup : public PptObject {
public:
    using PptObject::PptObject;
    float GetSlideHeight() const;
    void SetSlideHeight(float arg1) const;
    float GetSlideWidth() const;
    void SetSlideWidth(float arg1) const;
    void SetSlideSize(long arg1) const;
    long GetSlideOrientation() const;
};

class PptDesigns : public PptObject {
public:
    using PptObject::PptObject;
    // An integer picks a design by position, a string by name.
    PptDesign GetItem(long arg1) const;
    PptDesign GetItem(const std::string& arg1) const;
    long GetCount() const;
};

class PptDesign : public PptObject {
public:
    using PptObject::PptObject;
    PptMaster GetSlideMaster() const;
    PptMaster GetTitleMaster() const;
    // As with the presentation, a design may lack a title master, so this comes before
    // GetTitleMaster.
    long GetHasTitleMaster() const;
};
