// Event recording and playback of sre::SDLRenderer: the recording file format, the player's
// frame groups and the detection of a user who takes the mouse back during playback.
#include <imgui.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iterator>

#include "sre/ImGuiAddOn.h"
#include "sre/Log.h"
#include "sre/SDLRenderer.h"
#include "sre/SdlEventKinds.h"

namespace sre {

namespace {

// Returned for text that does not start with a digit, so it can never equal a recorded frame
// number.
constexpr int kNoFrame = -99;
constexpr int kUserMouseJumpPixels = 10;
// A single big jump can be an accident, so playback ends only on the third; a pause longer than
// the window below starts the count again.
constexpr int kUserMouseJumpsToAbort = 3;
constexpr int kUserMouseJumpWindowFrames = 10;
// Leaves one byte of SDL's fixed array for the terminating zero.
constexpr std::size_t kMaxTextInputBytes = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;

// Written ahead of the recorded events as frame 0: a mouse motion (type 1024) at time 0 in window
// 2, from device 0 with button state 0, at (100, 100). The fields stand in the order in which
// getNextRecordedEvent() reads a motion event.
constexpr const char* kFirstEventLine = "0 1024 0 2 0 0 100 100 0 0 #motion (released)";

// A comment ends its line; a line end inside it would split the event line in two.
std::string commentText(std::string text) {
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

// Uint8 is a character type to a stream, which would write the byte itself and not its digits.
int asNumber(Uint8 value) {
    return static_cast<int>(value);
}

// Reads a one-byte field written as a number.
bool readByte(std::istream& in, Uint8& value) {
    // Extracting straight into a Uint8 would take one character: the text 1 would give 49. value
    // is left alone when no number can be read.
    int number = 0;
    if (!(in >> number)) return false;
    value = static_cast<Uint8>(number);
    return true;
}

}  // namespace

// Names keys for the comment part of a recorded line, which playback does not read; other keys
// give an empty string.
const char* SDLRenderer::HotKeyName(SDL_Keycode keyCode) {
    switch (keyCode) {
        case SDLK_F1:
            return "(F1)";
        case SDLK_F2:
            return "(F2)";
        case SDLK_F3:
            return "(F3)";
        case SDLK_F4:
            return "(F4)";
        case SDLK_F5:
            return "(F5)";
        case SDLK_F6:
            return "(F6)";
        case SDLK_F7:
            return "(F7)";
        case SDLK_F8:
            return "(F8)";
        case SDLK_F9:
            return "(F9)";
        case SDLK_F10:
            return "(F10)";
        case SDLK_F11:
            return "(F11)";
        case SDLK_F12:
            return "(F12)";
        case SDLK_RIGHT:
            return "(RIGHT)";
        case SDLK_LEFT:
            return "(LEFT)";
        case SDLK_DOWN:
            return "(DOWN)";
        case SDLK_UP:
            return "(UP)";
        case SDLK_LCTRL:
            return "(LCTRL)";
        case SDLK_RCTRL:
            return "(RCTRL)";
        case SDLK_LSHIFT:
            return "(LSHIFT)";
        case SDLK_RSHIFT:
            return "(RSHIFT)";
        case SDLK_BACKSPACE:
            return "(BACKSPACE)";
        case SDLK_ESCAPE:
            return "(ESCAPE)";
        default:
            return "";
    }
}

// Checks and prepares a request without starting it. A refused request has its flag set back to
// false and errorMessage filled. With both flags false it returns true and prepares nothing. A
// play request made during playback also returns true and does not read the file again.
bool SDLRenderer::setupEventRecorder(bool& recordingEvents, bool& playingEvents,
                                     const std::string& fileName, std::string& errorMessage) {
    SRE_LOG_ASSERT(!(recordingEvents && playingEvents));
    SRE_LOG_ASSERT(!(m_recordingEvents && m_playingBackEvents));
    if (playingEvents && !m_playingBackEvents) {
        if (m_recordingEvents) {
            errorMessage = "Attempted to play events while recording";
            playingEvents = false;
            return false;
        }
        if (!readRecordedEvents(fileName, errorMessage)) {
            playingEvents = false;
            return false;
        }
        return true;
    }
    if (recordingEvents) {
        if (m_recordingEvents) {
            errorMessage = "Attempted to record events while already recording";
            recordingEvents = false;
            return false;
        }
        if (m_playingBackEvents) {
            errorMessage = "Attempted to record events while playing";
            recordingEvents = false;
            return false;
        }
        recordingFileName = fileName;
        // Opening for reading is the test for existence: a file that is already there is refused
        // and not overwritten.
        if (std::ifstream(fileName).is_open()) {
            std::ostringstream message;
            message << "Specified recording file '" << fileName
                    << "' exists. Please move or delete the file." << std::endl;
            errorMessage = message.str();
            recordingEvents = false;
            return false;
        }
        // Creating the file now finds an unwritable path before recording, and not when
        // stopRecordingEvents() writes the events.
        std::ofstream created(fileName);
        if (!created.is_open()) {
            std::ostringstream message;
            message << "Specified recording file '" << fileName
                    << "' could not be opened for writing." << std::endl;
            errorMessage = message.str();
            recordingEvents = false;
            return false;
        }
        created.close();
        recordingStream.str("");
        recordingStream.clear();
    }
    return true;
}

bool SDLRenderer::startEventRecorder(bool& recordingEvents, bool& playingEvents,
                                     const std::string& fileName, std::string& errorMessage) {
    const bool ready = setupEventRecorder(recordingEvents, playingEvents, fileName, errorMessage);
    if (ready) {
        if (recordingEvents) {
            startRecordingEvents();
        } else if (playingEvents) {
            startPlayingEvents();
        }
    }
    return ready;
}

void SDLRenderer::startRecordingEvents() {
    m_recordingEvents = true;
    ImGuiIO& io = ImGui::GetIO();
    if (io.IniFilename != nullptr) {
        // Loads the settings file and takes a copy in memory, so that the recording carries the
        // window layout it began with.
        ImGui::LoadIniSettingsFromDisk(io.IniFilename);
        std::size_t size = 0;
        const char* text = ImGui::SaveIniSettingsToMemory(&size);
        // ImGui owns the returned text and may reuse it at the next save, hence the copy.
        imguiIniText.assign(text, size);
        imguiIniSize = size;
    }
}

// Releases held input, writes the file and leaves recording mode. The mode ends even when a step
// fails, in which case the result is false. With nothing being recorded it returns true.
bool SDLRenderer::stopRecordingEvents(std::string* errorMessage) {
    // Releasing held input below processes events, whose handlers may stop the loop again.
    if (!m_recordingEvents || stoppingRecording) return true;
    stoppingRecording = true;
    bool succeeded = true;
    std::string releaseMessage;
    // Runs while m_recordingEvents is still true and before the stream is written, so events
    // recorded during the release reach the file. A failure is remembered, but the file is still
    // written.
    if (!processKeyPressedAndMouseDownEvents(&releaseMessage)) {
        if (errorMessage != nullptr) {
            *errorMessage = "While recording events to a file: " + releaseMessage;
        }
        succeeded = false;
    }
    std::ofstream file(recordingFileName, std::ios::trunc);
    if (file.is_open()) {
        file << "# File containing imgui.ini file and recorded SDL"
             << " events for playback\n";
        file << "#\n";
        if (imguiIniSize > 0 && !imguiIniText.empty()) {
            // The reader expects this layout: the size on its own line, one line starting with #,
            // then exactly that many bytes. The text gets no end mark, because the count alone
            // tells where it stops.
            file << "# imgui.ini size:\n" << imguiIniSize << "\n# imgui.ini file:\n";
            file.write(imguiIniText.data(), static_cast<std::streamsize>(imguiIniSize));
        } else {
            // Size 0 tells the reader to skip the settings; the # line after it then falls to the
            // events, where comment lines are passed over.
            file << "# No imgui.ini file loaded, using default window "
                 << "placement -- imgui.ini size:\n0\n#\n";
        }
        file << "# Recorded SDL events:\n";
        file << "# Format: frame_number"
             << " event_data #comment\n";
        file << kFirstEventLine << "\n";
        file << recordingStream.str();
        file.close();
        recordingStream.str("");
        recordingStream.clear();
    } else if (errorMessage != nullptr) {
        std::ostringstream message;
        // *errorMessage still holds the release message, so it is copied in before being
        // overwritten.
        if (!succeeded) {
            message << "1st error message: " << *errorMessage << "\n 2nd error message: ";
        }
        message << "File '" << recordingFileName
                << "' could not be opened to writing events to playback file." << std::endl;
        *errorMessage = message.str();
        succeeded = false;
    } else {
        succeeded = false;
    }
    m_recordingEvents = false;
    stoppingRecording = false;
    return succeeded;
}

// Writes a frame that had no event, such as 12 #no event. Playback reads it as an event of type 0,
// so the frame keeps its place in the sequence.
void SDLRenderer::recordFrame() {
    recordingStream << frameNumber << " #no event";
    if (IsModalPopupOpen()) recordingStream << " (possible modal dialog dimming)";
    recordingStream << "\n";
}

// Writes one line: frame number, type, fields, then a # comment. The field order has to match
// getNextRecordedEvent(), which reads by position. In 12 1025 340 2 0 1 1 1 0 200 150 #button
// PRESSED, frame 12 has a button-down at time 340 in window 2 from device 0: button 1, state 1,
// one click, padding 0, at (200, 150).
void SDLRenderer::recordEvent(const SDL_Event& event) {
    std::ostream& out = recordingStream;
    out << frameNumber << " ";
    switch (event.type) {
        case SDL_QUIT:
            out << event.type << " " << event.quit.timestamp << " #quit (end program)";
            break;
        case SDL_WINDOWEVENT: {
            const SDL_WindowEvent& w = event.window;
            out << event.type << " " << w.timestamp << " " << w.windowID << " " << asNumber(w.event)
                << " " << asNumber(w.padding1) << " " << asNumber(w.padding2) << " "
                << asNumber(w.padding3) << " " << w.data1 << " " << w.data2 << " #window event";
            if (w.event == SDL_WINDOWEVENT_MAXIMIZED) out << " (maximized)";
            if (w.event == SDL_WINDOWEVENT_MINIMIZED) out << " (minimized)";
            if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED) out << " (size changed)";
            if (w.event == SDL_WINDOWEVENT_RESTORED) out << " (restored)";
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_KeyboardEvent& k = event.key;
            // The quoted character is just the low byte of the key code, for human readers: F1
            // shows as ':' and is told apart by the (F1) after it.
            out << event.type << " " << k.timestamp << " " << k.windowID << " " << asNumber(k.state)
                << " " << asNumber(k.repeat) << " " << asNumber(k.padding2) << " "
                << asNumber(k.padding3) << " " << static_cast<int>(k.keysym.scancode) << " "
                << k.keysym.sym << " " << k.keysym.mod << " #key "
                << (k.state == 1 ? "pressed" : "released") << " '"
                << commentText(std::string(1, static_cast<char>(k.keysym.sym & 0xFF))) << "' "
                << HotKeyName(k.keysym.sym);
            break;
        }
        case SDL_TEXTINPUT: {
            const SDL_TextInputEvent& t = event.text;
            // std::quoted escapes quotes and backslashes and keeps spaces, so the reader gets the
            // text back as one field.
            out << event.type << " " << t.timestamp << " " << t.windowID << " "
                << std::quoted(std::string(t.text)) << " #text " << commentText(t.text);
            break;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            out << event.type << " " << m.timestamp << " " << m.windowID << " " << m.which << " "
                << m.state << " " << m.x << " " << m.y << " " << m.xrel << " " << m.yrel
                << " #motion (" << (m.state == 1 ? "pressed" : "released") << ")";
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            out << event.type << " " << b.timestamp << " " << b.windowID << " " << b.which << " "
                << asNumber(b.button) << " " << asNumber(b.state) << " " << asNumber(b.clicks)
                << " " << asNumber(b.padding1) << " " << b.x << " " << b.y << " #button "
                << (b.state == 1 ? "PRESSED" : "RELEASED");
            break;
        }
        case SDL_MOUSEWHEEL: {
            const SDL_MouseWheelEvent& w = event.wheel;
            out << event.type << " " << w.timestamp << " " << w.windowID << " " << w.which << " "
                << w.x << " " << w.y << " " << w.direction << " #wheel";
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            out << event.type << " " << f.timestamp << " " << static_cast<int64_t>(f.touchId) << " "
                << static_cast<int64_t>(f.fingerId) << " " << f.x << " " << f.y << " " << f.dx
                << " " << f.dy << " " << f.pressure << " #tfinger";
            break;
        }
        default:
            // The line already holds the frame number, so even an event that is not recorded
            // leaves an event-less frame for playback.
            if (isJoystickEvent(event.type)) {
                out << "#Joystick event NOT RECORDED";
                SRE_LOG_ERROR("Joystick 'record event' called but not processed");
            } else if (isControllerEvent(event.type)) {
                out << "#Controller event NOT RECORDED";
                SRE_LOG_ERROR("Controller 'record event' called but not processed");
            } else {
                out << "#no event";
            }
            break;
    }
    out << "\n";
}

// Takes the file apart: leading comments, settings size, settings text, events. The checks that
// can fail all come before the settings are loaded, so a refused file changes neither ImGui's
// layout nor m_playbackStream.
bool SDLRenderer::readRecordedEvents(const std::string& fileName, std::string& errorMessage) {
    if (m_recordingEvents) {
        errorMessage = "Cannot read a recording while recording events";
        return false;
    }
    std::ifstream file(fileName);
    if (!file.is_open()) {
        std::ostringstream message;
        message << "File '" << fileName << "' could not be opened for events playback."
                << std::endl;
        errorMessage = message.str();
        return false;
    }
    std::string line;
    bool haveLine = false;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] != '#') {
            haveLine = true;
            break;
        }
    }
    if (!haveLine) {
        errorMessage = file.eof() ? "Events playback file is empty"
                                  : "Error reading first line from events playback file";
        return false;
    }
    std::size_t iniSize = 0;
    if (!(std::istringstream(line) >> iniSize)) {
        errorMessage = "Error reading imgui.ini file size from events playback file";
        return false;
    }
    if (iniSize != 0) {
        if (!std::getline(file, line) || line.empty() || line[0] != '#') {
            errorMessage =
                "Expected '#' after reading imgui.ini file size from events playback file";
            return false;
        }
        // Read by count and not by line, since the settings text may itself hold blank lines or
        // lines starting with #.
        std::string iniText;
        char c = 0;
        while (iniText.size() < iniSize && file.get(c)) iniText.push_back(c);
        if (iniText.size() < iniSize) {
            errorMessage = "Error reading imgui.ini file from events playback file";
            return false;
        }
        ImGui::LoadIniSettingsFromMemory(iniText.data(), iniSize);
    }
    // The rest of the file moves into memory. clear() removes the end-of-file flag that an earlier
    // playback leaves, which would make the first read fail.
    m_playbackStream.str(std::string(std::istreambuf_iterator<char>(file), {}));
    m_playbackStream.clear();
    return true;
}

