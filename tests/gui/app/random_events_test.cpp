// The window under a stream of random input: a recording made from a fixed seed clicks, drags,
// right-clicks and scrolls anywhere, chooses tools and draws with them, presses keys and key
// combinations, types lines into the console (commands and values the engine refuses among them,
// and the lines that leave the engine in a menu whose RETURN it refuses), opens damaged model
// files through the Project menu and answers the messages and questions at the places where a
// probe found their buttons. The played window must come through: an assertion or an abort ends
// the test program, and a stream that has not ended within its time limit (a hang) ends it with a
// message.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "gui/app/zyfon_view.h"
#include "gui/dialogs/gui.h"
#include "gui/shell/zyfon_console.h"
#include "gui/tools/tool.h"
#include "gui/widgets/misc.h"
#include "tests/gui/view_fixture.h"

namespace aem::test {
namespace {

using Pixel = std::pair<int, int>;

// The played window: without the Testing menu (whose items end the program on purpose).
Settings randomSettings() {
    Settings settings;
    settings.width = 1000;
    settings.height = 750;
    settings.autoToggleResultsMode = true;
    return settings;
}

// The damaged model files the stream opens, each by its name.
const std::vector<std::pair<const char*, const char*>> kDamagedFiles = {
    // Layer 2 with its base above layer 1's: the aquifer menu's RETURN is refused.
    {"a_two_layers.dat", "aquifer\nthic 20\nbase 0\nlayer 2\nbase 10\nreturn\n"},
    // The eleven lines of a model whose sixth layer lies above the fifth one's base.
    {"b_eleven.dat",
     "aquifer\nlayer 7\nglobal\nbase 0\nperm 15\nthick 20\nret\nreference\nlayer 1\n"
     "-2500 0 30\nreturn\n"},
    // Cut off in the middle of a polygon and of a well line.
    {"c_cut.dat",
     "aquifer\nperm 10\nthic 20\nbase 0\nreturn\npolygon\ninput P1\n-500 -500\n"
     "500 -500\nwell\ngiven\n0 0"},
    // Values the engine refuses.
    {"d_refused.dat",
     "aquifer\nperm -10\nthic 0\nporo 7\nreturn\nwell\ngiven\n0 0 5 0\n"
     "0 0 5 -1\n1e39 0 5 0.3\nreturn\nwindow 5 5 1 1\ngrid 0\n"},
    // No model at all.
    {"e_noise.dat",
     "\x01\x02\xff\xfe garbage \x80\x81\n%%%%%%%%\n12 34 56\n\n\n"
     "zzzz yyyy xxxx wwww vvvv uuuu tttt ssss rrrr qqqq pppp oooo nnnn mmmm "
     "llll kkkk jjjj\n"},
    // A sound model, so that the stream also works on one.
    {"f_sound.dat",
     "aquifer\nperm 10\nthic 20\nbase 0\nporo 0.3\nreturn\nreference\n"
     "800 600 30\nreturn\nwell\ngiven\n-200 100 300 0.3\nreturn\n"},
};

// Lines typed into the console: commands, refused commands and values, and the lines that hold
// the engine in a menu and correct it.
// clang-format off
const std::vector<std::string> kLines = {
    "check", "return", "ret", "solve", "iterate 0.05 3", "zsolve 0.001 2", "grid 20", "grid 0",
    "grid 100000", "window -1000 -750 1000 750", "window 0 0 0 0", "window 5 5 1 1", "aquifer",
    "thic 20", "base 0", "layer 2", "base 10", "base -10", "layer 7", "layer -1", "thick -5",
    "perm 0", "poro 2", "reset yes", "reference", "0 0 30", "well", "given", "100 100 50 0.3",
    "0 0 5 0", "head", "trace", "start", "cursor off", "head 0 0", "-100 0 trace 10", "set",
    "minstep 10", "maxstep 1", "section", "polygon", "input P9", "-500 -500", "500 -500",
    "500 500", "atard", "varel", "string", "curel", "doublet", "warel", "vdens", "superblock",
    "switch a_two_layers.dat", "switch b_eleven.dat", "switch c_cut.dat", "switch e_noise.dat",
    "switch no_such_file.dat", "plot", "d", "help", "summary", "1e39", "nan", "8OO", "1.5.3",
    "-0", "", "time 10", "coincide off", "tol -1", "layer 1", "map", "switch",
    std::string(120, 'x'), "check\thead 0 0", "\"quoted\" line", "head 1e38 -1e38"};
// clang-format on

class RandomEventsTest : public ViewTest {
  protected:
    // The stream plays in a few seconds; one still playing after this has hung.
    static constexpr Uint32 kLimitMs = 150000;

