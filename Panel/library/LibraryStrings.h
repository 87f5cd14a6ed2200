/*
 * Holds the library's user-visible texts as compile-time constants, kept together so that callers
 * share one wording. They are inline, so several source files can include them without duplicate
 * definitions. Tests compare some of these texts literally, so a changed wording must be changed
 * there too.
 */
#pragma once

namespace DioramixPanel::LibraryStrings {

// Texts of the library shown to the user, by their string number.
inline constexpr const char* Presentation = "Presentation";                               // 1000
inline constexpr const char* Image = "Image";                                             // 1001
inline constexpr const char* Layout = "Layout";                                           // 1002
inline constexpr const char* List = "List";                                               // 1003
// A printf pattern: the caller must format it with exactly one int, so 3 gives "Image 3".
inline constexpr const char* SlideName = "Image %d";                                      // 132
inline constexpr const char* NoUpdates = "No updates are available.";                     // 60100
inline constexpr const char* CannotWrite = "Unable to open file for writing.";            // 60106
inline constexpr const char* NoPowerPoint = "Unable to connect to PowerPoint.";           // 60108
inline constexpr const char* NoNewSlide = "There was a problem adding a new slide.";      // 60003
inline constexpr const char* UserImages = "User Images";                                  // 60020
inline constexpr const char* NotAdded = "The image could not be added to User's Images."; // 60025
// Adjacent literals join with nothing between them, so the space before each closing quote keeps
// the words apart.
inline constexpr const char* AskSlides =
    "The slides referenced by this image will not be stored in the User's "
    "Images. \nWould you still like to add the image?"; // 60023
inline constexpr const char* AskPictures = "The pictures used in this image will not be stored in the User's "
                                           "Images. \nWould you still like to add the image?"; // 60024
inline constexpr const char* AllExceptLayouts = "All images except layouts";

} // namespace DioramixPanel::LibraryStrings
