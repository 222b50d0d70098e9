// The engine's side of the bridge: the only routines through which engine code reaches the front
// end. Each stub converts what crosses and calls exactly one callback of callbacks.h, named `E` +
// the stub's name (GUIACTIVE calls none).
//
// Conventions, as everywhere in the engine:
// - arguments by reference; values the stub only reads are const references, so callers may pass
//   literals;
// - logical values are -1/0 (`Logical`), tested by their lowest bit. Logicals handed to the front
//   end become 1/0. Logical results come back either converted to -1/0 or as the front end's 1/0
//   unchanged, as noted per stub; both test true through isTrue();
// - an engine text is a fixed-length blank-padded character variable: `std::string_view` (its
//   size is the declared length) for text going out, `std::span<char>` for a variable filled in;
// - an integer string is an array of 32-bit character codes with a separate length.
//
// The converting stubs convert into buffers of their own on the stack, so calls nest freely (a
// converting stub calls SHOWGUIERROR when a text does not fit).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/base/text.h"
#include "engine/base/types.h"

namespace zyfon {

// Limits of the text conventions, beside the engine's line (kLineLength, 80) and file name
// (kFileNameLength, 256).
inline constexpr std::int32_t kBridgeTextCapacity = 1000;  // engine text sent to the front end
inline constexpr std::int32_t kBridgeMessageLength = 200;  // the stubs' own message buffers

// A 200-character message buffer, blank-padded, for the fatal texts of the stubs and of the
// setters the front end calls: the format filled with two integers.
FixedText<kBridgeMessageLength> messageText(const char* format, std::int32_t a, std::int32_t b);

// Display.
void OPENGUIDISPLAY();
void GETGUIDISPLAYSIZE(std::int32_t& width, std::int32_t& height);
void SETGUIDISPLAYLIMITS(const std::int32_t& first, const std::int32_t& second);
void SETGUIPENCOLOR(const std::int32_t& color);
// The marker character is the lowest byte of `marker`.
void DRAWGUIMARKER(const Complex& point, const std::int32_t& size, const std::int32_t& marker);
void DRAWGUICIRCLE(const ComplexF& centre, const float& radius);
void GETGUIPIXELSIZE(std::int32_t& x, std::int32_t& y);
void FLUSHGUIDISPLAY();
void CLOSEGUIDISPLAY();
void MOVEGUIPEN(const Complex& point);
void DRAWGUILINE(const Complex& point);
void SETGUILAYOUTKIND(const std::int32_t& kind);
void SETGUICANVASFLAG(const std::int32_t& flag);

// Line sets of the canvas; the integer is the engine's line type.
void SHOWGUICONTOURS(const Logical& show);
void BEGINGUICONTOURS(const std::int32_t& lineType);
void ENDGUICONTOURS();
void CLEARGUICONTOURS();
// The contour levels in use: the defaults flag, the number of levels, the first, the increment and
// the last level.
void SETGUICONTOURS(const Logical& useDefaults, const std::int32_t& count, const float& first,
                    const float& increment, const float& last);
void SHOWGUITRACES(const Logical& show);
void BEGINGUITRACES(const std::int32_t& lineType);
void ENDGUITRACES();
void CLEARGUITRACES();
void BEGINGUISECTION(const std::int32_t& lineType);
void ENDGUISECTION();
void CLEARGUISECTION();

// Canvas window.
void SETGUIWINDOW(const float& x1, const float& y1, const float& x2, const float& y2);
void FITGUIWINDOW();  // re-enters the engine
void SAVEGUIWINDOW();
void RESTOREGUIWINDOW();
void SAVEGUISECTIONWINDOW();
void RESTOREGUISECTIONWINDOW();

// Console flags. Logical results are converted to -1/0.
void SETGUITRACEINPUT(const Logical& inTrace);
Logical GETGUITRACEINPUT();
Logical GETGUITRACEEXIT();
Logical GETGUIFILELOADING();
void GETGUIFILENAME();  // the front end places its pending file path into AFILE (re-entrant)
void SETGUISECTIONMODE(const Logical& inSectionMode);
Logical GETGUISECTIONMODE();
void SETGUISECTIONINPUT(const Logical& inSectionInput);
std::int32_t COUNTGUIERROR();  // the front end's error count after incrementing

// Input.
// Fills `line` (80 characters) with the console's next line, blank-padded; `length` must be 80 on
// entry (anything else is a fatal stop) and holds the line's real length on return.
void READGUIALINE(std::span<char> line, std::int32_t& length);
// Hands the console the path that re-enters the calling menu: the first `length` characters.
void SETGUIENTRYPATH(std::string_view path, const std::int32_t& length);
Logical GUIFOLLOWSPATH();  // the front end's 1/0, unchanged
// The read the console withdrew was owed a line: the entry it was owed to is dropped (linegate.h).
void GUIENTRYDROPPED();
ComplexF GETGUICURSOR();
float GETGUIPICKRADIUS();
float GETGUIPIXELTOLERANCE();
Logical GETGUITOOLPOINT();  // 1/0 unchanged
void RESETGUITOOL();
// Parses the first min(80, size) characters as a number; -1 on success, else 0 and value 0.
Logical READGUIREAL(std::string_view text, double& value);

// Output.
void WRITEGUIOUTPUT(const std::int32_t* codes, const std::int32_t& length);  // output unit line
void ECHOGUICOMMAND(const std::int32_t* codes, const std::int32_t& length);  // error unit line
void PUTGUICHAR(const std::int32_t& code);
void CLEARGUICONSOLE();
void WRITEGUIMODELLINE(std::string_view text);

// View state. GETGUICALCULATING and GETGUISTOPPING are converted to -1/0, the others are 1/0.
void PREPAREGUIUPDATE();
void UPDATEGUIDISPLAY();
// A new grid is in place (after a computation or a read).
void GUIGRIDCHANGED();
// A solution was obtained.
void GUISOLVED();
void NOTIFYGUILAYER();
Logical GETGUICALCULATING();
Logical GUIREADY();
void GUIREFRESHDONE();
Logical GETGUIBOUNDARYCHECK();
Logical GETGUIHASBOUNDARY();
Logical GETGUISTOPPING();

// Model synchronisation: the front end pushes its pending edits (re-entrant).
void PUSHGUIATARDS();
void PUSHGUIVARELS();
void PUSHGUICURVES();
void PUSHGUIDENSITY();
void PUSHGUIWARELS();
void PUSHGUIMODEL();
// The bounding polygon: nodes, node count, key as character codes, key length and a flag.
void SETGUIBOUNDINGPOLYGON(const Complex* nodes, const std::int32_t& count, const std::int32_t* key,
                           const std::int32_t& keyLength, const std::int32_t& flag);
void GETGUIBOUNDINGPOLYGON(Complex* nodes, std::int32_t& count, std::int32_t* key,
                           std::int32_t& keyLength, std::int32_t& flag);
void RESETGUIMODEL();

// Progress.
void BEGINGUICALCULATION();
void ENDGUICALCULATION();
void YIELDTONOTIFIER();

// Function keys and stop.
void CAPTUREGUIFRAME();       // F8
void TOGUIINPUTMODE();        // F1
void TOGUIRESULTSMODE();      // F2
void TOGGLEGUILAYERDIALOG();  // F3
void TOGGLEGUICONSOLE();      // F5
void TOGGLEGUISHORTCUTS();    // F6
void TOGGLEGUIDEMO();         // Shift+F6
void TOGGLEGUIBASEMAP();      // F7
void TOGGLEGUIMENUBAR();      // Shift+F7
void HIDEGUIWINDOWS();        // F12
void HIDEGUIALL();            // Shift+F12
void STOPGUI();               // STOP

// Aquifer settings held by the front end.
Logical GETGUIAQAUTO();  // converted to -1/0
void SETGUIAQAUTO(const Logical& automatic);
std::int32_t GETGUIAQORDER();
void SETGUIAQORDER(const std::int32_t& order);
std::int32_t GETGUIAQOVERSPEC();
void SETGUIAQOVERSPEC(const std::int32_t& overspecification);

// Dialogs.
void SETGUIGRIDTYPE(const std::int32_t& gridType);
void SETGUIGRIDSIZE(const std::int32_t& gridSize);

// Messages and errors. Texts are trimmed and limited to 1000 characters (conversions.h).
void SHOWGUIERROR(std::string_view text);
[[noreturn]] void DUMPMODELANDSTOP(std::string_view text);  // the engine's fatal stop
Logical GETGUIDIALOGCOMMAND();                              // 1/0 unchanged
void GUIFONT();
void GUILOGSIZE();

// Comparisons by printed text: 1/0 unchanged.
Logical EQUALGUIREAL5(const float& a, const float& b);
Logical EQUALGUIDOUBLE15(const double& a, const double& b);
Logical EQUALGUIPOINT(const Complex& a, const Complex& b);

// Miscellaneous and files.
Logical GUIACTIVE();  // always true (-1): the engine always runs under a front end
std::int32_t GETGUIOPSYS();
Logical GETGUIABORT();  // 1/0 unchanged

}  // namespace zyfon