    // Where the probe found the buttons and fields the stream aims at.
    struct Places {
        Pixel console{-1, -1};
        std::vector<Pixel> tools;
        std::vector<Pixel> shortcuts;
        Pixel projectMenu{-1, -1};
        Pixel openItem{-1, -1};
        std::vector<Pixel> files;
        Pixel fileOk{-1, -1};
        std::vector<Pixel> answers;
        // The Settings menu's "Advanced" submenu and its "Smooth Lines" toggle.
        std::vector<Pixel> smoothLines;
    };

    static std::optional<Pixel> place(const char* windowName, const char* label,
                                      ImGuiID scope = 0) {
        eventFrames(2);
        const ImGuiWindow* window = shownWindow(windowName);
        if (window == nullptr) return std::nullopt;
        const std::optional<ImVec2> at =
            findItem(window, itemId(scope ? scope : window->ID, label));
        if (!at) return std::nullopt;
        return Pixel{int(at->x), int(at->y)};
    }
    static void click(Pixel at) {
        const ImVec2 point(float(at.first), float(at.second));
        mouseFrames(SDL_MOUSEMOTION, point, 1);
        mouseFrames(SDL_MOUSEBUTTONDOWN, point, 1);
        mouseFrames(SDL_MOUSEBUTTONUP, point, 3);
    }
    // The buttons of the messages and questions up now, taken from each popup's frame as the
    // popups lay them out (the last row: "OK", or "Yes" and "No"), front first, each answered.
    static void answerAll(std::vector<Pixel>& answers) {
        for (int i = 0; i < 6; ++i) {
            eventFrames(4);
            std::vector<std::string> names = gui().view->PendingQuestionNames();
            const std::vector<std::string> messages = gui().view->PendingMessageNames();
            const bool question = messages.empty() && !names.empty();
            if (!question) names = messages;
            if (names.empty()) return;
            const ImGuiWindow* popup = shownWindow(names.front().c_str());
            if (popup == nullptr) return;
            const ImGuiStyle& style = ImGui::GetStyle();
            const int y = int(popup->Pos.y + popup->Size.y - style.WindowPadding.y -
                              0.5f * ImGui::GetFrameHeight());
            const float left = popup->Pos.x + style.WindowPadding.x;
            std::vector<Pixel> buttons = {{int(left + CharsToPixelsX(2.0f)), y}};
            if (question) buttons.push_back({int(left + CharsToPixelsX(13.0f)), y});
            answers.insert(answers.end(), buttons.begin(), buttons.end());
            click(buttons.back());
        }
    }
    // The middle of a menu's title on the main menu bar.
    static Pixel menuTitle(const char* title) {
        const ImGuiWindow* bar = shownWindow("##MainMenuBar");
        if (bar == nullptr) return {-1, -1};
        const ImGuiID id = itemId(itemId(bar->ID, "##menubar"), title);
        const ImRect rect = bar->MenuBarRect();
        const float y = 0.5f * (rect.Min.y + rect.Max.y);
        for (float x = rect.Min.x + 2.0f; x < rect.Max.x; x += 0.5f * ImGui::GetFontSize()) {
            if (hovers(ImVec2(x, y), id)) return {int(x), int(y)};
        }
        return {-1, -1};
    }
    // Items of a grid, the first one, the second (across) and the one below the first found:
    // the others follow at the same steps.
    static std::vector<Pixel> grid(const char* windowName, const std::vector<std::string>& labels,
                                   int across, ImGuiID scope = 0) {
        const std::optional<Pixel> first = place(windowName, labels[0].c_str(), scope);
        const std::optional<Pixel> right =
            across > 1 ? place(windowName, labels[1].c_str(), scope) : first;
        const std::optional<Pixel> below =
            place(windowName, labels[static_cast<std::size_t>(across)].c_str(), scope);
        if (!first || !right || !below) return {};
        std::vector<Pixel> items;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const int column = int(i) % across;
            const int row = int(i) / across;
            items.push_back({first->first + column * (right->first - first->first),
                             first->second + row * (below->second - first->second)});
        }
        return items;
    }