// Reads the next line's frame number and puts the position back. A comment line, a blank line or
// the end of the text gives kNoFrame.
int SDLRenderer::nextRecordedFramePeek() {
    if (!std::isdigit(m_playbackStream.peek())) return kNoFrame;
    const std::streampos start = m_playbackStream.tellg();
    int frame = 0;
    m_playbackStream >> frame;
    // A number at the very end of the text sets the end-of-file flag, so the flags are reset
    // before seeking back.
    m_playbackStream.clear();
    m_playbackStream.seekg(start);
    return frame;
}

// Returns the event of the next line that is not a comment. At the end of the text, on an
// unreadable frame number and for an event-less frame, the result has type 0. endOfFile is only
// ever set to true, so the caller has to start it at false.
SDL_Event SDLRenderer::getNextRecordedEvent(bool& endOfFile) {
    SDL_Event event;
    // SDL_Event is a union; zeroing all of it gives fields that are not read a fixed value.
    std::memset(&event, 0, sizeof(event));
    std::string line;
    do {
        if (!std::getline(m_playbackStream, line)) {
            if (m_playbackStream.eof()) {
                endOfFile = true;
            } else {
                SRE_LOG_ERROR("Error getting line from m_playbackStream");
            }
            return event;
        }
    } while (!line.empty() && line[0] == '#');

    std::istringstream in(line);
    int frame = 0;
    if (!(in >> frame)) {
        SRE_LOG_ERROR("Error getting frame number from m_playbackStream");
        return event;
    }
    Uint32 type = 0;
    if (!(in >> type)) return event;  // a comment-only line: an event-less frame
    event.type = type;

    // Stays true unless a field is missing or malformed. That is logged as an error, but the event
    // is still returned with the fields read up to that point.
    bool read = true;
    switch (type) {
        case SDL_QUIT:
            read = static_cast<bool>(in >> event.quit.timestamp);
            break;
        case SDL_WINDOWEVENT: {
            SDL_WindowEvent& w = event.window;
            read = (in >> w.timestamp >> w.windowID) && readByte(in, w.event) &&
                   readByte(in, w.padding1) && readByte(in, w.padding2) &&
                   readByte(in, w.padding3) && (in >> w.data1 >> w.data2);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_KeyboardEvent& k = event.key;
            int scancode = 0;
            read = (in >> k.timestamp >> k.windowID) && readByte(in, k.state) &&
                   readByte(in, k.repeat) && readByte(in, k.padding2) && readByte(in, k.padding3) &&
                   (in >> scancode >> k.keysym.sym >> k.keysym.mod);
            k.keysym.scancode = static_cast<SDL_Scancode>(scancode);
            break;
        }
        case SDL_TEXTINPUT: {
            SDL_TextInputEvent& t = event.text;
            std::string text;
            read = static_cast<bool>(in >> t.timestamp >> t.windowID >> std::quoted(text));
            if (read) {
                // Text that does not fit is dropped whole; t.text stays empty from the zeroing
                // above.
                if (text.size() > kMaxTextInputBytes) {
                    SRE_LOG_ERROR("Text from playback stream too long for SDL");
                } else {
                    std::memcpy(t.text, text.c_str(), text.size() + 1);
                }
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            SDL_MouseMotionEvent& m = event.motion;
            read = static_cast<bool>(in >> m.timestamp >> m.windowID >> m.which >> m.state >> m.x >>
                                     m.y >> m.xrel >> m.yrel);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            SDL_MouseButtonEvent& b = event.button;
            read = (in >> b.timestamp >> b.windowID >> b.which) && readByte(in, b.button) &&
                   readByte(in, b.state) && readByte(in, b.clicks) && readByte(in, b.padding1) &&
                   (in >> b.x >> b.y);
            break;
        }
        case SDL_MOUSEWHEEL: {
            SDL_MouseWheelEvent& w = event.wheel;
            read = static_cast<bool>(in >> w.timestamp >> w.windowID >> w.which >> w.x >> w.y >>
                                     w.direction);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            SDL_TouchFingerEvent& f = event.tfinger;
            int64_t touchId = 0;
            int64_t fingerId = 0;
            read = static_cast<bool>(in >> f.timestamp >> touchId >> fingerId >> f.x >> f.y >>
                                     f.dx >> f.dy >> f.pressure);
            f.touchId = touchId;
            f.fingerId = fingerId;
            break;
        }
        default:
            if (isJoystickEvent(type)) {
                SRE_LOG_ERROR("Joystick event in m_playbackStream not processed");
            } else if (isControllerEvent(type)) {
                SRE_LOG_ERROR("Controller event in m_playbackStream not processed");
            } else {
                SRE_LOG_ERROR("Encountered unknown event in m_playbackStream");
            }
            break;
    }
    if (!read) SRE_LOG_ERROR("Error reading event from m_playbackStream");
    return event;
}

// Collects the run of lines that share a frame number. Lines for frames 5, 5 and 6 give a group of
// two events and leave nextPlaybackFrame at 6. The first group of a file written by
// stopRecordingEvents() differs: the text starts with comment lines, so the peek gives kNoFrame,
// the read skips to the frame 0 event, and the next frame number ends the group after that one
// event.
std::vector<SDL_Event> SDLRenderer::getRecordedEventsForNextFrame() {
    std::vector<SDL_Event> group;
    int peeked = nextRecordedFramePeek();
    nextPlaybackFrame = peeked;
    bool endOfFile = false;
    while (peeked == nextPlaybackFrame && !endOfFile) {
        group.push_back(getNextRecordedEvent(endOfFile));
        peeked = nextRecordedFramePeek();
    }
    if (endOfFile) {
        // Reached one call after the last recorded group: the read finds no line, so this group
        // holds a single zeroed event.
        m_playingBackEvents = false;
    } else {
        nextPlaybackFrame = peeked;
    }
    return group;
}

void SDLRenderer::startPlayingEvents() {
    m_playingBackEvents = true;
    // Jumps counted in an earlier playback must not count towards ending this one.
    ResetMouseMotionLoggingForPlayback();
}

// Empties SDL's own queue, so the user's input does not mix with the replayed events. Real motion
// is only measured; other real events are dropped.
void SDLRenderer::pollRealEventsDuringPlayback() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type != SDL_MOUSEMOTION) continue;
        const glm::ivec2 position(event.motion.x, event.motion.y);
        if (hasLastUserMousePosition) {
            const glm::ivec2 jump = glm::abs(position - lastUserMousePosition);
            // The larger axis counts: from (100, 100), a move to (107, 109) is 9 and ignored, a
            // move to (111, 100) is 11 and counted.
            if (std::max(jump.x, jump.y) > kUserMouseJumpPixels) {
                userMouseMoveCount++;
                lastUserMouseMoveFrame = frameNumber;
            }
        }
        lastUserMousePosition = position;
        hasLastUserMousePosition = true;
    }
    if (!playbackAborted && userMouseMoveCount >= kUserMouseJumpsToAbort) abortPlayback();
}

