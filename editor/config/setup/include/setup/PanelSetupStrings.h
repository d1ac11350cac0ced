// The texts the panel setup sheet and its pages show.
#pragma once

namespace setup {

inline constexpr const char* kSheetCaption = "Panel Setup";
inline constexpr const char* kNoModelFileMessage =
    "There was a problem loading the panel descriptor file.  Please verify that the panel file associated with "
    "your panel is located in the Panel subdirectory of the application.";
// Holds one %d, for the display code, so it has to be formatted with an int before it is shown.
inline constexpr const char* kInvalidDisplayMessage =
    "The selected panel has invalid display settings.  Please verify that all application files have been "
    "installed.\n\n(Error :  Invalid Display Code:  %d)";
inline constexpr const char* kFirmwareChangeQuestion =
    "You are changing the panel firmware version number.  Some data may be lost if  the new version does not "
    "support the same data formats as as the existing version.  Do you want to continue?";
// Takes two ints in this order: the present column count, then the new one. Going from 40 to 20
// gives "You are changing from 40 to 20 columns display."
inline constexpr const char* kColumnsChangeFormat = "You are changing from %d to %d columns display.";
// This text and the next begin with a blank, so they can be appended to the sentence above without
// one being added; trimming it would run the sentences together.
inline constexpr const char* kDataMayBeLost = " Some data may be lost.";
inline constexpr const char* kProceedReformatting = " Proceed with reformatting ?";
inline constexpr const char* kMonochromeQuestion =
    "You are switching to monochrome display. Some color graphics will lose in quality and resolution. Continue?";
inline constexpr const char* kAllVersions = "All";
inline constexpr const char* kNetworkIpAddress = "Network IP Address";
inline constexpr const char* kChooseModelText = "Models with same model code detected. Choose the right one:";

}  // namespace setup