    // The probe: a view of the played window's settings, in which the places are found; two
    // damaged files are opened once, so that their messages show where their buttons are.
    Places probe() {
        Places places;
        start(randomSettings());
        frames(3);
        // The console's input line lies along the bottom of its window.
        if (const ImGuiWindow* console = shownWindow("Command Console")) {
            const ImVec2 at(console->Pos.x + 0.5f * console->Size.x,
                            console->Pos.y + console->Size.y - ImGui::GetStyle().WindowPadding.y -
                                0.5f * ImGui::GetFrameHeight());
            if (hovers(at, itemId(console->ID, "##input"))) places.console = {int(at.x), int(at.y)};
        }
        std::vector<std::string> labels;
        for (const Tool_c* tool : gui().view->InputToolkit()->Tools())
            labels.push_back(tool->Label());
        places.tools = grid(gui().view->InputToolkit()->Name().c_str(), labels, 2);
        for (const char* label : {"Solve", "Grid"}) {
            if (auto at = place("Shortcuts", label)) places.shortcuts.push_back(*at);
        }
        places.projectMenu = menuTitle("Project");
        const Pixel settings = menuTitle("Settings");
        click(settings);
        if (auto advanced = place(menuWindow(0).c_str(), "Advanced")) {
            click(*advanced);
            if (auto smooth = place(menuWindow(1).c_str(), "Smooth Lines")) {
                places.smoothLines = {settings, *advanced, *smooth};
            }
        }
        pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        eventFrames(3);
        const char* dialog = "Open##FileDialog";
        for (const char* opened : {"b_eleven.dat", "a_two_layers.dat"}) {
            click(places.projectMenu);
            if (auto at = place(menuWindow(0).c_str(), "Open")) {
                places.openItem = *at;
                click(*at);
            }
            const ImGuiWindow* window = shownWindow(dialog);
            if (window == nullptr) break;
            char listing[256];
            std::snprintf(listing, sizeof listing, "%s/%s_%08X", dialog, "##listing",
                          ImHashStr("##listing", 0, window->ID));
            if (places.files.empty()) {
                std::vector<std::string> names;
                for (const auto& [name, text] : kDamagedFiles)
                    names.push_back("[F] " + std::string(name));
                places.files = grid(listing, names, 1);
            }
            for (std::size_t k = 0; k < kDamagedFiles.size() && k < places.files.size(); ++k) {
                if (std::string(kDamagedFiles[k].first) == opened) click(places.files[k]);
            }
            if (auto at = place(dialog, "OK")) {
                places.fileOk = *at;
                click(*at);
            }
            frames(3);
            answerAll(places.answers);
        }
        // Messages and a question of other sizes, as the tools and the console raise them.
        for (const std::string& text :
             {std::string("Element must be added inside a polygon."),
              std::string(60, 'm') + "\n" + std::string(60, 'n'), std::string(400, 'w')}) {
            UserMessage(text, "Error", false, false);
            answerAll(places.answers);
        }
        UserQuestion("Discard the model in memory and open b_eleven.dat?", "Discard Model?");
        answerAll(places.answers);
        delete gui().view;
        gui().view = nullptr;
        return places;
    }

