// The reader's form of the touch records: the byte positions of their fields
// in the copy that the project reader's touch descriptor holds, beside the
// editor's form of the same records (sTOUCHREC.h and the kinds' headers).
// The reader's copy is laid out as the image record it came from was when
// the project reader was written; its fields are therefore named here by
// offset, and each width is in its comment. Integers are little-endian;
// "text" fields are 32-bit pointers to zero-terminated texts, addresses are
// 32-byte controller addresses.
#pragma once

#include <cstddef>

namespace touchreader {

// Record lengths by touch kind 0 to 11; page objects (kinds 13, 23-31, 33) are 167 bytes.
inline constexpr std::size_t kRecordLengths[] = {205, 205, 316, 463, 691, 358, 358, 909, 703, 742, 369, 342};
inline constexpr std::size_t kPageObjectLength = 167;
// Record lengths by touch kind 0 to 11 in the editor's form, as the project
// editor and its file codec keep each record in a block of its own.
inline constexpr std::size_t kEditorRecordLengths[] = {327, 327, 438, 585, 813, 480, 480, 1031, 825, 864, 515, 464};
inline constexpr std::size_t kLogFontSize = 60;

// From byte 172 of the editor's form on, a field of the reader's copy lies
// this many bytes earlier: fromEditorForm(offsetof(sMETERREC, gaugeSize)).
inline constexpr std::size_t kEditorFormShift = 122;
constexpr std::size_t fromEditorForm(std::size_t editorOffset) { return editorOffset - kEditorFormShift; }

// Fields of every kind.
namespace common {
inline constexpr std::size_t kKind = 0;              // byte
inline constexpr std::size_t kLeft = 10;             // 32-bit pixels
inline constexpr std::size_t kTop = 14;              // 32-bit pixels
inline constexpr std::size_t kWidth = 18;            // 32-bit pixels
inline constexpr std::size_t kHeight = 22;           // 32-bit pixels
inline constexpr std::size_t kBackground = 32;       // byte: 2 transparent button / filled; 1 outlines only
inline constexpr std::size_t kStyle = 51;            // byte
inline constexpr std::size_t kColumn = 54;           // 32-bit, from 1
inline constexpr std::size_t kRow = 58;              // 32-bit, from 1
inline constexpr std::size_t kColumns = 62;          // 32-bit cells
inline constexpr std::size_t kRows = 66;             // 32-bit cells
inline constexpr std::size_t kColours = 70;          // four 16-bit panel colour indexes
inline constexpr std::size_t kFont = 78;             // LOGFONT
inline constexpr std::size_t kFaceName = 106;        // the LOGFONT's face, 32 bytes
inline constexpr std::size_t kLabel = 138;           // text (first byte 0xFF: none)
inline constexpr std::size_t kTextColour = 142;      // 16-bit colour index
inline constexpr std::size_t kTextBackColour = 144;  // 16-bit colour index
inline constexpr std::size_t kPlacement = 146;       // 16-bit: 1 above, 2 inside; bit 0x4000 panel font
inline constexpr std::size_t kAlignment = 148;       // 16-bit: 1 left, 2 centre, 3 right
inline constexpr std::size_t kDepth = 150;           // 16-bit pixels
inline constexpr std::size_t kTextBackground = 152;  // 16-bit: 1 transparent, 2 opaque
inline constexpr std::size_t kAttributes = 154;      // byte: blink, reverse, highlight, cyclic refresh
inline constexpr unsigned kPanelFontPlacement = 0x4000;
}  // namespace common

namespace key {  // kinds 0 and 1
inline constexpr std::size_t kKeyNumber = 171;  // 16-bit
inline constexpr std::size_t kBitmaps = 181;    // four texts
}  // namespace key

namespace push {  // kind 2
inline constexpr std::size_t kBehaviour = 167;  // 16-bit, 1 to 4
inline constexpr std::size_t kButton = 236;     // address
inline constexpr std::size_t kBitmaps = 292;
}  // namespace push

namespace illuminated {  // kind 3
inline constexpr std::size_t kBehaviour = 167;
inline constexpr std::size_t kButton = 240;
inline constexpr std::size_t kLight = 351;
inline constexpr std::size_t kBitmaps = 415;
}  // namespace illuminated

namespace switches {  // kind 4
inline constexpr std::size_t kPositions = 167;       // 16-bit
inline constexpr std::size_t kLabels = 169;          // four texts
inline constexpr std::size_t kAddresses = 254;       // four 111-byte reference blocks
inline constexpr std::size_t kAddressStride = 111;
inline constexpr std::size_t kBitmaps = 635;
}  // namespace switches

namespace light {  // kind 5
inline constexpr std::size_t kLight = 238;
inline constexpr std::size_t kBitmaps = 302;
inline constexpr std::size_t kLampColour = 350;  // 16-bit colour index
}  // namespace light

namespace generic {  // kind 6
inline constexpr std::size_t kKeyClass = 175;      // 16-bit: 1 ASCII, 2 function key, 3 macro
inline constexpr std::size_t kKeyCode = 177;       // 16-bit
inline constexpr std::size_t kHasReference = 179;  // 32-bit
inline constexpr std::size_t kButton = 246;
inline constexpr std::size_t kBitmaps = 310;
}  // namespace generic

namespace trendBuffer {  // kind 7
inline constexpr std::size_t kIdentifier = 171;  // 32-bit
inline constexpr std::size_t kFlags = 175;       // 16-bit
inline constexpr std::size_t kSampling = 177;    // 16-bit
inline constexpr std::size_t kSize = 179;        // 32-bit
inline constexpr std::size_t kNumerator = 185, kDenominator = 189, kOffset = 193;  // 32-bit each
inline constexpr std::size_t kControl = 260, kClear = 482, kStart = 593, kEvent = 716;  // addresses
inline constexpr std::size_t kClearText = 645, kStartText = 649, kControlText = 897;
inline constexpr std::size_t kStartSeconds = 876;  // then minutes, hours
inline constexpr std::size_t kScope = 889;         // 32-bit: 1 this page only
}  // namespace trendBuffer

namespace trendWindow {  // kind 8
inline constexpr std::size_t kTitle = 174;           // text
inline constexpr std::size_t kTitleAlignment = 179;  // byte: 1 left, 3 right, other centre
inline constexpr std::size_t kTitleColour = 180;     // byte colour index
inline constexpr std::size_t kTitleFont = 181;       // LOGFONT
inline constexpr std::size_t kFlags = 241;           // 16-bit
inline constexpr std::size_t kBorderWidth = 243, kBorderColour = 244, kFillColour = 245;  // bytes
inline constexpr std::size_t kPlotX = 315, kPlotY = 319, kPlotWidth = 323, kPlotHeight = 327;  // 32-bit percent
inline constexpr std::size_t kPlotFrameWidth = 331, kPlotFrameColour = 332, kPlotFillColour = 333;  // bytes
inline constexpr std::size_t kCaptionColour = 334;   // byte
inline constexpr std::size_t kCaptionFont = 335;     // LOGFONT
inline constexpr std::size_t kXCaption = 395, kXCaptionAlignment = 399;  // text, byte
inline constexpr std::size_t kYCaption = 400, kYCaptionAlignment = 404;  // text, byte: 1 top, 3 bottom
inline constexpr std::size_t kInitialMaxX = 409;     // 32-bit
inline constexpr std::size_t kXMin = 476, kXMax = 587, kXMinText = 635, kXMaxText = 639;
inline constexpr std::size_t kXStep = 643;           // 16-bit
inline constexpr std::size_t kInitialMaxXSeconds = 658, kXStepSeconds = 666;
inline constexpr std::size_t kVerticalGrid = 691;    // 32-bit flag
inline constexpr std::size_t kVerticalGridColour = 695, kVerticalGridLines = 697;  // bytes
inline constexpr std::size_t kCurveCount = 698;      // byte
inline constexpr std::size_t kCurves = 699;          // pointer to the curve array
}  // namespace trendWindow

namespace curve {  // 400 bytes each
inline constexpr std::size_t kSize = 400;
inline constexpr std::size_t kFlags = 4;        // 16-bit
inline constexpr std::size_t kInUse = 20;       // 32-bit
inline constexpr std::size_t kGridColour = 24;  // byte
inline constexpr std::size_t kGridLines = 26;   // byte
inline constexpr std::size_t kYMin = 229, kYMax = 340, kYMinText = 388, kYMaxText = 392;
}  // namespace curve

namespace meter {  // kind 9
inline constexpr std::size_t kArc = 174;             // 32-bit flag
inline constexpr std::size_t kDialSize = 178;        // byte percent of the smaller side
inline constexpr std::size_t kCentreX = 179, kCentreY = 180;  // byte percent of width, height
inline constexpr std::size_t kStartAngle = 189;      // signed 16-bit degrees
inline constexpr std::size_t kSweep = 191;           // signed 16-bit degrees
inline constexpr std::size_t kDirection = 193;       // 32-bit: 1 rising angles
inline constexpr std::size_t kPenWidth = 197;        // byte: frame and ticks
inline constexpr std::size_t kMajorTicks = 198;      // byte
inline constexpr std::size_t kRadiusType = 199;      // 32-bit: 1 outward, 2 centred, other inward
inline constexpr std::size_t kBandWidth = 203;       // byte pixels
inline constexpr std::size_t kTickColour = 204;      // byte
inline constexpr std::size_t kMinorTicks = 205;      // byte, per division
inline constexpr std::size_t kBandCount = 206;       // byte, up to 10
inline constexpr std::size_t kBandStarts = 207, kBandEnds = 247;  // signed 32-bit each, 10 of each
inline constexpr std::size_t kBandColours = 287;     // 10 bytes
inline constexpr std::size_t kNumberCount = 297, kNumberRadius = 298, kDecimals = 299, kNumberColour = 300;
inline constexpr std::size_t kNumberFont = 301;      // LOGFONT
inline constexpr std::size_t kNeedleType = 361;      // 32-bit: 0 line, 1 outlined, 2 filled triangle
inline constexpr std::size_t kNeedleWidth = 365;     // 16-bit
inline constexpr std::size_t kNeedleFront = 367, kNeedleBack = 368, kNeedleColour = 369;  // bytes
inline constexpr std::size_t kHubRadius = 370, kHubColour = 371;  // bytes
inline constexpr std::size_t kTextCount = 372;       // byte, up to 3
inline constexpr std::size_t kTextX = 373, kTextY = 376;  // 3 bytes each
inline constexpr std::size_t kTextFonts = 379;       // 3 LOGFONTs
inline constexpr std::size_t kTextColours = 559;     // 3 bytes
inline constexpr std::size_t kTexts = 562;           // 3 texts
inline constexpr std::size_t kAddress = 637;
inline constexpr std::size_t kBitmap = 685;          // text
inline constexpr std::size_t kOrientation = 717;     // 32-bit
inline constexpr std::size_t kMinimum = 721, kMaximum = 725;  // signed 32-bit
inline constexpr std::size_t kFrameColour = 729;     // byte
inline constexpr int kMaxBands = 10;
inline constexpr int kMaxTexts = 3;
}  // namespace meter

namespace textBox {  // kind 10
inline constexpr std::size_t kLines = 177;  // 48 texts
inline constexpr int kMaxLines = 48;
}  // namespace textBox

namespace timeBox {  // kind 11
inline constexpr std::size_t kPlacement = 177;  // 32-bit
inline constexpr std::size_t kShown = 181;      // 16-bit flags
inline constexpr std::size_t kReference = 294;  // text
}  // namespace timeBox

}  // namespace touchreader