// The user took the mouse back: release what the replayed input still holds, by replaying its
// own key-up and button-up events, then end playback.
void SDLRenderer::abortPlayback() {
    // Set before events are processed, so a nested poll cannot start a second abort.
    playbackAborted = true;
    bool endOfFile = false;
    // Events that release nothing are skipped, so no new key or button goes down. The end of the
    // recording also ends the loop, even if something is still held.
    while ((!keysPressed.empty() || mouseButtonDown) && !endOfFile) {
        SDL_Event event = getNextRecordedEvent(endOfFile);
        const bool releasesKey = event.type == SDL_KEYUP && isKeyPressed(event.key.keysym.sym);
        const bool releasesButton = event.type == SDL_MOUSEBUTTONUP && mouseButtonDown;
        if (releasesKey || releasesButton) {
            std::vector<SDL_Event> single{event};
            processEvents(single);
        }
    }
    // An emptied stream makes the next getRecordedEventsForNextFrame() meet the end, and that call
    // clears m_playingBackEvents.
    m_playbackStream.str("");
    m_playbackStream.clear();
}

void SDLRenderer::ManageMouseMotionLoggingForPlayback() {
    // With the last jump at frame 100, the count survives frame 110 and is dropped at frame 111.
    if (userMouseMoveCount > 0 &&
        frameNumber - lastUserMouseMoveFrame > kUserMouseJumpWindowFrames) {
        ResetMouseMotionLoggingForPlayback();
    }
}

void SDLRenderer::ResetMouseMotionLoggingForPlayback() {
    // Forgetting the position keeps the next motion from being measured against an old one.
    hasLastUserMousePosition = false;
    userMouseMoveCount = 0;
}

}  // namespace sre