    // The stream: a fixed seed, steps until the recording spans the frames given. It begins
    // with "Smooth Lines" switched off in the Settings menu, which makes each frame a few times
    // quicker to draw.
    static Typing stream(const Places& places, unsigned seed, int frames) {
        std::mt19937 random(seed);
        auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const Settings settings = randomSettings();
        auto anywhere = [&] { return Pixel{below(settings.width), below(settings.height)}; };
        auto pick = [&](const std::vector<Pixel>& from) {
            return from.empty() ? anywhere()
                                : from[static_cast<std::size_t>(below(int(from.size())))];
        };
        struct Key {
            int scancode;
            SDL_Keycode code;
            int modifiers;
        };
        const std::vector<Key> keys = {{SDL_SCANCODE_F1, SDLK_F1, 0},
                                       {SDL_SCANCODE_F2, SDLK_F2, 0},
                                       {SDL_SCANCODE_F3, SDLK_F3, 0},
                                       {SDL_SCANCODE_F4, SDLK_F4, 0},
                                       {SDL_SCANCODE_F5, SDLK_F5, 0},
                                       {SDL_SCANCODE_F6, SDLK_F6, 0},
                                       {SDL_SCANCODE_F7, SDLK_F7, 0},
                                       {SDL_SCANCODE_F12, SDLK_F12, 0},
                                       {SDL_SCANCODE_F7, SDLK_F7, KMOD_LSHIFT},
                                       {SDL_SCANCODE_F12, SDLK_F12, KMOD_LSHIFT},
                                       {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0},
                                       {SDL_SCANCODE_RETURN, SDLK_RETURN, 0},
                                       {SDL_SCANCODE_TAB, SDLK_TAB, 0},
                                       {SDL_SCANCODE_SPACE, SDLK_SPACE, 0},
                                       {SDL_SCANCODE_DELETE, SDLK_DELETE, 0},
                                       {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0},
                                       {SDL_SCANCODE_LEFT, SDLK_LEFT, 0},
                                       {SDL_SCANCODE_DOWN, SDLK_DOWN, 0},
                                       {SDL_SCANCODE_A, SDLK_a, 0},
                                       {SDL_SCANCODE_1, SDLK_1, 0}};
        const std::vector<Key> ctrlKeys = {{SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LCTRL},
                                           {SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LCTRL},
                                           {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL},
                                           {SDL_SCANCODE_UP, SDLK_UP, KMOD_LCTRL},
                                           {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL}};
        Typing typing;
        for (const Pixel& at : places.smoothLines) typing.click(at.first, at.second);
        typing.key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
        auto line = [&](const std::string& text) {
            if (places.console.first >= 0)
                typing.click(places.console.first, places.console.second);
            typing.line(text).wait(2);
        };
        auto answer = [&] {
            const Pixel at = pick(places.answers);
            typing.click(at.first, at.second);
        };
        auto open = [&](Pixel file) {
            typing.click(places.projectMenu.first, places.projectMenu.second);
            typing.click(places.openItem.first, places.openItem.second);
            typing.click(file.first, file.second);
            typing.click(places.fileOk.first, places.fileOk.second).wait(3);
        };
        // The stream begins where the engine is held in its aquifer menu: the typed lines with
        // the refused RETURN and a click on the map, then the eleven-line file opened.
        for (const char* text : {"aquifer", "thic 20", "base 0", "layer 2", "base 10", "return"}) {
            line(text);
        }
        typing.click(settings.width / 3, settings.height / 2).wait(5);
        for (const Pixel& at : places.answers) typing.click(at.first, at.second);
        if (places.files.size() > 1) open(places.files[1]);
        for (const Pixel& at : places.answers) typing.click(at.first, at.second);
        while (typing.frames() < frames) {
            switch (below(17)) {
                case 0:
                case 1: {
                    const Pixel at = anywhere();
                    typing.click(at.first, at.second);
                    break;
                }
                case 2: {
                    const Pixel at = anywhere();
                    typing.rightClick(at.first, at.second);
                    break;
                }
                case 3: {
                    const Pixel from = anywhere();
                    const Pixel to = below(2) == 0 ? anywhere()
                                                   : Pixel{from.first + below(41) - 20,
                                                           from.second + below(41) - 20};
                    typing.drag(from.first, from.second, to.first, to.second, 1 + below(6));
                    break;
                }
                case 4: {
                    // A tool, then a click or a drag with it.
                    const Pixel tool = pick(places.tools);
                    typing.click(tool.first, tool.second);
                    const Pixel at = anywhere();
                    if (below(2) == 0) {
                        typing.click(at.first, at.second);
                    } else {
                        typing.drag(at.first, at.second, at.first + below(81) - 40,
                                    at.second + below(81) - 40, 3);
                    }
                    break;
                }
                case 5: {
                    const Key key = keys[static_cast<std::size_t>(below(int(keys.size())))];
                    if ((key.modifiers & KMOD_LSHIFT) != 0) {
                        typing.hold(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
                        typing.key(key.scancode, key.code, key.modifiers);
                        typing.hold(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false);
                    } else {
                        typing.key(key.scancode, key.code, key.modifiers);
                    }
                    break;
                }
                case 6: {
                    const Key key = ctrlKeys[static_cast<std::size_t>(below(int(ctrlKeys.size())))];
                    typing.hold(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
                    typing.key(key.scancode, key.code, key.modifiers);
                    typing.hold(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
                    break;
                }
                case 7:
                case 8:
                case 16:
                    line(kLines[static_cast<std::size_t>(below(int(kLines.size())))]);
                    break;
                case 9: {
                    // The lines that leave the engine in its aquifer menu after a refused
                    // RETURN, a click on the map, and now and then the correction.
                    for (const char* text :
                         {"aquifer", "thic 20", "base 0", "layer 2", "base 10", "return"}) {
                        line(text);
                    }
                    const Pixel at = anywhere();
                    typing.click(at.first, at.second);
                    if (below(2) == 0) {
                        line("base -10");
                        line("return");
                    }
                    break;
                }
                case 10:
                    // A damaged file opened through the Project menu.
                    open(pick(places.files));
                    break;
                case 11:
                case 12:
                    // Two of the places where the buttons of messages and questions were.
                    answer();
                    answer();
                    break;
                case 13: {
                    const Pixel at = pick(places.shortcuts);
                    typing.click(at.first, at.second);
                    break;
                }
                case 14: {
                    const Pixel at = anywhere();
                    typing.wheel(at.first, at.second, below(7) - 3);
                    break;
                }
                default:
                    typing.wait(1 + below(4));
                    break;
            }
            // A message or question the step raised is often answered: one left up takes every
            // input until it is.
            if (below(4) == 0) answer();
        }
        return typing;
    }
};

// Random input from a fixed seed, 1200 frames of it: the window comes through it all.
TEST_F(RandomEventsTest, TheWindowComesThroughAStreamOfRandomInput) {
    for (const auto& [name, text] : kDamagedFiles) TempDir::write(name, text);
    const Places places = probe();
    ASSERT_GE(places.console.first, 0);
    ASSERT_FALSE(places.tools.empty());
    ASSERT_EQ(places.files.size(), kDamagedFiles.size());
    ASSERT_FALSE(places.answers.empty());
    ASSERT_EQ(places.smoothLines.size(), 3u);
    zyfon::test::freshEngine();
    const Typing typing = stream(places, 20240531u, 1200);
    TempDir::write("events.txt", typing.file());

    Settings settings = randomSettings();
    settings.playEvents = true;
    settings.eventsFile = "events.txt";
    // A stream that has not ended within its limit is a hang.
    const PlayLimit limit(kLimitMs,
                          "The random input has not been played within its time limit.\n");
    start(settings);
    // When the recording has been played, the loop stops (a question or a message may be up,
    // which no recorded click answers any more).
    sre::SDLRenderer& renderer = gui().view->Renderer();
    int framesPlayed = 0;
    renderer.updateHandler = [&, update = renderer.updateHandler](float seconds) {
        update(seconds);
        ++framesPlayed;
        if (framesPlayed > 10 && !renderer.playingEvents()) renderer.stopEventLoop();
    };
    gui().view->Run();
    EXPECT_GT(framesPlayed, typing.frames() / 2);
    // The stream's beginning held the engine in its aquifer menu.
    EXPECT_TRUE(consoleHas("The engine cannot leave its AQUIFER menu:"));
}

}  // namespace
}  // namespace aem::test
